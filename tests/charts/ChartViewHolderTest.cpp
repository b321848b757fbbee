// The chart holder on the headless display: how it stacks its charts (rows worked out by hand
// for each case), keeping them when resized or when a chart goes, the "Add new chart" menu of
// an empty holder, archiving in memory and through a settings file, the relay of
// MSG_SYNC_OTHERS, pausing and deleting its charts.
#include "charts/ChartViewHolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "kit/app/Application.h"
#include "prefs/Preferences.h"
#include "tests/kit/interface/MenuFixture.h"
#include "tests/support/FakeKez.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using kit::test::kDeadline;

// A chart that keeps the what codes it receives and counts its destruction.
class RecordingChart : public ChartView {
public:
	explicit RecordingChart(std::atomic<int>* deleted = nullptr) : fDeleted(deleted) {}
	~RecordingChart() override
	{
		if (fDeleted != nullptr)
			++*fDeleted;
	}

	void MessageReceived(BMessage* message) override
	{
		received.push_back(message->what);
		ChartView::MessageReceived(message);
	}

	std::vector<uint32> received;   // read by the test once the window settled

private:
	std::atomic<int>* fDeleted;
};

// A holder archive of `charts` charts with nothing but their titles "0", "1", ...
BMessage HolderArchive(BRect rect, int32 charts)
{
	BMessage archive;
	archive.AddRect("Rect", rect);
	for (int32 i = 0; i < charts; i++) {
		BMessage chart;
		chart.AddString("Title", std::to_string(i).c_str());
		archive.AddMessage("Chart", &chart);
	}
	return archive;
}

std::vector<BRect> Frames(const ChartViewHolder& holder)
{
	std::vector<BRect> frames;
	for (int32 i = 0; i < holder.CountCharts(); i++)
		frames.push_back(holder.ChartAt(i)->Frame());
	return frames;
}

std::vector<std::string> Titles(const ChartViewHolder& holder)
{
	std::vector<std::string> titles;
	for (int32 i = 0; i < holder.CountCharts(); i++)
		titles.push_back(holder.ChartAt(i)->Title());
	return titles;
}

