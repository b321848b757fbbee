// libFuzzer target: windows and views rebuilt from untrusted archives (settings files carry
// them). The bytes are unflattened into a message; the first byte picks what is built from it:
// Kez's main window (bit 1), else a BWindow or a BView by its "class" (bit 0). The object must
// have a sane frame and limits (the main window: on the screen, on both of its pages), archive
// again, and go away cleanly. No display is opened (so the screen is the default 1024 x 768).
// Seeds: fuzz/corpus/window_archive/.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "kit/app/Message.h"
#include "kit/display/Display.h"
#include "kit/interface/Screen.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"
#include "kit/interface/TabView.h"
#include "kit/support/Archivable.h"
#include "windows/MainWindow.h"

namespace {

void Check(bool condition)
{
	if (!condition)
		abort();
}

void CheckFrame(BRect frame)
{
	Check(std::isfinite(frame.left) && std::isfinite(frame.top));
	Check(frame.Width() >= 0 && frame.Width() <= 16384);
	Check(frame.Height() >= 0 && frame.Height() <= 16384);
}

void FuzzWindow(BMessage* archive)
{
	std::unique_ptr<BArchivable> object(instantiate_object(archive));
	auto* window = dynamic_cast<BWindow*>(object.get());
	if (window == nullptr)
		return;
	object.release();
	CheckFrame(window->Frame());
	// Opened from a settings file, it is no larger than the screen. Float rounding of a
	// fractional left edge plus the width may add a fraction of a pixel; the point is memory.
	BRect screen = BScreen().Frame();
	Check(window->Frame().Width() <= screen.Width() + 1
		&& window->Frame().Height() <= screen.Height() + 1);
	float limits[4];
	window->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
	for (float limit : limits)
		Check(limit >= 0 && limit <= 16384);
	BMessage again;
	window->Archive(&again, true);
	// Never run: Quit deletes it at once (the constructing thread holds its lock).
	window->Quit();
}

void FuzzMainWindow(BMessage* archive)
{
	MainWindow* owner = nullptr;
	auto* window = new MainWindow(archive, &owner);
	BRect screen = BScreen().Frame();
	for (int32 page : {1, 0, 1}) {
		window->Tabs()->Select(page);
		CheckFrame(window->Frame());
		Check(screen.Contains(window->Frame()));
	}
	BMessage again;
	window->Archive(&again, true);
	window->Quit();
}

void FuzzView(BMessage* archive)
{
	std::unique_ptr<BArchivable> object(instantiate_object(archive));
	auto* view = dynamic_cast<BView*>(object.get());
	if (view == nullptr)
		return;
	CheckFrame(view->Frame());
	view->ResizeBy(10, 10);
	BMessage again;
	view->Archive(&again, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	kit::Display::SetDefault(nullptr);
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1)
		return 0;
	BMessage archive;
	if (archive.Unflatten(reinterpret_cast<const char*>(data + 1), ssize_t(size - 1)) != B_OK)
		return 0;
	if ((data[0] & 2) != 0) {
		FuzzMainWindow(&archive);
		return 0;
	}
	archive.RemoveName("class");
	bool window = (data[0] & 1) != 0;
	archive.AddString("class", window ? "BWindow" : "BView");
	if (window)
		FuzzWindow(&archive);
	else
		FuzzView(&archive);
	return 0;
}
