// SourceListItem: one row of the source list: a quantity with its flags (a source a chart can
// show), or a group row (target VPT_NONE) that only holds other rows. List's window thread.
#pragma once

#include "kit/interface/StringItem.h"
#include "sources/ValueProvider.h"

class SourceListItem : public BStringItem {
public:
	// A source row is named after its quantity; a group row's text is set by the list.
	// Collapsed, at `outlineLevel` (0: top level).
	SourceListItem(vptarget_t target, long flags, uint32 outlineLevel = 0);
	~SourceListItem() override;

	vptarget_t Target() const { return target; }
	int32 Flags() const { return flags; }

private:
	vptarget_t target;
	int32 flags;
};
