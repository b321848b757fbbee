// Renderer costs that bound a chart's refresh: filling a chart-sized rectangle, drawing one line
// of text (glyphs cached after the first call; the same text again, or a new one each time),
// scrolling a strip chart by one column with CopyBits, and repainting a chart from its bitmap.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "kit/interface/Font.h"
#include "kit/interface/Painter.h"

namespace {

struct Surface {
	Surface(int32 width, int32 height) : pixels(size_t(width) * size_t(height), 0xff000000),
		buffer{pixels.data(), width, height, width * 4} {}
	std::vector<uint32> pixels;
	kit::PixelBuffer buffer;
};

void FillRect400x200(benchmark::State& state)
{
	Surface surface(400, 200);
	kit::Painter painter(surface.buffer);
	painter.SetHighColor(rgb_color{100, 100, 220, 255});
	for (auto _ : state) {
		painter.FillRect(BRect(0, 0, 399, 199));
		benchmark::ClobberMemory();
	}
	state.counters["pixels/s"] = benchmark::Counter(double(state.iterations()) * 400 * 200,
		benchmark::Counter::kIsRate);
}
BENCHMARK(FillRect400x200);

// Arguments: the drawing mode, and whether the text changes at every draw: forty texts in
// turn, more than a thread keeps, so every draw lays its string out and merges its glyphs
// (a value that changed) rather than blending what was kept (a title drawn again).
void DrawString30(benchmark::State& state)
{
	Surface surface(400, 40);
	kit::Painter painter(surface.buffer);
	painter.SetHighColor(rgb_color{216, 216, 216, 255});
	painter.SetLowColor(rgb_color{91, 91, 136, 255});
	painter.SetDrawingMode(state.range(0) == 0 ? B_OP_COPY : B_OP_OVER);
	BFont font;
	font.SetSize(15);
	std::vector<std::string> texts{"CPU 42.5% Memory 1.5 GB of 8 "};   // 30 characters
	for (int i = 0; state.range(1) != 0 && i < 40; i++)
		texts.push_back("CPU " + std::to_string(10 + i) + ".5% Memory 1.5 GB of 8 ");
	size_t next = 0;
	for (auto _ : state) {
		const std::string& text = texts[next++ % texts.size()];
		benchmark::DoNotOptimize(painter.DrawString(text.c_str(), 30, BPoint(2, 28), font));
	}
}
BENCHMARK(DrawString30)->Args({0, 0})->Args({1, 0})->Args({0, 1})
	->ArgNames({"over", "changing"});

void StringWidth30(benchmark::State& state)
{
	BFont font;
	font.SetSize(15);
	for (auto _ : state)
		benchmark::DoNotOptimize(font.StringWidth("CPU 42.5% Memory 1.5 GB of 8 "));
}
BENCHMARK(StringWidth30);

void ScrollChart400x100(benchmark::State& state)
{
	Surface surface(400, 100);
	kit::Painter painter(surface.buffer);
	for (auto _ : state) {
		painter.CopyBits(BRect(1, 0, 399, 99), BRect(0, 0, 398, 99));
		benchmark::ClobberMemory();
	}
}
BENCHMARK(ScrollChart400x100);

void DrawBitmap400x100(benchmark::State& state)
{
	Surface source(400, 100), dest(400, 100);
	kit::Painter painter(dest.buffer);
	for (auto _ : state) {
		painter.DrawBitmap(source.buffer, BRect(0, 0, 399, 99), BRect(0, 0, 399, 99));
		benchmark::ClobberMemory();
	}
}
BENCHMARK(DrawBitmap400x100);

}  // namespace

BENCHMARK_MAIN();
