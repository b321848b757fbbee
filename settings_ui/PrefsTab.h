// PrefsTab: the base of every settings page. A page edits its object (the sampler, a chart)
// live, takes a snapshot of the object's settings when it is made, and knows four things:
// lay itself out (Rerender), show the object's state (GetState), restore the snapshot
// (Revert), and fill a drag message with its settings for a drop onto a chart
// (SavePrefsForDD). Pages run in their settings window's thread.
#pragma once

#include "kit/interface/View.h"

class BTabView;

class PrefsTab : public BView {
public:
	// Frame (0, 0, 100, 100) until laid out; the tab shows `name` as its label.
	explicit PrefsTab(const char* name);
	~PrefsTab() override;

	void SetOwner(BTabView* tabView) { owner = tabView; }
	BTabView* Owner() const { return owner; }
	bool NeedsRerender() const { return needsRerender; }

	// Places the controls for the page's current size. Subclasses call this first.
	virtual void Rerender();
	// Sets the controls from the edited object.
	virtual void GetState() = 0;
	// Restores the edited object from the page's snapshot.
	virtual void Revert() = 0;
	// Fills `message` (its code too) with the page's settings for a drop onto a chart;
	// false when the page cannot be dragged.
	virtual bool SavePrefsForDD(BMessage* message) = 0;
	// Whether the edited object is gone (a deleted chart): the window then closes.
	virtual bool ObjectGone() const { return false; }

	void FrameResized(float width, float height) override;
	// Takes the space its tab view offers, lays itself out the first time, shows the state.
	void AllAttached() override;

private:
	BTabView* owner = nullptr;   // not owned
	bool needsRerender = true;
};
