// BSeparatorItem: the etched line between groups of menu items. It is never enabled, so the
// pointer never highlights it and it can not be chosen. Same threads as BMenuItem.
#pragma once

#include "kit/interface/MenuItem.h"

class BSeparatorItem : public BMenuItem {
public:
	BSeparatorItem();

	// Ignored: a separator stays disabled.
	void SetEnabled(bool enabled) override;
	void GetContentSize(float* width, float* height) override;
	void Draw() override;
};
