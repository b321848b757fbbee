// libFuzzer target: chart holders rebuilt from untrusted archives (the main window's entry in
// the user settings). The bytes are unflattened into a message; the holder built from it must
// hold at most its bound of charts, every one inside the holder with a height of at least 0,
// and archive again into a message that rebuilds as many charts. Seeds:
// fuzz/corpus/holder_archive/.
#include <cstdint>
#include <cstdlib>

#include "charts/ChartClasses.h"
#include "charts/ChartView.h"
#include "charts/ChartViewHolder.h"
#include "kit/app/Message.h"
#include "kit/display/Display.h"

namespace {

void Check(bool condition)
{
	if (!condition)
		abort();
}

void CheckHolder(const ChartViewHolder& holder)
{
	Check(holder.CountCharts() <= ChartViewHolder::kMaxLoadedCharts);
	BRect bounds = holder.Bounds();
	for (int32 i = 0; i < holder.CountCharts(); i++) {
		BRect frame = holder.ChartAt(i)->Frame();
		Check(frame.top >= 0 && frame.bottom <= bounds.bottom && frame.Height() >= 0);
		Check(frame.left == 0 && frame.right == bounds.right);
	}
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
	kit::Display::SetDefault(nullptr);
	RegisterChartClasses();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	BMessage archive;
	if (archive.Unflatten(reinterpret_cast<const char*>(data), ssize_t(size)) != B_OK)
		return 0;
	ChartViewHolder holder(&archive);
	CheckHolder(holder);
	BMessage again;
	Check(holder.Archive(&again) == B_OK);
	ChartViewHolder restored(&again);
	CheckHolder(restored);
	Check(restored.CountCharts() == holder.CountCharts());
	return 0;
}
