// kit-probe: one kit window whose views print every mouse, key, frame and quit event they
// get, one line each, for the end-to-end tests that drive it under an X server.
//
//   kit-probe [--frame=LEFT,TOP,RIGHT,BOTTOM] [--paint]
//
// The frame is the window's content in screen coordinates, edges inclusive (default
// 100,100,499,349). --paint starts a thread that draws into the window with only
// LockLooper/UnlockLooper (see PaintThread.h). "Ready" is printed once the window is shown.
// Exits 0 after the window is closed, 2 on bad arguments, 1 without an X display.
#include <cstdio>
#include <cstring>
#include <memory>

#include "kit/app/Application.h"
#include "kit/display/Display.h"
#include "tools/kit-probe/ProbeLog.h"
#include "tools/kit-probe/ProbeWindow.h"

namespace {

struct Options {
	BRect frame{100, 100, 499, 349};
	bool paint = false;
};

bool ParseFrame(const char* text, BRect* frame)
{
	float left, top, right, bottom;
	char end;
	if (sscanf(text, "%f,%f,%f,%f%c", &left, &top, &right, &bottom, &end) != 4)
		return false;
	// Sizes the kit clamps anyway; refusing them here keeps the tests' numbers honest.
	if (right < left || bottom < top || right - left > 4096 || bottom - top > 4096)
		return false;
	*frame = BRect(left, top, right, bottom);
	return true;
}

bool ParseOptions(int argc, char** argv, Options* options)
{
	for (int i = 1; i < argc; i++) {
		if (strcmp(argv[i], "--paint") == 0)
			options->paint = true;
		else if (strncmp(argv[i], "--frame=", 8) != 0 || !ParseFrame(argv[i] + 8, &options->frame))
			return false;
	}
	return true;
}

class ProbeApp : public BApplication {
public:
	explicit ProbeApp(const Options& options)
		:
		BApplication("application/x-vnd.ovu-kit-probe"),
		fOptions(options)
	{
	}

	void ReadyToRun() override
	{
		// The window deletes itself when it quits.
		auto* window = new ProbeWindow(fOptions.frame, fOptions.paint);
		window->Show();
		window->Sync();
		ProbeLine("Ready");
	}

	// The arguments were read before the application existed.
	void ArgvReceived(int32, char**) override {}

private:
	Options fOptions;
};

}  // namespace

int main(int argc, char** argv)
{
	Options options;
	if (!ParseOptions(argc, argv, &options)) {
		fprintf(stderr, "usage: kit-probe [--frame=LEFT,TOP,RIGHT,BOTTOM] [--paint]\n");
		return 2;
	}
	if (kit::Display::Default() == nullptr) {
		fprintf(stderr, "kit-probe: cannot open the X display\n");
		return 1;
	}
	auto app = std::make_unique<ProbeApp>(options);
	app->Run();
	return 0;
}
