// kit::MenuFieldBar: the button of a BMenuField: a one-item menu bar whose item spans the whole
// bar and opens the field's menu below it, at least as wide as the button. It draws as a
// raised button showing the item's label, with a down arrow; pressed while the menu is open,
// greyed when the menu is disabled. Threads: those of BMenuBar.
#pragma once

#include "kit/interface/MenuBar.h"

namespace kit {

class MenuFieldBar : public BMenuBar {
public:
	// Takes ownership of `menu`, wrapped in the bar's one item.
	MenuFieldBar(BRect frame, BMenu* menu);

	void Draw(BRect updateRect) override;
	void GetPreferredSize(float* width, float* height) override;

protected:
	void LayoutItems() override;
	float MenuMinWidth(BMenuItem* item) override;
};

}  // namespace kit
