// kit-gallery: one window with tabs that shows the kit's controls, menus and lists in their
// states, for people to look at and for the end-to-end tests to drive.
//
//   kit-gallery
//
// Everything the controls and menus send is printed on stdout, one flushed line each (see
// GalleryLog.h, MessagePrinter.h, PageView.h, ReportingMenu.h and PopUpArea.h for the lines),
// with the screen frames of what the tests point at. "Ready" follows once the window is shown.
// Exits 0 after the window is closed, 1 without an X display, 2 on arguments.
#include <cstdio>
#include <memory>

#include "kit/app/Application.h"
#include "kit/display/Display.h"
#include "tools/kit-gallery/GalleryLog.h"
#include "tools/kit-gallery/GalleryWindow.h"

namespace {

class GalleryApp : public BApplication {
public:
	GalleryApp()
		:
		BApplication("application/x-vnd.ovu-kit-gallery")
	{
	}

	void ReadyToRun() override
	{
		// The window deletes itself when it quits.
		auto* window = new GalleryWindow(BRect(60, 60, 699, 539));
		window->Show();
		window->Sync();
		if (window->Lock()) {
			window->PrintFrames();
			window->Unlock();
		}
		GalleryLine("Ready");
	}

	void ArgvReceived(int32, char**) override {}
};

}  // namespace

int main(int argc, char**)
{
	if (argc > 1) {
		fprintf(stderr, "usage: kit-gallery\n");
		return 2;
	}
	if (kit::Display::Default() == nullptr) {
		fprintf(stderr, "kit-gallery: cannot open the X display\n");
		return 1;
	}
	auto app = std::make_unique<GalleryApp>();
	app->Run();
	return 0;
}
