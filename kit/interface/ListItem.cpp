// BListItem: the row's state and its default size. Runs in the list's window thread.
#include "kit/interface/ListItem.h"

#include <cmath>

#include "kit/interface/Font.h"
#include "kit/interface/View.h"

namespace {

float SaneSize(float size)
{
	if (!std::isfinite(size) || size < 0)
		return 0;
	return std::fmin(size, 16384);
}

}  // namespace

BListItem::BListItem(uint32 outlineLevel, bool expanded)
	: fLevel(outlineLevel > 64 ? 64 : outlineLevel), fExpanded(expanded)
{
}

BListItem::~BListItem()
{
}

void BListItem::SetHeight(float height)
{
	fHeight = SaneSize(height);
}

void BListItem::SetWidth(float width)
{
	fWidth = SaneSize(width);
}

// A row is one line of the font with two pixels above and below.
void BListItem::Update(BView* owner, const BFont* font)
{
	font_height height{};
	if (font != nullptr)
		font->GetHeight(&height);
	SetHeight(std::ceil(height.ascent) + std::ceil(height.descent) + 4);
	if (owner != nullptr)
		SetWidth(owner->Bounds().Width());
}