std::string Settings(const ChartView& chart)
{
	BMessage settings;
	EXPECT_EQ(chart.SavePrefsTo(&settings), B_OK);
	std::string bytes(size_t(settings.FlattenedSize()), '\0');
	EXPECT_EQ(settings.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
	return bytes;
}

class ChartViewHolderTest : public kit::test::MenuTest {
protected:
	// Shows `holder` (at 0, 0) alone in a window of its size at (50, 50) on the screen.
	void Show(ChartViewHolder* shown)
	{
		holder = shown;
		BRect frame = holder->Frame().OffsetToCopy(50, 50);
		window = new BWindow(frame, "holder", B_TITLED_WINDOW, 0);
		window->AddChild(holder);
		id = MenuTest::Show(window);
		Settle(window);
	}

	void TearDown() override
	{
		if (window != nullptr)
			window->Quit();
		MenuTest::TearDown();
	}

	ChartViewHolder* holder = nullptr;   // owned by `window`
	BWindow* window = nullptr;           // quits itself
	kit::DisplayWindowId id = kit::kNoDisplayWindow;
};

TEST_F(ChartViewHolderTest, ChartsAreStackedOverTheWholeWidth)
{
	// A row of the table: chart `index` of `count` in a holder whose bounds end at
	// (`right`, `bottom`) lies on rows top..bottom.
	struct Row {
		int32 index;
		float top;
		float bottom;
	};
	struct Case {
		int32 count;
		float bottom;
		std::vector<Row> rows;
	};
	const Case cases[] = {
		{3, 159, {{0, 0, 52}, {1, 53, 105}, {2, 106, 159}}},
		{6, 159, {{0, 0, 26}, {1, 27, 53}, {2, 54, 80}, {3, 81, 107}, {4, 108, 134},
			{5, 135, 159}}},
		{1, 159, {{0, 0, 159}}},
		{2, 0, {{0, 0, 0}, {1, 0, 0}}},
		// More charts than rows: the last ones sit on the bottom row with a height of 0.
		{51, 99, {{0, 0, 1}, {48, 96, 97}, {49, 98, 99}, {50, 99, 99}}},
		{100, 101, {{50, 100, 101}, {51, 101, 101}, {99, 101, 101}}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << c.count << " charts, bottom " << c.bottom);
		BMessage archive = HolderArchive(BRect(0, 0, 376, c.bottom), c.count);
		ChartViewHolder built(&archive);
		std::vector<BRect> frames = Frames(built);
		ASSERT_EQ(frames.size(), size_t(c.count));
		for (const Row& row : c.rows)
			EXPECT_EQ(frames[size_t(row.index)], BRect(0, row.top, 376, row.bottom)) << row.index;
		// The frames the layout asks for, not only what the charts made of them (a chart
		// turns a negative height into 0 by itself).
		for (int32 i = 0; i < c.count; i++) {
			BRect planned = ChartViewHolder::ChartFrame(i, c.count, BRect(0, 0, 376, c.bottom));
			EXPECT_GE(planned.Height(), 0) << i;
			EXPECT_LE(planned.bottom, c.bottom) << i;
			EXPECT_EQ(planned, frames[size_t(i)]) << i;
		}
	}

	// A new holder: three default charts, laid out at once, each owned by the holder.
	ChartViewHolder fresh(BRect(0, 0, 376, 159));
	EXPECT_EQ(Frames(fresh), (std::vector<BRect>{BRect(0, 0, 376, 52), BRect(0, 53, 376, 105),
		BRect(0, 106, 376, 159)}));
	for (int32 i = 0; i < 3; i++) {
		EXPECT_EQ(fresh.ChartAt(i)->Owner(), &fresh);
		EXPECT_EQ(fresh.ChartAt(i)->Parent(), &fresh);
	}
	EXPECT_STREQ(fresh.Name(), "Charts");
	EXPECT_EQ(fresh.ResizingMode(), uint32(B_FOLLOW_ALL));
}

TEST_F(ChartViewHolderTest, ALayoutFollowsResizingButAnUnchangedSizeIsLeftAlone)
{
	Show(new ChartViewHolder(BRect(0, 0, 376, 159)));
	ASSERT_TRUE(window->Lock());
	// A chart moved by hand shows whether a layout ran.
	holder->ChartAt(0)->MoveTo(0, 7);
	holder->ResizeTo(376, 159);
	EXPECT_EQ(holder->ChartAt(0)->Frame(), BRect(0, 7, 376, 59));
	holder->ResizeTo(200, 99);
	EXPECT_EQ(Frames(*holder), (std::vector<BRect>{BRect(0, 0, 200, 32), BRect(0, 33, 200, 65),
		BRect(0, 66, 200, 99)}));
	// The window grows by (100, 40); the holder follows it and lays out again.
	window->ResizeTo(476, 199);
	EXPECT_EQ(holder->Bounds(), BRect(0, 0, 300, 139));
	EXPECT_EQ(holder->ChartAt(2)->Frame(), BRect(0, 94, 300, 139));
	window->Unlock();
}

TEST_F(ChartViewHolderTest, RemovingChartsLaysOutTheRestAndAnEmptyHolderOffersANewChart)
{
	Show(new ChartViewHolder(BRect(0, 0, 376, 159)));
	// Called from this thread, not the window's: the holder locks the window itself.
	std::unique_ptr<ChartView> middle(holder->ChartAt(1));
	holder->RemoveChartView(middle.get());
	EXPECT_EQ(middle->Owner(), nullptr);
	EXPECT_EQ(middle->Parent(), nullptr);
	EXPECT_EQ(Frames(*holder), (std::vector<BRect>{BRect(0, 0, 376, 79), BRect(0, 80, 376, 159)}));
	holder->RemoveChartView(middle.get());   // no longer held: ignored
	EXPECT_EQ(holder->CountCharts(), 2);

	std::unique_ptr<ChartView> first(holder->ChartAt(0));
	std::unique_ptr<ChartView> last(holder->ChartAt(1));
	holder->RemoveChartView(first.get());
	EXPECT_EQ(holder->ChartAt(0)->Frame(), BRect(0, 0, 376, 159));
	holder->RemoveChartView(last.get());
	EXPECT_EQ(holder->CountCharts(), 0);
	Settle(window);
	// Where the charts were, the empty holder shows the panel, not their last pixels.
	EXPECT_EQ(At(id, 100, 140), ui_color(B_PANEL_BACKGROUND_COLOR));

	// A click opens the menu where it was made; Escape leaves the holder empty.
	const char escape[] = {char(B_ESCAPE), 0};
	fDisplay->InjectMouseDown(id, BPoint(100, 80), B_SECONDARY_MOUSE_BUTTON);
	fDisplay->InjectMouseUp(id, BPoint(100, 80));
	kit::DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kit::kNoDisplayWindow);
	EXPECT_EQ(fDisplay->Frame(menu).LeftTop(), BPoint(150, 130));
	// Open, the menu holds up nothing else: the window serves others, such as Kez's quit,
	// which locks it to archive it (a logout while the menu is open must not hang).
	ASSERT_EQ(window->LockWithTimeout(1000000), B_OK) << "the menu holds the window";
	window->Unlock();
	fDisplay->InjectKey(menu, escape);
	ASSERT_EQ(WaitForMenus(0), kit::kNoDisplayWindow);
	Settle(window);
	EXPECT_EQ(holder->CountCharts(), 0);

	// Choosing "Add new chart" makes one default chart that fills the holder.
	fDisplay->InjectMouseDown(id, BPoint(100, 80), B_SECONDARY_MOUSE_BUTTON);
	fDisplay->InjectMouseUp(id, BPoint(100, 80));
	menu = WaitForMenus(1);
	ASSERT_NE(menu, kit::kNoDisplayWindow);
	BRect item = fDisplay->Frame(menu).OffsetToCopy(0, 0);
	Click(menu, BPoint(std::floor(item.right / 2), std::floor(item.bottom / 2)));
	ASSERT_EQ(WaitForMenus(0), kit::kNoDisplayWindow);
	// The choice arrives as a message, once the menu has closed.
	EXPECT_TRUE(kit::test::WaitUntil([&] {
		if (!window->Lock())
			return false;
		const bool added = holder->CountCharts() > 0;
		window->Unlock();
		return added;
	}));
	Settle(window);
	ASSERT_TRUE(window->Lock());
	ASSERT_EQ(holder->CountCharts(), 1);
	EXPECT_EQ(holder->ChartAt(0)->Frame(), BRect(0, 0, 376, 159));
	EXPECT_EQ(holder->ChartAt(0)->Owner(), holder);
	EXPECT_STREQ(holder->ChartAt(0)->Title(), ChartView::kDefaultTitle);
	window->Unlock();
}

