// The shelf application on the headless display, with a stand-in Kez in another process (it
// takes the charts' subscriptions and sends no sample): a change of a chart's settings, its
// place or its size reaches the file soon after, a burst of changes is one write, a quit
// right after a change keeps it, and a shelf with nothing changing does not wake.
#include "shelf/ShelfApp.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "charts/ChartClasses.h"
#include "charts/ChartView.h"
#include "kit/app/Delivery.h"
#include "kit/app/MessageAddress.h"
#include "kit/app/MessageFlatten.h"
#include "kit/app/Messenger.h"
#include "kit/app/Roster.h"
#include "kit/interface/CheckBox.h"
#include "kit/interface/Dragger.h"
#include "kit/storage/AppPath.h"
#include "kit/storage/Path.h"
#include "settings_ui/ChartGeneralTab.h"
#include "settings_ui/PrefsWindow.h"
#include "shelf/ShelfStore.h"
#include "shelf/ShelfWindow.h"
#include "tests/kit/interface/HeadlessFixture.h"
#include "tests/support/FakeKez.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

using kit::test::WaitUntil;

const BRect kSeededFrame(100, 120, 299, 179);

class ShelfAppTest : public kit::test::HeadlessTest {
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		RegisterChartClasses();
		BPath folder;
		ASSERT_EQ(get_executable_directory(&folder), B_OK);
		std::string path = std::string(folder.Path()) + "/kez_stand_in";
		fStandIn = fork();
		if (fStandIn == 0) {
			execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
			_exit(127);
		}
		ASSERT_GT(fStandIn, 0);
		ASSERT_TRUE(WaitUntil([&] { return be_roster->TeamFor(signature) == fStandIn; }))
			<< "no stand-in Kez from " << path;
		Seed();
	}

	void TearDown() override
	{
		kill(fStandIn, SIGKILL);
		waitpid(fStandIn, nullptr, 0);
		HeadlessTest::TearDown();
	}

	// One chart of 200 x 60 at kSeededFrame, as the file holds it.
	void Seed()
	{
		ChartView chart;
		chart.ResizeTo(kSeededFrame.Width(), kSeededFrame.Height());
		std::vector<ShelfEntry> entries(1);
		ASSERT_EQ(chart.Archive(&entries[0].archive), B_OK);
		entries[0].frame = kSeededFrame;
		ASSERT_EQ(ShelfStore().Save(entries), B_OK);
	}

	std::string FilePath() const { return fConfig.Child("x-vnd.ovu-KezShelf.user"); }

	// The file's node: each write puts a new one in place (0 while the write has moved the
	// old file aside and not yet put the new one there).
	ino_t Inode() const
	{
		struct stat st {};
		return stat(FilePath().c_str(), &st) == 0 ? st.st_ino : 0;
	}

	// The entries the file holds now (none while it cannot be read).
	std::vector<ShelfEntry> Entries() const
	{
		std::ifstream in(FilePath(), std::ios::binary);
		std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		BMessage message;
		if (kit::UnflattenMessage(bytes.data(), bytes.size(), &message) != B_OK)
			return {};
		return ShelfEntries(message);
	}

	bool FileHas(const std::function<bool(const ShelfEntry&)>& test) const
	{
		std::vector<ShelfEntry> entries = Entries();
		return entries.size() == 1 && test(entries[0]);
	}

	// Runs the shelf on this thread and `script` on another; the shelf quits when the
	// script has returned.
	void RunShelf(const std::function<void()>& script)
	{
		fAppThread = find_thread(nullptr);
		auto app = std::make_unique<ShelfApp>();
		ASSERT_EQ(app->InitCheck(), B_OK);
		std::thread driver([&] {
			script();
			be_app_messenger.SendMessage(B_QUIT_REQUESTED);
		});
		app->Run();
		driver.join();
	}

	// The shelf's chart window, once it shows, and its chart.
	bool FindChart()
	{
		return WaitUntil([&] {
			for (BWindow* each : kit::WindowPrivate::AllWindows()) {
				if (strcmp(each->Title(), "Kez desktop chart") != 0 || !each->Lock())
					continue;
				chart = each->ChildAt(0) != nullptr
					? dynamic_cast<ChartView*>(each->ChildAt(0)) : nullptr;
				bool shown = !each->IsHidden() && chart != nullptr;
				each->Unlock();
				if (shown) {
					window = each;
					return true;
				}
			}
			return false;
		});
	}

	// Waits for the writes a start may make (a place moved onto the screen) to be done:
	// no new file for a second.
	void Quiet()
	{
		ino_t last = Inode();
		bigtime_t since = system_time();
		while (system_time() - since < 1000000) {
			snooze(5000);
			if (ino_t now = Inode(); now != last) {
				last = now;
				since = system_time();
			}
		}
	}

	// The writes (new files) seen while `span` passes.
	int32 WritesDuring(bigtime_t span)
	{
		// Nodes are counted as they replace each other: a freed one may come back.
		ino_t last = Inode();
		int32 writes = 0;
		bigtime_t end = system_time() + span;
		while (system_time() < end) {
			if (ino_t now = Inode(); now != 0 && now != last) {
				last = now;
				writes++;
			}
			snooze(1000);
		}
		return writes;
	}

	// Voluntary context switches of thread `thread` of this process so far.
	static int64 Wakeups(thread_id thread)
	{
		std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/status");
		std::string line;
		while (std::getline(status, line)) {
			if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
				return std::stoll(line.substr(line.find(':') + 1));
		}
		return -1;
	}

	// The chart changed as a settings page changes it: a setter from another thread.
	void SetTitle(const char* title) { chart->SetTitle(title, 0); }

	// The chart's settings window, opened as its menu's "Preferences..." does.
	PrefsWindow* OpenPrefs()
	{
		BMessenger(chart, window).SendMessage(MSG_OPEN_CHART_PREFS);
		PrefsWindow* found = nullptr;
		EXPECT_TRUE(WaitUntil([&] {
			for (BWindow* each : kit::WindowPrivate::AllWindows()) {
				if (auto* prefs = dynamic_cast<PrefsWindow*>(each))
					found = prefs;
			}
			return found != nullptr;
		}));
		return found;
	}

	// A click on the general page's "draw border" box.
	static void ToggleBorderBox(PrefsWindow* prefs)
	{
		ASSERT_NE(prefs, nullptr);
		ASSERT_TRUE(prefs->Lock());
		auto* page = dynamic_cast<ChartGeneralTab*>(prefs->Pages().at(0));
		ASSERT_NE(page, nullptr);
		page->DrawBorderBox()->SetValue(!page->DrawBorderBox()->Value());
		page->DrawBorderBox()->Invoke();
		prefs->Unlock();
	}

	test::PrivateRoster fRoster;   // before the stand-in, which registers there
	ScopedEnv fWatch{"KIT_PEER_WATCH", std::to_string(getpid()).c_str()};
	TempDir fConfig;
	ScopedEnv fConfigEnv{"XDG_CONFIG_HOME", fConfig.Path().c_str()};
	pid_t fStandIn = -1;
	thread_id fAppThread = -1;
	BWindow* window = nullptr;   // the shelf's chart window; quits with the shelf
	ChartView* chart = nullptr;  // owned by `window`
};

