// kit-shelf-seed: writes a desktop shelf file for the end-to-end tests, as a shelf that holds
// one chart would. Usage: kit-shelf-seed LEFT TOP [transparent] [foreign]. The chart is the
// replicant host's default one (all processors' load, 240 x 80) with its window's left-top at
// LEFT, TOP; "transparent" turns on its Transparent setting; "foreign" adds a second entry of a
// class no shelf links, which a shelf must keep.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "charts/ChartClasses.h"
#include "charts/ChartView.h"
#include "shelf/ShelfStore.h"
#include "sources/ValueProvider.h"

int main(int argc, char** argv)
{
	if (argc < 3) {
		fprintf(stderr, "usage: kit-shelf-seed LEFT TOP [transparent] [foreign]\n");
		return 2;
	}
	bool transparent = false, foreign = false;
	for (int i = 3; i < argc; i++) {
		transparent |= strcmp(argv[i], "transparent") == 0;
		foreign |= strcmp(argv[i], "foreign") == 0;
	}
	RegisterChartClasses();
	ChartView chart;
	chart.ResizeTo(239, 79);
	BMessage source;
	source.AddInt32("Target", VPT_ALL_CPUS_LOAD);
	chart.AddValueProvider(&source, -1);
	BMessage settings;
	settings.AddBool("Transparent", transparent);
	chart.LoadPrefsFrom(&settings);
	std::vector<ShelfEntry> entries(1);
	if (chart.Archive(&entries[0].archive) != B_OK)
		return 1;
	float left = float(atof(argv[1])), top = float(atof(argv[2]));
	entries[0].frame = BRect(left, top, left + 239, top + 79);
	if (foreign) {
		ShelfEntry other;
		other.archive.AddString("class", "SomeoneElsesView");
		other.frame = BRect(0, 0, 49, 49);
		entries.push_back(other);
	}
	ShelfStore store;
	return store.Save(entries) == B_OK ? 0 : 1;
}