TEST_F(ChartViewHolderTest, ArchiveRestoresTheChartsInOrder)
{
	ChartViewHolder original(BRect(0, 0, 300, 200));
	original.AddChartView(new ChartView());
	original.Rerender();
	const char* titles[] = {"CPU", "Memory", "Threads", "Teams"};
	for (int32 i = 0; i < 4; i++)
		original.ChartAt(i)->SetTitle(titles[i], 0);
	original.ChartAt(2)->SetPageSize(0.5f);

	BMessage archive;
	archive.AddMessage("Chart", &archive);   // a stale entry is replaced, not added to
	ASSERT_EQ(original.Archive(&archive), B_OK);
	EXPECT_EQ(archive.CountNames(B_ANY_TYPE), 2);
	BRect rect;
	EXPECT_EQ(archive.FindRect("Rect", &rect), B_OK);
	EXPECT_EQ(rect, BRect(0, 0, 300, 200));
	type_code type = 0;
	int32 count = 0;
	ASSERT_EQ(archive.GetInfo("Chart", &type, &count), B_OK);
	EXPECT_EQ(count, 4);

	TempDir folder;
	ScopedEnv config("XDG_CONFIG_HOME", folder.Path().c_str());
	{
		Preferences prefs("application/x-vnd.ovu-Kez", false);
		ASSERT_EQ(prefs.SetMessage("ChartViewHolder", &archive), B_OK);
		ASSERT_EQ(prefs.Sync(), B_OK);
	}
	Preferences prefs("application/x-vnd.ovu-Kez", false);
	BMessage stored;
	ASSERT_EQ(prefs.FindMessage("ChartViewHolder", &stored), B_OK);

	for (BMessage* from : {&archive, &stored}) {
		SCOPED_TRACE(from == &archive ? "in memory" : "through the settings file");
		ChartViewHolder restored(from);
		EXPECT_EQ(restored.Bounds(), BRect(0, 0, 300, 200));
		EXPECT_EQ(Titles(restored), (std::vector<std::string>{"CPU", "Memory", "Threads", "Teams"}));
		EXPECT_EQ(Frames(restored), Frames(original));
		for (int32 i = 0; i < restored.CountCharts(); i++) {
			EXPECT_EQ(Settings(*restored.ChartAt(i)), Settings(*original.ChartAt(i))) << i;
			EXPECT_EQ(restored.ChartAt(i)->Owner(), &restored);
		}
	}
}

