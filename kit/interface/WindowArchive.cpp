// BWindow: archiving and the archive constructor. Archives come from settings files, so every
// value is checked: unknown looks and feels fall back to a titled normal window, frames and
// limits are clamped (0..16384 a side, the frame and the smallest size to the screen's size),
// and child archives that are not views are skipped.
#include "kit/interface/Window.h"

#include <algorithm>
#include <memory>

#include "kit/app/Message.h"
#include "kit/interface/ArchivedViews.h"
#include "kit/interface/Screen.h"
#include "kit/interface/View.h"
#include "kit/interface/WindowListener.h"
#include "kit/interface/WindowShortcut.h"

namespace {

kit::ArchivableRegistrar sRegistrar("BWindow", &BWindow::Instantiate);

window_look KnownLook(int32 look)
{
	switch (look) {
		case B_BORDERED_WINDOW_LOOK:
		case B_NO_BORDER_WINDOW_LOOK:
		case B_TITLED_WINDOW_LOOK:
		case B_DOCUMENT_WINDOW_LOOK:
		case B_MODAL_WINDOW_LOOK:
		case B_FLOATING_WINDOW_LOOK:
			return window_look(look);
		default:
			return B_TITLED_WINDOW_LOOK;
	}
}

window_feel KnownFeel(int32 feel)
{
	if (feel >= B_NORMAL_WINDOW_FEEL && feel <= B_FLOATING_ALL_WINDOW_FEEL)
		return window_feel(feel);
	return B_NORMAL_WINDOW_FEEL;
}

}  // namespace

BWindow::BWindow(BMessage* archive) : BLooper(nullptr)
{
	BRect frame(0, 0, 100, 100);
	const char* title = "";
	int32 look = B_TITLED_WINDOW_LOOK;
	int32 feel = B_NORMAL_WINDOW_FEEL;
	int32 flags = 0;
	int32 workspaces = int32(B_CURRENT_WORKSPACE);
	if (archive != nullptr) {
		archive->FindRect("_frame", &frame);
		archive->FindString("_title", &title);
		archive->FindInt32("_wlook", &look);
		archive->FindInt32("_wfeel", &feel);
		archive->FindInt32("_flags", &flags);
		archive->FindInt32("_wspace", &workspaces);
	}
	fWorkspaces = uint32(workspaces);
	std::string name = title != nullptr ? title : "";
	SetName(name.c_str());
	float limits[4];
	bool hasLimits = archive != nullptr;
	for (int32 i = 0; i < 4 && hasLimits; i++)
		hasLimits = archive->FindFloat("_sizel", i, &limits[i]) == B_OK;
	if (!hasLimits) {
		limits[0] = fSizeLimits.left;
		limits[1] = fSizeLimits.right;
		limits[2] = fSizeLimits.top;
		limits[3] = fSizeLimits.bottom;
	}
	// A window from a settings file opens no larger than the screen: its frame and its
	// smallest size are bounded by the screen's, so a damaged file cannot make the backing
	// buffer huge (16384 a side would be a gigabyte). The largest size stays as archived.
	// The whole screen, every monitor: a window may belong on a larger one than the primary.
	kit::Display* display = kit::Display::Default();
	BRect screen = display != nullptr ? display->ScreenFrame() : BScreen().Frame();
	fSizeLimits.right = screen.Width();
	fSizeLimits.bottom = screen.Height();
	Init(frame, name.c_str(), KnownLook(look), KnownFeel(feel), uint32(flags));
	SetSizeLimits(std::min(limits[0], screen.Width()), limits[1],
		std::min(limits[2], screen.Height()), limits[3]);
	bigtime_t pulse = 0;
	if (archive != nullptr && archive->FindInt64("_pulse", &pulse) == B_OK)
		SetPulseRate(pulse);
	RestoreViews(archive);
}

void BWindow::RestoreViews(BMessage* archive)
{
	if (archive == nullptr)
		return;
	kit::RestoreArchivedViews(archive, [this](BView* view) { AddChild(view); });
}

status_t BWindow::Archive(BMessage* into, bool deep) const
{
	status_t status = BLooper::Archive(into, deep);
	if (status != B_OK)
		return status;
	into->AddRect("_frame", fFrame);
	into->AddString("_title", fTitle);
	into->AddInt32("_wlook", int32(fLook));
	into->AddInt32("_wfeel", int32(fFeel));
	into->AddInt32("_flags", int32(fFlags));
	into->AddInt32("_wspace", int32(fWorkspaces));
	into->AddFloat("_sizel", fSizeLimits.left);
	into->AddFloat("_sizel", fSizeLimits.right);
	into->AddFloat("_sizel", fSizeLimits.top);
	into->AddFloat("_sizel", fSizeLimits.bottom);
	into->AddInt64("_pulse", fPulseRate);
	if (!deep)
		return B_OK;
	for (int32 i = 0; i < CountChildren(); i++)
		kit::AddViewArchive(ChildAt(i), into);
	return B_OK;
}

BArchivable* BWindow::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BWindow"))
		return nullptr;
	return new BWindow(archive);
}
