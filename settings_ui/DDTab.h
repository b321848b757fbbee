// DDTab: a tab of a settings window that remembers where its label was last drawn, so that
// pressing on the label and leaving the tab row drags the page's settings (DDTabView).
#pragma once

#include "kit/interface/Tab.h"

class DDTab : public BTab {
public:
	// Takes ownership of `target`, as any tab.
	explicit DDTab(BView* target);

	void DrawLabel(BView* owner, BRect frame) override;
	// In the tab view's coordinates; (1, 1, 0, 0), which holds no point, until drawn.
	BRect LabelRect() const { return labelRect; }

private:
	BRect labelRect{1, 1, 0, 0};
};