std::string TitleOf(const ShelfEntry& entry)
{
	return entry.archive.GetString("Title", "");
}

// Whether the chart's settings window, as the entry keeps it, opens with its corner at `where`.
bool PrefsWindowAt(const ShelfEntry& entry, BPoint where)
{
	BMessage archive;
	BRect frame;
	return entry.archive.FindMessage("PrefsWindowArchive", &archive) == B_OK
		&& archive.FindRect("_frame", &frame) == B_OK && frame.LeftTop() == where;
}

TEST_F(ShelfAppTest, SettingsPlaceAndSizeReachTheFileSoonAfterTheyChange)
{
	RunShelf([&] {
		ASSERT_TRUE(FindChart());
		Quiet();
		struct Case {
			const char* what;
			std::function<void()> change;
			std::function<bool(const ShelfEntry&)> saved;
		};
		PrefsWindow* prefs = nullptr;
		const Case cases[] = {
			{"a setter from a settings page", [&] { SetTitle("Memory"); },
				[](const ShelfEntry& entry) { return TitleOf(entry) == "Memory"; }},
			{"a box on the settings window's page", [&] { ToggleBorderBox(prefs = OpenPrefs()); },
				[](const ShelfEntry& entry) { return entry.archive.GetBool("ShowBorder", false); }},
			// Its place is the chart's to keep, for the next time it opens: also while it
			// stays open, so that a quit with it open keeps where it was.
			{"the settings window moved, left open", [&] {
				 ASSERT_TRUE(prefs->Lock());
				 prefs->MoveTo(303, 202);
				 prefs->Unlock();
			 },
				[](const ShelfEntry& entry) { return PrefsWindowAt(entry, BPoint(303, 202)); }},
			{"the settings window moved and closed", [&] {
				 ASSERT_TRUE(prefs->Lock());
				 prefs->MoveTo(333, 222);
				 prefs->Unlock();
				 snooze(ShelfApp::kSaveDelay * 2);   // whatever its move made the shelf write
				 prefs->PostMessage(B_QUIT_REQUESTED);
			 },
				[](const ShelfEntry& entry) { return PrefsWindowAt(entry, BPoint(333, 222)); }},
			{"the handle moving the window", [&] {
				 ASSERT_TRUE(window->Lock());
				 window->MoveTo(40, 30);
				 window->Unlock();
			 },
				[](const ShelfEntry& entry) { return entry.frame.LeftTop() == BPoint(40, 30); }},
			{"the resizer", [&] {
				 ASSERT_TRUE(window->Lock());
				 BPoint corner(249, 79);
				 chart->ResizeToPointer(corner);
				 window->Unlock();
				 BMessenger(window).SendMessage('stl_');   // the window follows after a message
			 },
				[](const ShelfEntry& entry) {
					BRect view;
					return entry.frame.Width() == 249 && entry.frame.Height() == 79
						&& entry.archive.FindRect("_frame", &view) == B_OK && view.Width() == 249;
				}},
		};
		for (const Case& each : cases) {
			SCOPED_TRACE(each.what);
			each.change();
			bigtime_t start = system_time();
			EXPECT_TRUE(WaitUntil([&] { return FileHas(each.saved); }));
			// The write waits for the rest of a burst, not much longer.
			EXPECT_LT(system_time() - start, 3 * ShelfApp::kSaveDelay);
		}
	});
}

