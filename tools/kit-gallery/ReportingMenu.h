// ReportingMenu, ReportingPopUpMenu: menus that print where their items are on the screen when
// they open ("frame item-<label> l t r b" for each item, then "open <menu>"), so the tests can
// point at an item like a person would. They print from the thread that opens them (a menu
// tracking thread) with the menu window locked.
#pragma once

#include "kit/interface/Menu.h"
#include "kit/interface/PopUpMenu.h"

class ReportingMenu : public BMenu {
public:
	explicit ReportingMenu(const char* name);
	void AttachedToWindow() override;
};

class ReportingPopUpMenu : public BPopUpMenu {
public:
	explicit ReportingPopUpMenu(const char* name, bool radioMode = true,
		bool labelFromMarked = true);
	void AttachedToWindow() override;
};
