// replicant-host: a small replicant host, the test bed of detached charts until the desktop
// shelf exists. Usage: replicant-host [FILE...]. Each FILE is a flattened chart archive; it
// is rebuilt through the archive registry by its "class", as a shelf rebuilds a dropped
// replicant, and shown in one window titled "replicant-host". Without a file it shows a
// chart made with ChartView's defaults, plus a source (all processors' load) so that it has
// something to draw, sized 240 x 80, with the value below the title, archived and rebuilt
// from that archive the same way.
// A file that cannot be read or is not a chart archive: one line on stderr, exit status 1.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "charts/ChartClasses.h"
#include "charts/ChartView.h"
#include "kit/app/Message.h"
#include "kit/display/Display.h"
#include "kit/storage/File.h"
#include "kit/support/Archivable.h"
#include "sources/ValueProvider.h"
#include "tools/replicant-host/HostApp.h"

namespace {

// The chart an archive makes through the registry, or null when it is no chart's.
std::unique_ptr<BView> Rebuild(BMessage* archive)
{
	std::unique_ptr<BArchivable> object(instantiate_object(archive));
	if (dynamic_cast<ChartView*>(object.get()) == nullptr)
		return nullptr;
	return std::unique_ptr<BView>(static_cast<ChartView*>(object.release()));
}

std::unique_ptr<BView> ReadReplicant(const char* path, std::string* error)
{
	BFile file(path, B_READ_ONLY);
	if (file.InitCheck() != B_OK) {
		*error = strerror_status(file.InitCheck());
		return nullptr;
	}
	BMessage archive;
	std::unique_ptr<BView> view;
	if (archive.Unflatten(&file) == B_OK)
		view = Rebuild(&archive);
	if (view == nullptr)
		*error = "not a chart archive";
	return view;
}

std::unique_ptr<BView> DefaultReplicant()
{
	ChartView chart;
	chart.ResizeTo(239, 79);
	BMessage source;
	source.AddInt32("Target", VPT_ALL_CPUS_LOAD);
	chart.AddValueProvider(&source, -1);
	// The defaults put the value onto the title's line, where each hides part of the other;
	// here it goes on the line below, at the left edge.
	font_height height;
	chart.ValueFont().GetHeight(&height);
	BMessage place;
	place.AddPoint("ValueCoord",
		BPoint(1, chart.TitlePos().y + height.descent + height.leading + height.ascent));
	chart.LoadPrefsFrom(&place);
	BMessage archive;
	if (chart.Archive(&archive) != B_OK)
		return nullptr;
	return Rebuild(&archive);
}

}  // namespace

int main(int argc, char** argv)
{
	if (kit::Display::Default() == nullptr) {
		fprintf(stderr, "replicant-host: no X display to open\n");
		return 1;
	}
	RegisterChartClasses();
	auto app = std::make_unique<HostApp>();
	std::vector<std::unique_ptr<BView>> replicants;
	for (int i = 1; i < argc; i++) {
		std::string error;
		std::unique_ptr<BView> view = ReadReplicant(argv[i], &error);
		if (view == nullptr) {
			fprintf(stderr, "replicant-host: %s: %s\n", argv[i], error.c_str());
			return 1;
		}
		replicants.push_back(std::move(view));
	}
	if (argc == 1) {
		std::unique_ptr<BView> view = DefaultReplicant();
		if (view == nullptr) {
			fprintf(stderr, "replicant-host: the default chart could not be archived\n");
			return 1;
		}
		replicants.push_back(std::move(view));
	}
	app->SetReplicants(std::move(replicants));
	app->Run();
	return 0;
}
