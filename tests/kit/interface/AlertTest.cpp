// BAlert on the headless display, with no application running: Go() waits on the calling
// thread and returns the pressed button's index (clicks and keys injected from another
// thread), Go(invoker) answers by message, the button width and spacing modes, placement, and
// the text wrapping.
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "kit/app/QuitSignals.h"
#include "kit/interface/Alert.h"
#include "kit/interface/AlertView.h"
#include "kit/interface/Button.h"
#include "kit/interface/Invoker.h"
#include "tests/kit/interface/ListsTestSupport.h"

namespace kit::test {
namespace {

constexpr const char* kText = "The version of the saved preferences is older than the program. "
	"You may load them or use the defaults.\n\nWhat now?";

class AlertTest : public ListsTest {
protected:
	BAlert* MakeAlert(const char* title, button_width width = B_WIDTH_AS_USUAL,
		button_spacing spacing = B_EVEN_SPACING, const char* last = "Load")
	{
		return new BAlert(title, kText, "Quit", "Use defaults", last, width, spacing,
			B_STOP_ALERT);
	}

	// The centre of each button in window coordinates (the alert is not running yet).
	static std::vector<BPoint> ButtonCentres(BAlert* alert)
	{
		std::vector<BPoint> centres;
		for (int32 i = 0; i < alert->CountButtons(); i++) {
			BRect frame = alert->ButtonAt(i)->Frame();
			centres.push_back(BPoint((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2));
		}
		return centres;
	}

	// Waits for the alert titled `title` to be on the screen, then runs `act` on its window.
	std::thread Answer(const char* title, std::function<void(DisplayWindowId)> act)
	{
		return std::thread([this, title, act] {
			DisplayWindowId id = kNoDisplayWindow;
			bool shown = WaitUntil([&] {
				id = fDisplay->FindWindow(title);
				return id != kNoDisplayWindow && fDisplay->IsShown(id);
			});
			if (shown)
				act(id);
		});
	}

	void ClickAt(DisplayWindowId id, BPoint where)
	{
		fDisplay->InjectMouseMoved(id, where);
		fDisplay->InjectMouseDown(id, where, B_PRIMARY_MOUSE_BUTTON);
		fDisplay->InjectMouseUp(id, where);
	}
};

TEST_F(AlertTest, GoReturnsTheIndexOfTheClickedButtonWithoutAnApplication)
{
	for (int32 index = 0; index < 3; index++) {
		std::string title = "click " + std::to_string(index);
		BAlert* alert = MakeAlert(title.c_str());
		BPoint centre = ButtonCentres(alert)[size_t(index)];
		std::thread clicker = Answer(title.c_str(), [&](DisplayWindowId id) { ClickAt(id, centre); });
		EXPECT_EQ(alert->Go(), index);
		clicker.join();
		// The answered alert went away.
		EXPECT_TRUE(WaitUntil([&] { return fDisplay->FindWindow(title.c_str()) == kNoDisplayWindow; }));
	}
}

TEST_F(AlertTest, EnterAnswersTheLastButtonAndEscapeTheCancelButton)
{
	struct Case {
		const char* title;
		const char* last;
		const char* keys;
		int32 expected;
	};
	const Case cases[] = {
		{"enter", "Load", "\n", 2},
		// Without a cancel button Escape does nothing; Enter still answers.
		{"escape ignored", "Load", "\x1b\n", 2},
		{"escape", "Cancel", "\x1b", 2},
		// Letters are no shortcuts unless set.
		{"letters", "Load", "ql\n", 2},
	};
	for (const Case& test : cases) {
		BAlert* alert = MakeAlert(test.title, B_WIDTH_AS_USUAL, B_EVEN_SPACING, test.last);
		std::string keys = test.keys;
		std::thread typist = Answer(test.title, [&](DisplayWindowId id) {
			for (char key : keys)
				fDisplay->InjectKey(id, std::string(1, key).c_str());
		});
		EXPECT_EQ(alert->Go(), test.expected) << test.title;
		typist.join();
	}
	// A shortcut of one's own.
	BAlert* alert = MakeAlert("shortcut");
	alert->SetShortcut(0, 'q');
	EXPECT_EQ(alert->Shortcut(0), 'q');
	std::thread typist = Answer("shortcut", [&](DisplayWindowId id) { fDisplay->InjectKey(id, "Q"); });
	EXPECT_EQ(alert->Go(), 0);
	typist.join();
}

// Before any loop runs, a quit signal still reaches a waiting Go(): the alert goes unanswered
// and the signal stays for the application's loop to see.
TEST_F(AlertTest, AQuitSignalTakesAWaitingAlertAwayUnanswered)
{
	kit::QuitSignals signals;
	BAlert* alert = MakeAlert("signalled");
	std::thread killer = Answer("signalled", [](DisplayWindowId) { kill(getpid(), SIGTERM); });
	EXPECT_EQ(alert->Go(), -1);
	killer.join();
	EXPECT_TRUE(signals.Drain());
}

TEST_F(AlertTest, GoWithAnInvokerReturnsAtOnceAndSendsTheAnswer)
{
	BAlert* alert = MakeAlert("invoker");
	BPoint centre = ButtonCentres(alert)[1];
	EXPECT_EQ(alert->Go(new BInvoker(new BMessage('answ'), fLog)), B_OK);
	DisplayWindowId id = kNoDisplayWindow;
	ASSERT_TRUE(WaitUntil([&] { return (id = fDisplay->FindWindow("invoker")) != kNoDisplayWindow; }));
	ClickAt(id, centre);
	ASSERT_TRUE(WaitUntil([&] { return !fLog->Messages().empty(); }));
	EXPECT_EQ(fLog->Codes(), (std::vector<uint32>{'answ'}));
	EXPECT_EQ(fLog->Messages()[0].GetInt32("which", -1), 1);

	// Without an invoker nothing is sent, and the alert still goes when answered.
	alert = MakeAlert("no invoker");
	EXPECT_EQ(alert->Go(nullptr), B_OK);
	ASSERT_TRUE(WaitUntil([&] { return (id = fDisplay->FindWindow("no invoker")) != kNoDisplayWindow; }));
	fDisplay->InjectKey(id, "\n");
	EXPECT_TRUE(WaitUntil([&] { return fDisplay->FindWindow("no invoker") == kNoDisplayWindow; }));
}

TEST_F(AlertTest, ButtonsFollowTheWidthAndSpacingModes)
{
	struct Case {
		button_width width;
		button_spacing spacing;
	};
	const Case cases[] = {
		{B_WIDTH_AS_USUAL, B_EVEN_SPACING},
		{B_WIDTH_FROM_WIDEST, B_EVEN_SPACING},
		{B_WIDTH_FROM_LABEL, B_EVEN_SPACING},
		{B_WIDTH_FROM_LABEL, B_OFFSET_SPACING},
	};
	for (const Case& test : cases) {
		BAlert* alert = new BAlert("layout", kText, "OK", "A rather long label", "Go",
			test.width, test.spacing, B_INFO_ALERT);
		std::string name = std::to_string(test.width) + "/" + std::to_string(test.spacing);
		BRect frames[3];
		for (int32 i = 0; i < 3; i++)
			frames[i] = alert->ButtonAt(i)->Frame();
		BRect bounds = alert->Bounds();
		float widthOk = frames[0].Width();
		float widthLong = frames[1].Width();
		switch (test.width) {
			case B_WIDTH_AS_USUAL:
				EXPECT_GE(widthOk + 1, 75) << name;
				EXPECT_GT(widthLong, widthOk) << name;
				break;
			case B_WIDTH_FROM_WIDEST:
				EXPECT_EQ(widthOk, widthLong) << name;
				EXPECT_EQ(frames[2].Width(), widthLong) << name;
				break;
			case B_WIDTH_FROM_LABEL:
				EXPECT_LT(widthOk + 1, 75) << name;
				EXPECT_GT(widthLong, 2 * widthOk) << name;
				break;
		}
		// The row ends at the right margin, below the text, inside the alert.
		EXPECT_EQ(frames[2].right, bounds.right - 10) << name;
		EXPECT_EQ(frames[2].left - frames[1].right - 1, 10) << name;
		EXPECT_LE(frames[2].bottom, bounds.bottom - 10) << name;
		EXPECT_TRUE(bounds.Contains(frames[0])) << name;
		float firstGap = frames[1].left - frames[0].right - 1;
		if (test.spacing == B_OFFSET_SPACING)
			EXPECT_GE(firstGap, 30) << name;
		else
			EXPECT_EQ(firstGap, 10) << name;
		// Centred on the 800 x 600 screen.
		BRect frame = alert->Frame();
		EXPECT_NEAR((frame.left + frame.right) / 2, 400, 1) << name;
		EXPECT_NEAR((frame.top + frame.bottom) / 2, 300, 1) << name;
		EXPECT_TRUE(alert->ButtonAt(2)->IsDefault()) << name;
		EXPECT_EQ(alert->ButtonAt(3), nullptr) << name;
		alert->Quit();
	}
}

TEST_F(AlertTest, TextWrapsToTheWidthAtWordsAndNewlines)
{
	BFont font;
	struct Case {
		std::string text;
		float width;
		std::vector<std::string> lines;
	};
	const Case cases[] = {
		{"short", 300, {"short"}},
		{"one two three", font.StringWidth("one two") + 1, {"one two", "three"}},
		{"a\n\nb", 300, {"a", "", "b"}},
		{"", 300, {""}},
		{"tail\n", 300, {"tail", ""}},
		// A word wider than the line is cut, and the rest carries on.
		{"xxxxxxxxxx y", font.StringWidth("xxxx") + 1, {"xxxx", "xxxx", "xx y"}},
	};
	for (const Case& test : cases)
		EXPECT_EQ(WrapText(font, test.text, test.width), test.lines) << test.text;

	std::vector<std::string> lines = WrapText(font, kText, 200);
	EXPECT_GT(lines.size(), 3u);
	for (const std::string& line : lines)
		EXPECT_LE(font.StringWidth(line.c_str()), 200) << line;
}

TEST_F(AlertTest, AnAlertThatGoesUnansweredOrCannotShowAnswersMinusOne)
{
	// Quit from elsewhere (as the application quits its windows at the end).
	BAlert* alert = MakeAlert("quit elsewhere");
	BMessenger messenger(alert);
	std::thread quitter = Answer("quit elsewhere", [&](DisplayWindowId) {
		BLooper* looper = nullptr;
		if (messenger.LockTarget() && messenger.Target(&looper) != nullptr)
			looper->Quit();
	});
	EXPECT_EQ(alert->Go(), -1);
	quitter.join();

	Display::SetDefault(nullptr);
	alert = MakeAlert("no screen");
	EXPECT_EQ(alert->Go(), -1);
	HeadlessTest::SetUp();   // a display again for TearDown
}

}  // namespace
}  // namespace kit::test
