// BMenuField: a label and a pop-up menu button beside it, the button showing the menu's marked
// item. A click on the button opens the menu below it. Inside, the button is a one-item menu
// bar (kit::MenuFieldBar) whose item opens the menu, so choosing and marking work as in any
// menu bar, and the button's label follows the marked item when the menu takes its label from
// the mark (a BPopUpMenu does by default).
//
// Threads: the field lives in its window's thread; its menu is tracked as a menu bar's is.
#pragma once

#include <string>

#include "kit/interface/View.h"

class BMenu;
class BMenuBar;
class BMenuItem;

namespace kit {
class MenuFieldBar;
}

class BMenuField : public BView {
public:
	// Takes ownership of `menu`. The label (may be null) sits left of the divider, the button
	// right of it; the divider starts at the label's width plus a gap.
	BMenuField(BRect frame, const char* name, const char* label, BMenu* menu,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_NAVIGABLE);
	~BMenuField() override;

	BMenu* Menu() const { return fMenu; }
	BMenuBar* MenuBar() const;
	BMenuItem* MenuItem() const;   // the button's item; its label is what the button shows

	void SetLabel(const char* label);
	const char* Label() const { return fLabel.c_str(); }
	// Disables the menu (the button greys out and does not open).
	void SetEnabled(bool enabled);
	bool IsEnabled() const;
	// The x (view coordinates) where the button starts; negative values count as 0.
	void SetDivider(float divider);
	float Divider() const { return fDivider; }

	void GetPreferredSize(float* width, float* height);
	void ResizeToPreferred();

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;

private:
	void LayoutBar();

	std::string fLabel;
	BMenu* fMenu;                    // owned by the bar's item
	kit::MenuFieldBar* fBar;         // owned as a child view
	float fDivider;
};
