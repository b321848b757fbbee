// BStringItem: a list row that shows one line of text. Threads: the list's window thread, or
// any thread with that window locked.
#pragma once

#include <string>

#include "kit/interface/ListItem.h"

class BStringItem : public BListItem {
public:
	// `text` is copied (null: empty).
	explicit BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
	~BStringItem() override;

	void DrawItem(BView* owner, BRect frame, bool complete = false) override;
	void Update(BView* owner, const BFont* font) override;

	// Copies `text`; the list is not redrawn (call InvalidateItem).
	virtual void SetText(const char* text);
	const char* Text() const { return fText.c_str(); }

private:
	std::string fText;
	float fBaselineOffset = 0;   // from the row's top to the text's baseline
};
