// MainWindow: building the menu and the pages, restoring from the archive, and archiving.
#include "windows/MainWindow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/KezMessages.h"
#include "charts/ChartViewHolder.h"
#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/Screen.h"
#include "kit/interface/ScreenPlacement.h"
#include "kit/interface/TabView.h"
#include "windows/ChartTab.h"
#include "app/UptimeView.h"

namespace {

constexpr float kMinSize = 100;
constexpr float kMaxSize = 4000;
const BRect kDefaultChartsFrame(0, 0, 300, 150);

// A stored rectangle that can size a window: finite, and not inside out.
bool FindFrame(BMessage* archive, const char* name, BRect* frame)
{
	BRect found;
	if (archive->FindRect(name, &found) != B_OK || !std::isfinite(found.left)
		|| !std::isfinite(found.top) || !std::isfinite(found.right)
		|| !std::isfinite(found.bottom) || !found.IsValid())
		return false;
	*frame = found;
	return true;
}

BMenuBar* NewMenuBar()
{
	auto* file = new BMenu("File");
	file->AddItem(new BMenuItem("Preferences", new BMessage(MSG_OPEN_GLOBAL_PREFS), 'P'));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("About", new BMessage(B_ABOUT_REQUESTED), 'A'));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q'));
	// The application handles all three, also while this window is the active one.
	file->SetTargetForItems(be_app_messenger);
	auto* bar = new BMenuBar(BRect(0, 0, 32767, 15), "", B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
		B_ITEMS_IN_ROW, true);
	bar->AddItem(file);   // the bar owns the menu
	return bar;
}

}  // namespace

MainWindow::MainWindow(BRect frame, MainWindow** owner)
	:
	SmartWindow(frame, "Kez", nullptr, owner, 0)
{
	initialise();
	AddChartsPage(new ChartViewHolder(BRect(0, 0, 100, 100)), kDefaultChartsFrame);
	tabView->Select(kUptimePage);
}

MainWindow::MainWindow(BMessage* archive, MainWindow** owner)
	:
	SmartWindow(archive, nullptr, owner)
{
	BRect uptimeFrame(0, 0, 300, 200);
	FindFrame(archive, "WindowFrame", &uptimeFrame);
	ResizeTo(uptimeFrame.Width(), uptimeFrame.Height());
	initialise();
	LoadPrefsFrom(archive);
	// Only the two pages there are; another number from a damaged file keeps Uptime.
	int32 selection = kUptimePage;
	if (archive->FindInt32("Selection", &selection) == B_OK && selection >= kUptimePage
		&& selection <= kChartsPage)
		tabView->Select(selection);
	PlaceOnScreen();
}

void MainWindow::PlaceOnScreen()
{
	// Both pages' sizes are known only now. The window opens where it can be seen, at a
	// place from which a switch to the other page stays on the same monitor too: a frame
	// stored on a monitor that is gone, or sizes from a damaged file, are not lost.
	std::vector<BRect> monitors;
	BScreen screen;
	do
		monitors.push_back(screen.Frame());
	while (screen.SetToNext() == B_OK);
	float minWidth, maxWidth, minHeight, maxHeight;
	GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
	BRect& withCharts = chartTab->frameWithCharts;
	BRect& withoutCharts = chartTab->frameWithoutCharts;
	BPoint at = Frame().LeftTop();
	BRect both(at.x, at.y, at.x + std::max(withCharts.Width(), withoutCharts.Width()),
		at.y + std::max(withCharts.Height(), withoutCharts.Height()));
	BRect placed = kit::FrameOnMonitors(both, monitors, minWidth, minHeight);
	// Moved onto a monitor: in whole pixels, as the monitor has them, so that a stored
	// frame's fractions cannot end the window a fraction past the monitor's edge.
	if (placed != both) {
		placed = BRect(std::ceil(placed.left), std::ceil(placed.top), std::floor(placed.right),
			std::floor(placed.bottom));
	}
	// Only a size too large changes: settings that need no mending are stored as they came.
	// A mended page takes the place found, in whole pixels, so its width is exact even where
	// a far-off stored edge would have left it a rounding step too large.
	for (BRect* page : {&withCharts, &withoutCharts}) {
		if (page->Width() > placed.Width())
			*page = BRect(placed.left, page->top, placed.right, page->bottom);
		if (page->Height() > placed.Height())
			*page = BRect(page->left, placed.top, page->right, placed.bottom);
	}
	const BRect& shown = tabView->Selection() == kChartsPage ? withCharts : withoutCharts;
	MoveTo(placed.LeftTop());
	ResizeTo(shown.Width(), shown.Height());
}

