// The chart's pop-up menu and its commands on the headless display: the menu's shape in Kez's
// holder and as a replicant, the "Distribute" items coming and going with the clicks, adding,
// deleting (a thousand times, leaving the subscribers as they were), pausing, removing
// sources, synchronising the strip charts (pixels worked out by hand), handing positions to
// the other charts, keeping the settings window's archive, and the About request.
#include "charts/ChartView.h"

#include "tests/charts/ChartWindowFixture.h"

// Inside the fixture's namespace rather than using it, so that its names stay out of the
// files built with this one.
namespace charts_test {
namespace {

class ChartCommandsTest : public ChartWindowTest {};
// The commands that need Kez: subscriptions and the About request.
class ChartCommandsKezTest : public ChartWindowTest {};

TEST_F(ChartCommandsTest, TheMenuOfAChartInTheHolder)
{
	ShowHolder(2);
	ChartView* first = holder->ChartAt(0);
	ASSERT_TRUE(window->Lock());
	BMessage memory = Source(VPT_USED_MEMORY, VPF_EXP_AVERAGE);
	first->AddValueProvider(&memory, -1);
	window->Unlock();
	EXPECT_EQ(MenuOf(first), (std::vector<std::string>{"Preferences... 3F6212AA", "-",
		"Add new chart 3F6212A9", "Delete this chart 3F6212A8", "-",
		"Synchronize others 3F6212B2", "Pause 3F6212A7", "Sources... >"}));

	ASSERT_TRUE(window->Lock());
	BPopUpMenu* menu = first->PopUpMenu();
	EXPECT_STREQ(menu->Name(), "");
	EXPECT_FALSE(menu->IsRadioMode());
	EXPECT_FALSE(menu->IsLabelFromMarked());
	BMenu* sources = menu->FindItem("Sources...")->Submenu();
	EXPECT_EQ(Describe(sources), (std::vector<std::string>{"Allocated semaphores >",
		"Used memory (exp. averaged) >"}));
	for (int32 i = 0; i < sources->CountItems(); i++)
		EXPECT_EQ(Describe(sources->SubmenuAt(i)), std::vector<std::string>{"Remove 3F6212E8"});
	// Every item, also in the submenus and those added later, talks to the chart.
	const BMessenger chartMessenger(first, window);
	std::function<void(BMenu*)> targets = [&](BMenu* of) {
		for (int32 i = 0; i < of->CountItems(); i++) {
			BMenuItem* item = of->ItemAt(i);
			if (item->Message() != nullptr) {
				EXPECT_EQ(item->Messenger(), chartMessenger) << item->Label();
			}
			if (item->Submenu() != nullptr)
				targets(item->Submenu());
		}
	};
	targets(menu);
	window->Unlock();
}

TEST_F(ChartCommandsTest, SetTargetForItemsRecursiveReachesEveryDepth)
{
	SetTargetForItemsRecursive(nullptr, fLog);   // nothing, and no crash
	BMenu top("top");
	top.AddItem(new BMenuItem("a", new BMessage('a___')));
	auto* middle = new BMenu("middle");
	auto* deep = new BMenu("deep");
	deep->AddItem(new BMenuItem("c", new BMessage('c___')));
	middle->AddItem(new BMenuItem("b", new BMessage('b___')));
	middle->AddItem(deep);
	top.AddItem(middle);
	SetTargetForItemsRecursive(&top, fLog);
	for (const char* label : {"a", "b", "c"})
		EXPECT_EQ(top.FindItem(label)->Messenger(), BMessenger(fLog)) << label;
	top.FindItem("c")->Invoke();
	ASSERT_TRUE(fLog->WaitFor(1));
	EXPECT_EQ(fLog->Messages()[0].what, uint32('c___'));
}

TEST_F(ChartCommandsTest, TheDistributeItemsFollowWhereTheClickLands)
{
	ShowHolder(1, 60);
	ChartView* only = holder->ChartAt(0);
	Feed(only, 3);   // a value text: "3 sems"
	ASSERT_TRUE(window->Lock());
	// The value on the line below the title, both on the left.
	BMessage place;
	place.AddPoint("TitleCoord", BPoint(1, 16));
	place.AddPoint("ValueCoord", BPoint(1, 45));
	only->LoadPrefsFrom(&place);
	only->Draw();
	const BRect value = only->ValueRect();
	const BRect title = only->TitleRect();
	window->Unlock();
	ASSERT_TRUE(value.IsValid() && title.IsValid());
	ASSERT_FALSE(value.Intersects(title));
	const BPoint onValue(value.left + 2, std::floor((value.top + value.bottom) / 2));
	const BPoint onTitle(title.left + 2, std::floor((title.top + title.bottom) / 2));
	const BPoint elsewhere(280, 55);
	const std::vector<std::string> base = {"Preferences... 3F6212AA", "-",
		"Add new chart 3F6212A9", "Delete this chart 3F6212A8", "-",
		"Synchronize others 3F6212B2", "Pause 3F6212A7", "Sources... >"};
	auto with = [&](std::vector<std::string> tail) {
		std::vector<std::string> lines = base;
		lines.insert(lines.end(), tail.begin(), tail.end());
		return lines;
	};
	struct Step {
		const char* name;
		BPoint where;
		uint32 buttons;
		std::vector<std::string> menu;
	} steps[] = {
		{"on the value", onValue, B_SECONDARY_MOUSE_BUTTON,
			with({"-", "Distribute position 3F6212AE"})},
		{"on the value again", onValue, B_TERTIARY_MOUSE_BUTTON,
			with({"-", "Distribute position 3F6212AE"})},
		{"on the title", onTitle, B_SECONDARY_MOUSE_BUTTON,
			with({"-", "Distribute pos. 3F6212AF"})},
		{"elsewhere", elsewhere, B_TERTIARY_MOUSE_BUTTON, base},
	};
	for (const Step& step : steps) {
		SCOPED_TRACE(step.name);
		kit::DisplayWindowId menu = OpenMenu(step.where, step.buttons);
		ASSERT_NE(menu, kit::kNoDisplayWindow);
		// At the pointer, on the screen.
		EXPECT_EQ(fDisplay->Frame(menu).LeftTop(), step.where + BPoint(50, 50));
		EXPECT_EQ(MenuOf(only), step.menu);
		// An item added now talks to the chart too.
		ASSERT_TRUE(window->Lock());
		BMenuItem* last = only->PopUpMenu()->ItemAt(only->PopUpMenu()->CountItems() - 1);
		if (last->Submenu() == nullptr) {
			EXPECT_EQ(last->Messenger(), BMessenger(only, window)) << last->Label();
		}
		window->Unlock();
		CloseMenu(menu);
	}

	// The primary button opens nothing.
	fDisplay->InjectMouseDown(id, elsewhere, B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseUp(id, elsewhere);
	Settle(window);
	snooze(50000);
	EXPECT_TRUE(MenuWindows().empty());
}

TEST_F(ChartCommandsTest, AddAndDeleteThroughTheMenu)
{
	ShowHolder(3);
	ChartView* second = holder->ChartAt(1);
	kit::DisplayWindowId menu = OpenMenu(BPoint(150, 45));
	ASSERT_NE(menu, kit::kNoDisplayWindow);
	Choose(second, menu, "Add new chart");
	ASSERT_TRUE(Until([&] { return holder->CountCharts() == 4; }));
	ASSERT_TRUE(window->Lock());
	ChartView* added = holder->ChartAt(3);
	EXPECT_STREQ(added->Title(), ChartView::kDefaultTitle);
	EXPECT_EQ(added->Owner(), holder);
	// Four charts over rows 0..89: 23 rows each, the last one what is left.
	EXPECT_EQ(holder->ChartAt(0)->Frame(), BRect(0, 0, 299, 22));
	EXPECT_EQ(added->Frame(), BRect(0, 69, 299, 89));
	window->Unlock();

	menu = OpenMenu(BPoint(150, 30));
	ASSERT_NE(menu, kit::kNoDisplayWindow);
	Choose(second, menu, "Delete this chart");
	ASSERT_TRUE(Until([&] { return holder->CountCharts() == 3; }));
	ASSERT_TRUE(window->Lock());
	EXPECT_NE(holder->ChartAt(1), second);
	EXPECT_EQ(holder->ChartAt(2), added);
	EXPECT_EQ(holder->ChartAt(2)->Frame(), BRect(0, 60, 299, 89));
	window->Unlock();
}

TEST_F(ChartCommandsTest, PauseFollowsItsItemAndOnlyItsItem)
{
	ShowHolder(1);
	ChartView* only = holder->ChartAt(0);
	kit::DisplayWindowId menu = OpenMenu(BPoint(150, 15));
	ASSERT_NE(menu, kit::kNoDisplayWindow);
	Choose(only, menu, "Pause");
	ASSERT_TRUE(Until([&] { return only->IsPaused(); }));
	ASSERT_TRUE(window->Lock());
	EXPECT_TRUE(only->PopUpMenu()->FindItem("Pause")->IsMarked());
	void* foreign = only->PopUpMenu()->FindItem("Sources...");
	window->Unlock();

	// Without the item, or naming another, the message changes nothing.
	BMessage bare(MSG_PAUSE);
	Deliver(only, bare);
	BMessage other(MSG_PAUSE);
	other.AddPointer("source", foreign);
	Deliver(only, other);
	ASSERT_TRUE(window->Lock());
	EXPECT_TRUE(only->IsPaused());
	window->Unlock();

	menu = OpenMenu(BPoint(150, 15));
	ASSERT_NE(menu, kit::kNoDisplayWindow);
	Choose(only, menu, "Pause");
	ASSERT_TRUE(Until([&] { return !only->IsPaused(); }));
	ASSERT_TRUE(window->Lock());
	EXPECT_FALSE(only->PopUpMenu()->FindItem("Pause")->IsMarked());
	window->Unlock();
}

TEST_F(ChartCommandsTest, SourcesKeepTheirSubmenusInStep)
{
	ShowHolder(1);
	ChartView* only = holder->ChartAt(0);
	auto names = [&] {
		std::vector<std::string> lines;
		if (!window->Lock())
			return lines;
		lines = Describe(only->PopUpMenu()->FindItem("Sources...")->Submenu());
		EXPECT_EQ(int32(lines.size()), only->CountSources());
		window->Unlock();
		return lines;
	};
	// Called from this thread, as the settings pages do: the chart locks its window.
	BMessage memory = Source(VPT_USED_MEMORY);
	BMessage ports = Source(VPT_ALLOCATED_PORTS);
	BMessage teams = Source(VPT_ALLOCATED_TEAMS);
	only->AddValueProvider(&memory, 7);     // past the end: appended
	only->AddValueProvider(&ports, -1);     // appended
	only->AddValueProvider(&teams, 1);
	EXPECT_EQ(names(), (std::vector<std::string>{"Allocated semaphores >", "Allocated teams >",
		"Used memory >", "Allocated ports >"}));

	// "Remove" of the third source's submenu.
	ASSERT_TRUE(window->Lock());
	BMenuItem* remove = only->PopUpMenu()->FindItem("Sources...")->Submenu()->SubmenuAt(2)->ItemAt(0);
	remove->Invoke();
	window->Unlock();
	Settle(window);
	EXPECT_EQ(names(), (std::vector<std::string>{"Allocated semaphores >", "Allocated teams >",
		"Allocated ports >"}));
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(only->SourceAt(2)->Target(), VPT_ALLOCATED_PORTS);
	window->Unlock();

	only->RemoveValueProvider(0);
	EXPECT_EQ(names(), (std::vector<std::string>{"Allocated teams >", "Allocated ports >"}));
	only->RemoveValueProvider(5);   // none there: nothing
	EXPECT_EQ(names().size(), 2u);
	only->RemoveValueProvider(-1);
	EXPECT_TRUE(names().empty());
}

TEST_F(ChartCommandsTest, SynchronizeOthersHandsTheColumnToTheOtherStripCharts)
{
	ShowHolder(3);
	ChartView* charts[3] = {holder->ChartAt(0), holder->ChartAt(1), holder->ChartAt(2)};
	for (int32 i = 0; i < 31; i++)
		Feed(charts[1], 2);
	for (int32 i = 0; i < 6; i++)
		Feed(charts[2], 2);
	BMessage sync(MSG_SYNC_SCROLL);
	Deliver(charts[1], sync);
	Settle(window);   // the holder's relay, then the charts' handling
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(charts[1]->CurrentX(), 30);
	EXPECT_EQ(charts[0]->CurrentX(), 30);
	EXPECT_EQ(charts[2]->CurrentX(), 30);
	window->Unlock();

	// A gauge has no column to give: a beep, and nobody moves.
	ASSERT_TRUE(window->Lock());
	charts[0]->SetMode(ChartView::MODE_GAUGE);
	window->Unlock();
	Feed(charts[1], 2);
	int32 beeps = fDisplay->BeepCount();
	Deliver(charts[0], sync);
	Settle(window);
	EXPECT_EQ(fDisplay->BeepCount(), beeps + 1);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(charts[1]->CurrentX(), 31);
	EXPECT_EQ(charts[2]->CurrentX(), 30);
	window->Unlock();
}

TEST_F(ChartCommandsTest, AChartAheadShiftsItsNewestColumnsLeft)
{
	// A chart of 200 columns drawn up to column 100, column c rising c % 20 pixels.
	ShowStrip(199);
	for (int32 c = 0; c <= 100; c++)
		Feed(chart, c % 20);
	ASSERT_TRUE(window->Lock());
	ASSERT_EQ(chart->CurrentX(), 100);
	ASSERT_EQ(Column(chart, 100), 1);   // 100 % 20 = 0: the one pixel of a zero
	window->Unlock();

	BMessage pos(MSG_SET_SCROLL_POS);
	pos.AddFloat("Pos", 40);
	Deliver(chart, pos);
	ASSERT_TRUE(window->Lock());
	// Columns 60..100 now at 0..40: column x rises (x + 60) % 20 = x % 20.
	for (int32 x = 0; x <= 40; x++)
		EXPECT_EQ(Column(chart, x), x % 20 + 1) << x;
	for (int32 x = 41; x <= 199; x++)
		EXPECT_EQ(Column(chart, x), 0) << x;
	EXPECT_EQ(chart->CurrentX(), 40);
	EXPECT_EQ(chart->LastPoint(0).x, 39);
	window->Unlock();
	Settle(window);
	// On the screen too: column 19 rises 19 pixels above row 29, column 41 is black.
	EXPECT_TRUE(SameRgb(At(id, 19, 10), kFirst));
	EXPECT_TRUE(SameRgb(At(id, 19, 9), kBlack));
	EXPECT_TRUE(SameRgb(At(id, 41, 29), kBlack));

	// Drawing goes on right after the kept columns.
	Feed(chart, 5);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(Column(chart, 41), 6);
	EXPECT_EQ(Column(chart, 42), 0);
	window->Unlock();
}

TEST_F(ChartCommandsTest, AChartBehindStretchesItsHistory)
{
	ShowStrip(199);
	// Columns 0..49 rise 10 pixels, 50..100 rise 20.
	for (int32 c = 0; c <= 100; c++)
		Feed(chart, c < 50 ? 10 : 20);
	BMessage pos(MSG_SET_SCROLL_POS);
	pos.AddFloat("Pos", 150);
	Deliver(chart, pos);
	ASSERT_TRUE(window->Lock());
	// 50 columns become 75 and 51 become 76: the step lies at 74 or 75.
	for (int32 x = 0; x <= 73; x++)
		EXPECT_EQ(Column(chart, x), 11) << x;
	for (int32 x = 76; x <= 150; x++)
		EXPECT_EQ(Column(chart, x), 21) << x;
	for (int32 x = 151; x <= 199; x++)
		EXPECT_EQ(Column(chart, x), 0) << x;
	EXPECT_EQ(chart->CurrentX(), 150);
	EXPECT_EQ(chart->LastPoint(0).x, 149);
	window->Unlock();
}

TEST_F(ChartCommandsTest, ScrollPositionsThatChangeNothing)
{
	ShowStrip(99);
	for (int32 c = 0; c <= 20; c++)
		Feed(chart, c % 7);
	auto image = [&] {
		const BBitmap* bitmap = chart->Image();
		return std::string(static_cast<const char*>(bitmap->Bits()), size_t(bitmap->BitsLength()));
	};
	ASSERT_TRUE(window->Lock());
	const std::string before = image();
	window->Unlock();
	struct Case {
		const char* name;
		bool hasPos;
		float pos;
	};
	for (Case c : {Case{"the same column", true, 20}, Case{"no Pos", false, 0},
			 Case{"not a number", true, NAN}, Case{"infinite", true, INFINITY}}) {
		SCOPED_TRACE(c.name);
		BMessage pos(MSG_SET_SCROLL_POS);
		if (c.hasPos)
			pos.AddFloat("Pos", c.pos);
		Deliver(chart, pos);
		ASSERT_TRUE(window->Lock());
		EXPECT_EQ(chart->CurrentX(), 20);
		EXPECT_TRUE(image() == before);
		window->Unlock();
	}
	auto scrollTo = [&](float at) {
		BMessage pos(MSG_SET_SCROLL_POS);
		pos.AddFloat("Pos", at);
		Deliver(chart, pos);
		float x = -1;
		if (window->Lock()) {
			x = chart->CurrentX();
			window->Unlock();
		}
		return x;
	};
	// Past the image: its last column. A gauge ignores it.
	EXPECT_EQ(scrollTo(1e9f), 99);
	ASSERT_TRUE(window->Lock());
	chart->SetMode(ChartView::MODE_GAUGE);
	window->Unlock();
	EXPECT_EQ(scrollTo(5), 99);
}

TEST_F(ChartCommandsTest, PositionsGoToTheOtherChartsClampedAndAlsoWhenHidden)
{
	ShowHolder(3);
	ChartView* charts[3] = {holder->ChartAt(0), holder->ChartAt(1), holder->ChartAt(2)};
	ASSERT_TRUE(window->Lock());
	charts[1]->SetTitle("CPU", 0);
	charts[2]->SetShowTitle(false);
	charts[2]->SetTitle("Memory and swap in use", 0);
	BMessage place;
	place.AddPoint("TitleCoord", BPoint(200, 20));
	place.AddPoint("ValueCoord", BPoint(100, 22));
	charts[0]->LoadPrefsFrom(&place);
	window->Unlock();

	BMessage title(MSG_DISTRIBUTE_TITLE_POS);
	Deliver(charts[0], title);
	Settle(window);
	BMessage value(MSG_DISTRIBUTE_VALUE_POS);
	Deliver(charts[0], value);
	Settle(window);
	ASSERT_TRUE(window->Lock());
	EXPECT_EQ(charts[1]->TitlePos(), BPoint(200, 20));
	EXPECT_EQ(charts[1]->ValuePos(), BPoint(100, 22));
	// The hidden long title does not fit from x = 200 on: it stops at right - width - 1.
	const float width = charts[2]->TitleFont().StringWidth(charts[2]->Title());
	ASSERT_GT(200 + width, 298);
	EXPECT_EQ(charts[2]->TitlePos(), BPoint(299 - width - 1, 20));
	window->Unlock();

	// Clamped into the chart, whatever the sender says; nonsense is ignored.
	font_height height;
	ASSERT_TRUE(window->Lock());
	charts[1]->ValueFont().GetHeight(&height);
	const float valueWidth = charts[1]->ValueFont().StringWidth(charts[1]->ValueText());
	window->Unlock();
	struct Case {
		BPoint coord;
		BPoint expected;
	};
	for (Case c : {Case{BPoint(-50, -50), BPoint(1, height.ascent + 1)},
			 Case{BPoint(1000, 1000), BPoint(299 - valueWidth - 1, 29 - height.descent - 1)},
			 Case{BPoint(NAN, 10), BPoint(299 - valueWidth - 1, 29 - height.descent - 1)}}) {
		BMessage set(MSG_SET_VALUE_POS);
		set.AddPoint("Coord", c.coord);
		Deliver(charts[1], set);
		ASSERT_TRUE(window->Lock());
		EXPECT_EQ(charts[1]->ValuePos(), c.expected) << c.coord.x << ", " << c.coord.y;
		window->Unlock();
	}
}

TEST_F(ChartCommandsTest, TheSettingsWindowsArchiveIsKeptOnlyFromItsOwnSlot)
{
	ShowHolder(1);
	ChartView* only = holder->ChartAt(0);
	BMessage archive('arch');
	archive.AddString("what", "the window's");
	struct Case {
		const char* name;
		bool ownSlot;
		bool hasArchive;
		bool kept;
	};
	int dummy = 0;
	for (Case c : {Case{"another slot", false, true, false}, Case{"no archive", true, false, false},
			 Case{"its own slot", true, true, true}}) {
		SCOPED_TRACE(c.name);
		BMessage store(MSG_STORE_ARCHIVE);
		store.AddPointer("Container", c.ownSlot ? static_cast<const void*>(only->PrefsWindowSlot())
			: static_cast<const void*>(&dummy));
		if (c.hasArchive)
			store.AddMessage("Archive", &archive);
		Deliver(only, store);
		ASSERT_TRUE(window->Lock());
		EXPECT_EQ(only->PrefsWindowArchive().what, c.kept ? uint32('arch') : uint32(0));
		window->Unlock();
	}
	// It travels with the chart's settings.
	ASSERT_TRUE(window->Lock());
	BMessage settings;
	only->SaveGeneralPrefsTo(&settings);
	window->Unlock();
	BMessage stored;
	ASSERT_EQ(settings.FindMessage("PrefsWindowArchive", &stored), B_OK);
	EXPECT_STREQ(stored.GetString("what", ""), "the window's");
}

TEST_F(ChartCommandsKezTest, AddingAndDeletingAThousandTimesLeavesTheSubscribers)
{
	RunWithKez([&] {
		ShowHolder(3);
		const std::set<BMessenger> before = Charts();
		ASSERT_TRUE(WaitUntil([&] { return kez->Subscribers() == before; }));
		for (int32 i = 0; i < 1000; i++) {
			ASSERT_TRUE(window->Lock());
			ChartView* first = holder->ChartAt(0);
			window->Unlock();
			Deliver(first, BMessage(MSG_ADD_CHART));
			ASSERT_TRUE(window->Lock());
			ASSERT_EQ(holder->CountCharts(), 4) << i;
			ChartView* added = holder->ChartAt(3);
			window->Unlock();
			Deliver(added, BMessage(MSG_DELETE_CHART));
		}
		Settle(window);
		EXPECT_EQ(Charts(), before);
		BMessage reply;
		be_app_messenger.SendMessage('stl_', &reply);
		EXPECT_EQ(kez->Subscribers(), before);
		// Every chart added subscribed and unsubscribed once.
		size_t adds = 0;
		for (const test::FakeKez::Request& request : kez->Requests())
			adds += request.what == MSG_ADD_MESSENGER;
		EXPECT_GE(adds, 1003u);
	});
}

TEST_F(ChartCommandsKezTest, AboutReachesKezFromTheHolderAndFromAReplicant)
{
	RunWithKez([&] {
		ShowHolder(1);
		Deliver(holder->ChartAt(0), BMessage(B_ABOUT_REQUESTED));
		EXPECT_TRUE(WaitUntil([&] { return kez->aboutRequests == 1; }));

		// A replicant in another window asks the running Kez through the roster.
		ChartView model;
		BMessage archive;
		ASSERT_EQ(model.Archive(&archive), B_OK);
		auto* replicant = static_cast<ChartView*>(ChartView::Instantiate(&archive));
		auto* host = new BWindow(BRect(400, 50, 500, 80), "host", B_TITLED_WINDOW, 0);
		host->AddChild(replicant);
		host->Show();
		ASSERT_EQ(BMessenger(replicant, host).SendMessage(B_ABOUT_REQUESTED), B_OK);
		EXPECT_TRUE(WaitUntil([&] { return kez->aboutRequests == 2; }));
		// Its menu: Reconnect in place of the holder's commands.
		ASSERT_TRUE(host->Lock());
		EXPECT_EQ(Describe(replicant->PopUpMenu()), (std::vector<std::string>{
			"Preferences... 3F6212AA", "-", "Reconnect 3F6212B3", "Pause 3F6212A7",
			"Sources... >"}));
		const BRect title = replicant->TitleRect();
		host->Unlock();
		// A click on its title adds no position item: there is nobody to hand it to.
		kit::DisplayWindowId menu = OpenMenu(BPoint(title.left + 2,
			std::floor((title.top + title.bottom) / 2)), B_SECONDARY_MOUSE_BUTTON,
			host->DisplayWindow());
		ASSERT_NE(menu, kit::kNoDisplayWindow);
		ASSERT_TRUE(host->Lock());
		EXPECT_EQ(Describe(replicant->PopUpMenu()).back(), "Sources... >");
		host->Unlock();
		CloseMenu(menu);
		// It has no holder: adding and deleting do nothing.
		ASSERT_EQ(BMessenger(replicant, host).SendMessage(MSG_DELETE_CHART), B_OK);
		ASSERT_EQ(BMessenger(replicant, host).SendMessage(MSG_ADD_CHART), B_OK);
		Settle(host);
		ASSERT_TRUE(host->Lock());
		EXPECT_EQ(host->ChildAt(0), replicant);
		host->Quit();
	});
}

}  // namespace
}  // namespace charts_test
