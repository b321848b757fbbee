// BView: archiving and instantiation. An archive holds the frame, name, resizing mode, flags
// and colours, and (deep) the children; archives are untrusted, so sizes are clamped by the
// constructor and a child archive that is not a view is skipped.
#include "kit/interface/View.h"

#include <memory>

#include "kit/app/Message.h"
#include "kit/interface/ArchivedViews.h"

namespace {

kit::ArchivableRegistrar sRegistrar("BView", &BView::Instantiate);

}  // namespace

BView::BView(BMessage* archive) : BHandler(archive)
{
	BRect frame(0, 0, 0, 0);
	int32 mode = int32(B_FOLLOW_NONE);
	int32 flags = 0;
	if (archive != nullptr) {
		archive->FindRect("_frame", &frame);
		archive->FindInt32("_resize_mode", &mode);
		archive->FindInt32("_flags", &flags);
	}
	InitData(frame, uint32(mode), uint32(flags));
	if (archive == nullptr)
		return;
	archive->FindColor("_vcolor", &fViewColor);
	archive->FindColor("_hcolor", &fHighColor);
	archive->FindColor("_lcolor", &fLowColor);
	float size = 0;
	if (archive->FindFloat("_fsize", &size) == B_OK)
		fFont.SetSize(size);
	kit::RestoreArchivedViews(archive, [this](BView* view) { AddChild(view); });
}

status_t BView::Archive(BMessage* into, bool deep) const
{
	status_t status = BHandler::Archive(into, deep);
	if (status != B_OK)
		return status;
	into->AddRect("_frame", fFrame);
	into->AddInt32("_resize_mode", int32(fResizingMode));
	into->AddInt32("_flags", int32(fFlags));
	into->AddColor("_vcolor", fViewColor);
	into->AddColor("_hcolor", fHighColor);
	into->AddColor("_lcolor", fLowColor);
	into->AddFloat("_fsize", fFont.Size());
	if (!deep)
		return B_OK;
	for (const BView* child : fChildren)
		kit::AddViewArchive(child, into);
	return B_OK;
}

BArchivable* BView::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BView"))
		return nullptr;
	return new BView(archive);
}
