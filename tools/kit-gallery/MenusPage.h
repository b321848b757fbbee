// MenusPage: menu fields (one that takes its label from the marked item, one disabled) and two
// areas that open pop-up menus, synchronously on a right-click and asynchronously on a click
// (PopUpArea). Menu fields send their items' messages to the window. Window thread.
#pragma once

#include "tools/kit-gallery/PageView.h"

class MenusPage : public PageView {
public:
	explicit MenusPage(BRect frame);

private:
	void AddMenuFields(BRect frame);
};
