// The "_views" entries that deep archives of views and windows share: one child archive per
// view, in order. Archives are untrusted, so an entry that is not a view is skipped.
#pragma once

#include <memory>

#include "kit/app/Message.h"
#include "kit/interface/View.h"
#include "kit/support/Archivable.h"

namespace kit {

// Adds the deep archive of `view` to "_views" of `into`; a view that fails to archive is left out.
inline void AddViewArchive(const BView* view, BMessage* into)
{
	BMessage archive;
	if (view->Archive(&archive, true) == B_OK)
		into->AddMessage("_views", &archive);
}

// Instantiates every "_views" entry of `archive` and hands each view to `add`, which takes it.
template<typename Add>
void RestoreArchivedViews(const BMessage* archive, Add add)
{
	BMessage child;
	for (int32 i = 0; archive->FindMessage("_views", i, &child) == B_OK; i++) {
		std::unique_ptr<BArchivable> object(instantiate_object(&child));
		if (auto* view = dynamic_cast<BView*>(object.get())) {
			object.release();
			add(view);
		}
	}
}

}  // namespace kit