TEST_F(ShelfAppTest, ABurstOfChangesIsOneWrite)
{
	int32 writes = -1;
	bigtime_t took = 0;
	RunShelf([&] {
		ASSERT_TRUE(FindChart());
		Quiet();
		// Ten changes 10 ms apart, each a different file: one write for all of them (a busy
		// machine that spreads them wider than the delay may give one more per delay).
		std::thread burst([&] {
			bigtime_t start = system_time();
			for (int32 i = 0; i < 10; i++) {
				SetTitle(("Load " + std::to_string(i)).c_str());
				snooze(10000);
			}
			took = system_time() - start;
		});
		writes = WritesDuring(6 * ShelfApp::kSaveDelay);
		burst.join();
	});
	EXPECT_GE(writes, 1);
	EXPECT_LE(writes, 1 + took / ShelfApp::kSaveDelay) << "the burst took " << took << " us";
	EXPECT_TRUE(FileHas([](const ShelfEntry& entry) { return TitleOf(entry) == "Load 9"; }));
}

TEST_F(ShelfAppTest, AQuitRightAfterAChangeKeepsIt)
{
	RunShelf([&] {
		ASSERT_TRUE(FindChart());
		Quiet();
		SetTitle("Kept at quit");
	});
	EXPECT_TRUE(FileHas([](const ShelfEntry& entry) { return TitleOf(entry) == "Kept at quit"; }));
}

// A write that finds the settings folder busy (another program holding its lock past the
// wait) is tried again soon, not left until the next change or the quit.
TEST_F(ShelfAppTest, AWriteThatFindsTheFolderBusyIsTriedAgain)
{
	RunShelf([&] {
		ASSERT_TRUE(FindChart());
		Quiet();
		int ready[2], release[2];
		ASSERT_EQ(pipe(ready), 0);
		ASSERT_EQ(pipe(release), 0);
		pid_t holder = fork();
		if (holder == 0) {
			int fd = open(fConfig.Path().c_str(), O_RDONLY);
			char byte = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 1 : 0;
			(void)!write(ready[1], &byte, 1);
			(void)!read(release[0], &byte, 1);
			_exit(0);
		}
		char byte = 0;
		ASSERT_EQ(read(ready[0], &byte, 1), 1);
		ASSERT_EQ(byte, 1);
		SetTitle("Written once the folder is free");
		// Past the write's half second of attempts, then the lock goes.
		snooze(ShelfApp::kSaveDelay + 1000000);
		(void)!write(release[1], &byte, 1);
		waitpid(holder, nullptr, 0);
		for (int fd : {ready[0], ready[1], release[0], release[1]})
			close(fd);
		EXPECT_TRUE(WaitUntil([&] {
			return FileHas([](const ShelfEntry& entry) {
				return TitleOf(entry) == "Written once the folder is free";
			});
		}));
	});
}

