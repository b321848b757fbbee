// ColorPreView: the colours page's box showing the colour being edited. Dragged with the
// primary button it hands the colour to any chart (or other program) as a colour drop; the
// secondary button offers "Pick desktop color". Window thread.
#pragma once

#include <memory>

#include "kit/interface/Box.h"

class BColorControl;
class BMenuItem;
class BPopUpMenu;

class ColorPreView : public BBox {
public:
	// `control` is the picker it serves (not owned).
	ColorPreView(BRect frame, BColorControl* control);
	~ColorPreView() override;

	void AttachedToWindow() override;
	void MouseDown(BPoint where) override;

	// The colour drop of the shown colour: B_PASTE with "RGBColor" (4 bytes, 'RGBC').
	BMessage ColorDrag() const;
	// "Pick desktop color": the picker takes the desktop's colour and the page applies it.
	void PickDesktopColor();

private:
	BColorControl* colorControl;         // not owned
	std::unique_ptr<BPopUpMenu> menu;
	BMenuItem* pickItem;                 // owned by `menu`
};
