// What a see-through desktop chart costs the X server, two ways, side by side in one run of
// SECONDS (the first argument, or $BENCH_SECONDS; 60 by default), each on a private Xvfb: a
// 240 x 80 transparent strip chart scrolling one column per sample at Kez's default period,
//   shape: a depth-24 window whose bounding shape follows the drawn pixels (sent only when
//          they change shape, as the X11 backend does), plus the pixels;
//   argb:  a depth-32 window of an ARGB visual, background pixels at alpha 0 (what a
//          compositing manager blends; without one the server just stores them);
//   opaque: a depth-24 window, the pixels alone (the chart without see-through).
// Prints the server's CPU for each; the client's work is not counted, nor, for argb, the
// compositing manager's (Xvfb runs none here).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "bench/KezProcess.h"
#include "kit/display/x11/X11Shape.h"
#include "kit/support/GraphicsDefs.h"

namespace {

constexpr int kWidth = 240, kHeight = 80;
constexpr long kPeriodMicros = 184650;

enum class Way { Shape, Argb, Opaque };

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
	if (way == Way::Argb && XMatchVisualInfo(x, screen, 32, TrueColor, &info)) {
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
			sent[i] = way == Way::Argb ? (background ? 0 : pixels[i])
				: (background ? 0xff000000 : pixels[i]);
		}
		XPutImage(x, window, gc, image, 0, 0, 0, 0, kWidth, kHeight);
		if (way == Way::Shape
			&& shape.Update(pixels.data(), kWidth, kHeight, {{0, 0, kWidth, kHeight}})) {
			std::vector<XRectangle> rects = shape.Rectangles();
			XShapeCombineRectangles(x, window, ShapeBounding, 0, 0, rects.data(),
				int(rects.size()), ShapeSet, YXBanded);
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
		Run(const char* label, Way how) : name(label), way(how) {}

		const char* name;
		Way way;
		bench::XServer server;
		bench::ProcessCounters before, after;
	};
	Run runs[] = {{"shape", Way::Shape}, {"argb", Way::Argb}, {"opaque", Way::Opaque}};
	std::vector<std::thread> clients;
	for (Run& run : runs) {
		run.before = bench::CountersOf(run.server.Pid());
		clients.emplace_back(Draw, run.server.Name(), run.way, seconds);
	}
	for (std::thread& client : clients)
		client.join();
	for (Run& run : runs)
		run.after = bench::CountersOf(run.server.Pid());
	std::printf("a 240 x 80 see-through strip chart for %d s, one column every %ld us\n",
		seconds, kPeriodMicros);
	for (const Run& run : runs) {
		double cpu = run.after.cpuSeconds - run.before.cpuSeconds;
		std::printf("%-8s X server CPU %6.0f ms  %6.3f %%\n", run.name, cpu * 1000,
			100 * cpu / seconds);
	}
	return 0;
}