TEST_F(ChartViewHolderTest, ArchivesLackingEntriesOrHoldingTooManyChartsGiveASoundHolder)
{
	BMessage empty;
	ChartViewHolder defaults(&empty);
	EXPECT_EQ(defaults.Bounds(), BRect(0, 0, 100, 100));
	EXPECT_EQ(defaults.CountCharts(), 0);
	// A size no window of Kez has is cut to the largest restored side; nonsense is 0.
	for (auto [rect, bounds] : {std::pair{BRect(0, 0, 16000, 9000), BRect(0, 0, 4096, 4096)},
			 std::pair{BRect(0, 0, NAN, -5), BRect(0, 0, 0, 0)}}) {
		BMessage sized;
		sized.AddRect("Rect", rect);
		EXPECT_EQ(ChartViewHolder(&sized).Bounds(), bounds);
	}

	// Whatever a "Chart" item holds, it becomes a chart in its place.
	BMessage odd;
	odd.AddRect("Rect", BRect(0, 0, 99, 49));
	BMessage huge;
	huge.AddRect("_frame", BRect(0, 0, 16000, 1000));
	odd.AddMessage("Chart", &huge);
	odd.AddMessage("Chart", &empty);
	ChartViewHolder restored(&odd);
	EXPECT_EQ(Frames(restored), (std::vector<BRect>{BRect(0, 0, 99, 24), BRect(0, 25, 99, 49)}));

	BMessage many = HolderArchive(BRect(0, 0, 99, 99), ChartViewHolder::kMaxLoadedCharts + 5);
	ChartViewHolder capped(&many);
	ASSERT_EQ(capped.CountCharts(), ChartViewHolder::kMaxLoadedCharts);
	EXPECT_STREQ(capped.ChartAt(ChartViewHolder::kMaxLoadedCharts - 1)->Title(),
		std::to_string(ChartViewHolder::kMaxLoadedCharts - 1).c_str());
	// Loading more appends to what is there, within the same bound.
	capped.LoadPrefsFrom(&many);
	EXPECT_EQ(capped.CountCharts(), ChartViewHolder::kMaxLoadedCharts);
	BMessage two = HolderArchive(BRect(), 2);
	restored.LoadPrefsFrom(&two);
	EXPECT_EQ(Titles(restored).back(), "1");
	EXPECT_EQ(Frames(restored).back(), BRect(0, 39, 99, 49));
}

// Charts added by hand ("Add new chart" again and again) stop where loading stops: whatever a
// holder saves comes back whole at the next start.
TEST_F(ChartViewHolderTest, AHolderNeverHoldsMoreChartsThanItsArchiveGivesBack)
{
	ChartViewHolder added(BRect(0, 0, 99, 99));
	for (int32 i = 0; i < 140; i++)
		added.AddChartView(new ChartView());
	BMessage archive;
	ASSERT_EQ(added.Archive(&archive), B_OK);
	ChartViewHolder restored(&archive);
	EXPECT_EQ(restored.CountCharts(), added.CountCharts());
}

