// SourceListItem: the row's text from the provider's name.
#include "sources/SourceListItem.h"

SourceListItem::SourceListItem(vptarget_t target, long flags, uint32 outlineLevel)
	:
	BStringItem("", outlineLevel, false),
	target(target),
	flags(int32(flags))
{
	if (target != VPT_NONE)
		SetText(ValueProvider::Name(target, flags).get());
}

SourceListItem::~SourceListItem() = default;
