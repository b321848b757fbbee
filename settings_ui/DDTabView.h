// DDTabView: the settings window's tab view. Every tab is a DDTab. Pressing the selected
// tab's label and leaving the view through the tab row with the primary button drags that
// page's settings (MSG_DRAG_PREFS) onto whatever chart it is dropped on; with any other
// button the settings of all pages go in one message. Window thread.
#pragma once

#include "kit/interface/TabView.h"

class PrefsTab;

class DDTabView : public BTabView {
public:
	// Fixed in place until the window lays it out.
	explicit DDTabView(BRect frame);
	~DDTabView() override;

	// `tab` is ignored (and deleted when given): the view always adds a new DDTab.
	void AddTab(BView* target, BTab* tab = nullptr) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;

	PrefsTab* DraggedPage() const { return draggedPage; }

	// The drag message and rectangle that leaving the view with `buttons` held starts;
	// false when none starts (no page pressed, or one that cannot be dragged).
	bool MakeDrag(uint32 buttons, BMessage* message, BRect* rect) const;

private:
	PrefsTab* draggedPage = nullptr;   // not owned: a view of one of the tabs
};
