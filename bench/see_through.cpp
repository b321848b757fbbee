// What a see-through desktop chart costs the X server, several ways, side by side in one run
// of SECONDS (the first argument, or $BENCH_SECONDS; 60 by default), each on a private Xvfb: a
// 240 x 80 transparent strip chart scrolling one column per sample at Kez's default period,
//   shape:      a depth-24 window whose bounding shape follows the drawn pixels (sent only
//               when they change shape, as the X11 backend does), plus the pixels;
//   argb-shape: the same shape on a depth-32 window of an ARGB visual, background pixels at
//               alpha 0: what the backend does without a compositing manager;
//   argb:       the depth-32 window without any shape (its alpha alone);
//   argb-input: the depth-32 window with an input shape that follows the drawn pixels, so
//               clicks on the background reach the desktop: what the backend does under a
//               compositing manager;
//   opaque:     a depth-24 window, the pixels alone (the chart without see-through).
// With xcompmgr installed, shape, argb-input and opaque run once more under it ("+cm"), and
// its CPU counts with the server's there.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>

#include "bench/KezProcess.h"
#include "kit/display/x11/X11Shape.h"
#include "kit/support/GraphicsDefs.h"

namespace {

constexpr int kWidth = 240, kHeight = 80;
constexpr long kPeriodMicros = 184650;

enum class Way { Shape, ArgbShape, Argb, ArgbInput, Opaque };

// One client drawing its chart every period until `seconds` have passed.
void Draw(const std::string& display, Way way, int seconds)
{
	::Display* x = XOpenDisplay(display.c_str());
	if (x == nullptr)
		return;
	int screen = DefaultScreen(x);
	XVisualInfo info{};
	Visual* visual = DefaultVisual(x, screen);
	int depth = DefaultDepth(x, screen);
	XSetWindowAttributes attributes{};
	unsigned long mask = CWBackPixel | CWBorderPixel;
	bool argb = way == Way::ArgbShape || way == Way::Argb || way == Way::ArgbInput;
	if (argb && XMatchVisualInfo(x, screen, 32, TrueColor, &info)) {
		visual = info.visual;
		depth = 32;
		attributes.colormap = XCreateColormap(x, RootWindow(x, screen), visual, AllocNone);
		mask |= CWColormap;
	}
	Window window = XCreateWindow(x, RootWindow(x, screen), 100, 100, kWidth, kHeight, 0, depth,
		InputOutput, visual, mask, &attributes);
	XMapWindow(x, window);
	GC gc = XCreateGC(x, window, 0, nullptr);
	std::vector<uint32> pixels(size_t(kWidth) * kHeight, B_TRANSPARENT_MAGIC_RGBA32);
	std::vector<uint32> sent(pixels.size());
	XImage* image = XCreateImage(x, visual, unsigned(depth), ZPixmap, 0,
		reinterpret_cast<char*>(sent.data()), kWidth, kHeight, 32, kWidth * 4);
	kit::ShapeMask shape;
	std::mt19937 random(7);
	auto end = bench::Clock::now() + std::chrono::seconds(seconds);
	while (bench::Clock::now() < end) {
		// Scroll one column and draw the new one: a line chart's point.
		for (int y = 0; y < kHeight; y++) {
			uint32* row = &pixels[size_t(y) * kWidth];
			std::move(row + 1, row + kWidth, row);
			row[kWidth - 1] = B_TRANSPARENT_MAGIC_RGBA32;
		}
		int value = int(random() % kHeight);
		pixels[size_t(value) * kWidth + kWidth - 1] = 0xff30d0ff;
		for (size_t i = 0; i < pixels.size(); i++) {
			bool background = pixels[i] == B_TRANSPARENT_MAGIC_RGBA32;
			sent[i] = argb ? (background ? 0 : pixels[i])
				: (background ? 0xff000000 : pixels[i]);
		}
		XPutImage(x, window, gc, image, 0, 0, 0, 0, kWidth, kHeight);
		bool shaped = way == Way::Shape || way == Way::ArgbShape || way == Way::ArgbInput;
		if (shaped && shape.Update(pixels.data(), kWidth, kHeight, {{0, 0, kWidth, kHeight}})) {
			std::vector<XRectangle> rects = shape.Rectangles();
			XShapeCombineRectangles(x, window, way == Way::ArgbInput ? ShapeInput : ShapeBounding,
				0, 0, rects.data(), int(rects.size()), ShapeSet, YXBanded);
		}
		XSync(x, False);
		std::this_thread::sleep_for(std::chrono::microseconds(kPeriodMicros));
	}
	image->data = nullptr;   // the vector owns the pixels
	XDestroyImage(image);
	XFreeGC(x, gc);
	XCloseDisplay(x);
}

}  // namespace

int main(int argc, char** argv)
{
	const char* given = argc > 1 ? argv[1] : std::getenv("BENCH_SECONDS");
	int seconds = given != nullptr ? std::max(1, std::atoi(given)) : 60;
	struct Run {
		Run(const char* label, Way how, bool managed) : name(label), way(how), composited(managed)
		{
		}

		std::string name;
		Way way;
		bool composited;
		bench::XServer server;
		pid_t compositor = -1;
		bench::ProcessCounters before, after, compositorBefore, compositorAfter;
	};
	const char* xcompmgr = "/usr/bin/xcompmgr";
	bool haveCompositor = access(xcompmgr, X_OK) == 0;
	std::vector<std::unique_ptr<Run>> runs;
	for (auto [name, way] : {std::pair{"shape", Way::Shape}, {"argb-shape", Way::ArgbShape},
			 {"argb", Way::Argb}, {"argb-input", Way::ArgbInput}, {"opaque", Way::Opaque}})
		runs.push_back(std::make_unique<Run>(name, way, false));
	if (haveCompositor) {
		for (auto [name, way] : {std::pair{"shape+cm", Way::Shape},
				 {"argb-input+cm", Way::ArgbInput}, {"opaque+cm", Way::Opaque}})
			runs.push_back(std::make_unique<Run>(name, way, true));
	}
	for (auto& run : runs) {
		if (!run->composited)
			continue;
		run->compositor = bench::Spawn({xcompmgr}, {"DISPLAY=" + run->server.Name()}, true);
	}
	// The managers take their selections before the charts' windows appear.
	std::this_thread::sleep_for(std::chrono::milliseconds(500));
	std::vector<std::thread> clients;
	for (auto& run : runs) {
		run->before = bench::CountersOf(run->server.Pid());
		if (run->compositor > 0)
			run->compositorBefore = bench::CountersOf(run->compositor);
		clients.emplace_back(Draw, run->server.Name(), run->way, seconds);
	}
	for (std::thread& client : clients)
		client.join();
	for (auto& run : runs) {
		run->after = bench::CountersOf(run->server.Pid());
		if (run->compositor > 0) {
			run->compositorAfter = bench::CountersOf(run->compositor);
			bench::Stop(run->compositor);
		}
	}
	std::printf("a 240 x 80 see-through strip chart for %d s, one column every %ld us\n",
		seconds, kPeriodMicros);
	for (const auto& run : runs) {
		double cpu = run->after.cpuSeconds - run->before.cpuSeconds;
		double manager = run->compositorAfter.cpuSeconds - run->compositorBefore.cpuSeconds;
		std::printf("%-14s X server CPU %6.0f ms  %6.3f %%", run->name.c_str(), cpu * 1000,
			100 * cpu / seconds);
		if (run->composited) {
			std::printf("   xcompmgr %6.0f ms   together %6.3f %%", manager * 1000,
				100 * (cpu + manager) / seconds);
		}
		std::printf("\n");
	}
	return 0;
}