TEST_F(ChartViewHolderTest, SyncOthersReachesEveryOtherChartOnly)
{
	auto* built = new ChartViewHolder(BRect(0, 0, 376, 159));
	while (built->CountCharts() > 0) {
		ChartView* chart = built->ChartAt(0);
		built->RemoveChartView(chart);
		delete chart;
	}
	RecordingChart* charts[3];
	for (RecordingChart*& chart : charts) {
		chart = new RecordingChart();
		built->AddChartView(chart);
	}
	built->Rerender();
	Show(built);

	BMessage inner(MSG_SET_VALUE_POS);
	inner.AddPoint("Coord", BPoint(3, 4));
	struct Case {
		bool sender;
		bool message;
	};
	for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
		BMessage sync(MSG_SYNC_OTHERS);
		if (c.sender)
			sync.AddPointer("CView", charts[1]);
		if (c.message)
			sync.AddMessage("Msg", &inner);
		window->PostMessage(&sync, holder);
	}
	Settle(window);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(charts[0]->received, std::vector<uint32>{MSG_SET_VALUE_POS});
	EXPECT_EQ(charts[1]->received, std::vector<uint32>{});
	EXPECT_EQ(charts[2]->received, std::vector<uint32>{MSG_SET_VALUE_POS});
	window->Unlock();
}

TEST_F(ChartViewHolderTest, PauseReachesEveryChartAndTheHolderDeletesItsCharts)
{
	std::atomic<int> deleted = 0;
	{
		ChartViewHolder holding(BRect(0, 0, 99, 99));
		for (int32 i = 0; i < 2; i++)
			holding.AddChartView(new RecordingChart(&deleted));
		holding.Pause(true);
		for (int32 i = 0; i < holding.CountCharts(); i++)
			EXPECT_TRUE(holding.ChartAt(i)->IsPaused()) << i;
		holding.Pause(false);
		for (int32 i = 0; i < holding.CountCharts(); i++)
			EXPECT_FALSE(holding.ChartAt(i)->IsPaused()) << i;
	}
	EXPECT_EQ(deleted, 2);

	// Also when the holder is deleted while it is in a window.
	auto* shown = new ChartViewHolder(BRect(0, 0, 99, 99));
	shown->AddChartView(new RecordingChart(&deleted));
	Show(shown);
	ASSERT_TRUE(window->Lock());
	delete holder;
	window->Unlock();
	EXPECT_EQ(deleted, 3);
}

class ChartViewHolderSubscriptionTest : public test::FakeKezTest {
protected:
	// The messengers of the holder's charts in `window`.
	static std::set<BMessenger> ChartsOf(ChartViewHolder* holder, BWindow* window)
	{
		std::set<BMessenger> messengers;
		for (int32 i = 0; i < holder->CountCharts(); i++)
			messengers.insert(BMessenger(holder->ChartAt(i), window));
		return messengers;
	}

	bool WaitForSubscribers(const std::set<BMessenger>& expected)
	{
		return kit::test::WaitUntil([&] { return kez->Subscribers() == expected; });
	}

};

TEST_F(ChartViewHolderSubscriptionTest, ChartsSubscribeAndUnsubscribeWithTheHolder)
{
	std::thread script([&] {
		auto* holder = new ChartViewHolder(BRect(0, 0, 199, 99));
		auto* window = new BWindow(BRect(0, 0, 199, 99), "holder", B_TITLED_WINDOW, 0);
		window->AddChild(holder);   // owned by the window
		window->Show();
		ASSERT_TRUE(window->Lock());
		const std::set<BMessenger> charts = ChartsOf(holder, window);
		window->Unlock();
		EXPECT_EQ(charts.size(), 3u);
		EXPECT_TRUE(WaitForSubscribers(charts));

		// Taken out of the window (another page of the main window shown), then back.
		ASSERT_TRUE(window->Lock());
		window->RemoveChild(holder);
		window->Unlock();
		EXPECT_TRUE(WaitForSubscribers({}));
		ASSERT_TRUE(window->Lock());
		window->AddChild(holder);
		window->Unlock();
		EXPECT_TRUE(WaitForSubscribers(charts));

		// A chart taken from the holder leaves the sampler; the rest stay.
		ASSERT_TRUE(window->Lock());
		std::unique_ptr<ChartView> removed(holder->ChartAt(1));
		std::set<BMessenger> rest = charts;
		rest.erase(BMessenger(removed.get(), window));
		holder->RemoveChartView(removed.get());
		window->Unlock();
		EXPECT_TRUE(WaitForSubscribers(rest));
		removed.reset();

		// The window goes with its holder: nobody is left.
		ASSERT_TRUE(window->Lock());
		window->Quit();
		EXPECT_TRUE(WaitForSubscribers({}));
		be_app_messenger.SendMessage(B_QUIT_REQUESTED);
	});
	kez->Run();
	script.join();
}

}  // namespace
