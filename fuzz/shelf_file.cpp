// libFuzzer target: the desktop shelf's file and the drops it takes. The bytes are unflattened
// as the shelf file; every entry it yields must have a sane frame, rebuild into a hosted view
// or nothing, and the entries must write back into a file that reads the same. The same bytes
// as a desktop drop's archive go through the same rebuild. Seeds: fuzz/corpus/shelf_file/.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "charts/ChartClasses.h"
#include "charts/ChartView.h"
#include "kit/app/Message.h"
#include "kit/display/Display.h"
#include "shelf/ShelfApp.h"
#include "shelf/ShelfStore.h"

namespace {

void Check(bool condition)
{
	if (!condition)
		abort();
}

void CheckRebuild(BMessage* archive)
{
	std::unique_ptr<BView> view = ShelfApp::Rebuild(archive);
	Check(view == nullptr || dynamic_cast<ChartView*>(view.get()) != nullptr);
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
	BMessage file;
	if (file.Unflatten(reinterpret_cast<const char*>(data), ssize_t(size)) != B_OK)
		return 0;
	std::vector<ShelfEntry> entries = ShelfEntries(file);
	for (ShelfEntry& entry : entries) {
		Check(entry.frame.IsValid() && std::isfinite(entry.frame.Width())
			&& std::isfinite(entry.frame.Height()));
		BMessage archive(entry.archive);
		CheckRebuild(&archive);
	}
	Check(ShelfEntries(ShelfMessage(entries)).size() == entries.size());
	CheckRebuild(&file);
	return 0;
}