// Kez serves 64 charts of one process; a file that holds more (a damaged or hostile one: a
// person never drops that many) shows that many, as each further chart would wait on an
// alert in the shelf's own thread, and keeps the others in the file as they were.
TEST_F(ShelfAppTest, AFileOfMoreChartsThanKezServesShowsWhatItServesAndKeepsTheRest)
{
	ChartView chart;
	chart.ResizeTo(59, 19);
	std::vector<ShelfEntry> seeded(70);
	for (size_t i = 0; i < seeded.size(); i++) {
		ASSERT_EQ(chart.Archive(&seeded[i].archive), B_OK);
		seeded[i].frame = BRect(0, 0, 59, 19).OffsetByCopy(float(i * 3), float(i * 2));
	}
	ASSERT_EQ(ShelfStore().Save(seeded), B_OK);

	int32 shown = -1;
	auto chartWindows = [] {
		int32 count = 0;
		for (BWindow* each : kit::WindowPrivate::AllWindows())
			count += strcmp(each->Title(), "Kez desktop chart") == 0 ? 1 : 0;
		return count;
	};
	RunShelf([&] {
		ASSERT_TRUE(WaitUntil([&] { return chartWindows() >= 64; }));
		snooze(500000);   // the restore makes all its windows at once: the rest would be here
		shown = chartWindows();
		ASSERT_TRUE(FindChart());
		ASSERT_TRUE(window->Lock());
		window->MoveTo(500, 400);
		window->Unlock();
		ASSERT_TRUE(WaitUntil([&] {
			std::vector<ShelfEntry> entries = Entries();
			return entries.size() == seeded.size()
				&& std::count_if(entries.begin(), entries.end(), [](const ShelfEntry& entry) {
					   return entry.frame.LeftTop() == BPoint(500, 400);
				   }) == 1;
		}));
	});
	EXPECT_EQ(shown, 64);
	std::vector<ShelfEntry> kept = Entries();
	ASSERT_EQ(kept.size(), seeded.size());
	for (size_t i = 64; i < seeded.size(); i++)
		EXPECT_EQ(kept[i].frame, seeded[i].frame) << "entry " << i;
}

// What the shelf's own windows tell it (a replicant removed or changed, an alert answered)
// counts only from the shelf itself: any other process could otherwise take the user's
// charts off the desktop, and out of the file.
TEST_F(ShelfAppTest, AnotherProcessCannotRemoveAReplicant)
{
	RunShelf([&] {
		ASSERT_TRUE(FindChart());
		Quiet();
		auto* shelfWindow = dynamic_cast<ShelfWindow*>(window);
		ASSERT_NE(shelfWindow, nullptr);
		BMessenger replicantWindow(window);
		for (uint32 what : {uint32(ShelfWindow::kMsgReplicantRemoved),
				 uint32(ShelfApp::kMsgAlertClosed)}) {
			BMessage remove(what);
			remove.AddInt32("id", shelfWindow->Id());
			// As the transport hands it over from another process.
			kit::MessageHeader& header = kit::MessagePrivate::Header(remove);
			header.isRemote = true;
			header.sourceTeam = getpid() + 100000;
			ASSERT_EQ(kit::Deliver(kit::MessengerPrivate::GetAddress(be_app_messenger), remove,
				1000000), B_OK);
		}
		// The handle's "Remove replicant", sent to the window.
		BMessage handle(kit::kMsgRemoveReplicant);
		kit::MessageHeader& header = kit::MessagePrivate::Header(handle);
		header.isRemote = true;
		header.sourceTeam = getpid() + 100000;
		ASSERT_EQ(kit::Deliver(kit::MessengerPrivate::GetAddress(replicantWindow), handle,
			1000000), B_OK);
		snooze(ShelfApp::kSaveDelay * 2);
		EXPECT_TRUE(replicantWindow.IsValid()) << "the replicant's window was closed";
		EXPECT_EQ(Entries().size(), 1u);
	});
	EXPECT_EQ(Entries().size(), 1u);
}

TEST_F(ShelfAppTest, AShelfWithNothingChangingSleeps)
{
	int64 appWakeups = -1, windowWakeups = -1;
	RunShelf([&] {
		ASSERT_TRUE(FindChart());
		// Once a change is written, nothing is left to wake for.
		SetTitle("Written");
		ASSERT_TRUE(WaitUntil([&] {
			return FileHas([](const ShelfEntry& entry) { return TitleOf(entry) == "Written"; });
		}));
		Quiet();
		thread_id windowThread = window->Thread();
		int64 app = Wakeups(fAppThread), shown = Wakeups(windowThread);
		snooze(2000000);
		appWakeups = Wakeups(fAppThread) - app;
		windowWakeups = Wakeups(windowThread) - shown;
	});
	// A poll of the charts twice a second would wake the shelf 4 times here.
	EXPECT_LE(appWakeups, 1);
	EXPECT_LE(windowWakeups, 1);
	printf("idle for 2 s: the shelf's thread woke %lld times, the chart's window %lld\n",
		static_cast<long long>(appWakeups), static_cast<long long>(windowWakeups));
}

}  // namespace