void MainWindow::initialise()
{
	SetSizeLimits(kMinSize, kMaxSize, kMinSize, kMaxSize);
	menuBar = NewMenuBar();
	tabView = new BTabView(BRect(0, 0, 200, 200), "", B_WIDTH_AS_USUAL, B_FOLLOW_ALL,
		B_WILL_DRAW | B_NAVIGABLE_JUMP | B_NAVIGABLE);
	if (!Lock())
		return;
	AddChild(tabView);
	AddChild(menuBar);
	float top = menuBar->Frame().bottom + 1;
	tabView->MoveTo(0, top);
	tabView->ResizeTo(Bounds().Width(), Bounds().Height() - top);
	BRect page = ChartTab::PageFrame(tabView->Bounds(), tabView->TabHeight(), 3);
	// The page's own numbers: 3 in from the left and top, 8 narrower and lower than the area.
	page.right = page.left + tabView->Bounds().Width() - 8;
	page.bottom = page.top + tabView->Bounds().Height() - tabView->TabHeight() - 8;
	tabView->AddTab(new UptimeView(page));   // its label is the view's name, "Uptime"
	Unlock();
}

status_t MainWindow::LoadPrefsFrom(BMessage* archive)
{
	if (!Lock())
		return B_OK;
	BMessage holderArchive;
	BRect frameWithCharts = kDefaultChartsFrame;
	ChartViewHolder* holder;
	if (archive->FindMessage("ChartViewHolder", &holderArchive) == B_OK) {
		holder = new ChartViewHolder(&holderArchive);
		FindFrame(archive, "WindowFrameWithCharts", &frameWithCharts);
	} else {
		holder = new ChartViewHolder(BRect(5, 5, 100, 100));
	}
	AddChartsPage(holder, frameWithCharts);
	holder->Rerender();
	tabView->Select(kUptimePage);
	Unlock();
	return B_OK;
}

void MainWindow::AddChartsPage(ChartViewHolder* holder, BRect frameWithCharts)
{
	chartTab = new ChartTab(this, holder, frameWithCharts);
	// The tab view owns the tab, the tab the holder; its label is the holder's, "Charts".
	tabView->AddTab(holder, chartTab);
}

ChartViewHolder* MainWindow::Holder() const
{
	return chartTab != nullptr ? dynamic_cast<ChartViewHolder*>(chartTab->View()) : nullptr;
}

status_t MainWindow::Archive(BMessage* data, bool) const
{
	status_t status = SmartWindow::Archive(data, false);
	if (status != B_OK)
		return status;
	if (ChartViewHolder* holder = Holder()) {
		BMessage holderArchive;
		holder->Archive(&holderArchive, true);
		data->AddMessage("ChartViewHolder", &holderArchive);
	}
	// The shown page's frame is the window's own, even when the resize that made it has not
	// reached FrameResized yet (a quit right after a resize).
	bool chartsShown = tabView->Selection() == kChartsPage;
	BRect withCharts = chartTab != nullptr ? chartTab->frameWithCharts : kDefaultChartsFrame;
	BRect withoutCharts = chartTab != nullptr ? chartTab->frameWithoutCharts : Frame();
	data->AddRect("WindowFrameWithCharts", chartsShown ? Frame() : withCharts);
	data->AddRect("WindowFrame", chartsShown ? withoutCharts : Frame());
	data->AddInt32("Selection", tabView->Selection());
	return B_OK;
}

bool MainWindow::QuitRequested()
{
	return SmartWindow::QuitRequested();
}

void MainWindow::FrameResized(float width, float height)
{
	if (chartTab != nullptr) {
		if (tabView->TabAt(tabView->Selection()) == chartTab)
			chartTab->frameWithCharts = Frame();
		else
			chartTab->frameWithoutCharts = Frame();
	}
	SmartWindow::FrameResized(width, height);
}
