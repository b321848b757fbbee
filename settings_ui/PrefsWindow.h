// PrefsWindow: the settings window, both the global one ("Global preferences", the sampler
// page) and each chart's ("Chart preferences"). Its pages sit in a tab view whose tabs can
// be dragged onto charts; the strip along the bottom offers "Revert all", "Revert" and
// "Cancel". Pages edit live, so there is no "OK"; closing by other means keeps the changes.
// As a SmartWindow it hands its archive to its owner when it closes.
//
// Runs in its own thread; construction in its creator's.
#pragma once

#include <vector>

#include "windows/SmartWindow.h"

class DDTabView;
class PrefsButtonView;
class PrefsTab;

class PrefsWindow : public SmartWindow {
public:
	// `handler` receives the closing archive (null: the application); `owner` is the address
	// of the owner's pointer to the window, its identity in that archive.
	PrefsWindow(BRect frame, const char* title, BHandler* handler, PrefsWindow** owner);
	PrefsWindow(BMessage* archive, BHandler* handler, PrefsWindow** owner);
	~PrefsWindow() override;

	// Takes ownership of `page`. The first page added is selected.
	// Adds the page, and widens the window where the page would cut a label otherwise.
	void AddPrefsTab(PrefsTab* page);
	// The narrowest window at which no page cuts a label: for its size limits.
	float FittingWidth() const { return fittingWidth; }
	void RevertAll();
	void GetState();

	void MessageReceived(BMessage* message) override;
	// After each message: a window whose chart is gone closes. The chart posts it a quit
	// as it goes, but a post can fail (a full queue) and the chart must not wait; this
	// cannot fail.
	void DispatchMessage(BMessage* message, BHandler* handler) override;
	// A move or a new size goes to the receiver at once, as a close would: the window's
	// place is kept while it stays open, so a quit with it open does not lose it.
	void FrameMoved(BPoint position) override;
	void FrameResized(float width, float height) override;

	DDTabView* TabView() const { return tabView; }
	PrefsButtonView* ButtonView() const { return buttonView; }
	// The pages, in tab order (views of the tabs that are settings pages).
	std::vector<PrefsTab*> Pages() const;
	// The page of the selected tab, or null.
	PrefsTab* SelectedPage() const;

private:
	void initialise();
	void Layout(float width, float height);

	DDTabView* tabView = nullptr;            // a child
	PrefsButtonView* buttonView = nullptr;   // a child
	float fittingWidth = 0;
};
