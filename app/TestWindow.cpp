// TestWindow and the sources its charts show.
#include "app/TestWindow.h"

#include <iterator>
#include <memory>

#include "charts/ChartView.h"
#include "charts/ChartViewHolder.h"
#include "kit/app/Application.h"
#include "sources/ValueProvider.h"

namespace {

// A new chart has no source and so draws nothing; these give each of the three one, with
// its name as the title and its value as the text.
constexpr vptarget_t kSources[] = {VPT_ALL_CPUS_LOAD, VPT_USED_MEMORY, VPT_ALLOCATED_THREADS};
constexpr float kValueLeft = 290;

void ShowSource(ChartView* chart, vptarget_t target)
{
	BMessage source;
	source.AddInt32("Target", target);
	source.AddInt32("Flags", 0);
	BMessage settings;
	settings.AddMessage("ValueProviders", &source);
	settings.AddMessage("ValueVP", &source);
	std::unique_ptr<char[]> name = ValueProvider::Name(target, 0);
	settings.AddString("Title", name.get());
	// The value on the right, where the default charts keep it, clear of the title.
	settings.AddPoint("ValueCoord", BPoint(kValueLeft, chart->ValuePos().y));
	chart->LoadPrefsFrom(&settings);
}

}  // namespace

TestWindow::TestWindow(BRect frame)
	:
	BWindow(frame, "Kez", B_TITLED_WINDOW, 0)
{
	auto* holder = new ChartViewHolder(Bounds());
	for (int32 i = 0; i < holder->CountCharts() && i < int32(std::size(kSources)); i++)
		ShowSource(holder->ChartAt(i), kSources[i]);
	AddChild(holder);   // owned by the window from here on
}

bool TestWindow::QuitRequested()
{
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
