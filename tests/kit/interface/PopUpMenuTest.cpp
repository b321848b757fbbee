// BPopUpMenu::Go on the headless display, driven like a user from the test thread: choosing by
// a click, by dragging the opening press, through a submenu and with the keyboard; dismissing
// by a click outside and by Escape; where the menu and its submenu open; and a screenshot of an
// open menu (marked, disabled and separator items, an open submenu).
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "kit/interface/ControlLook.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/kernel/OS.h"
#include "tests/kit/interface/MenuFixture.h"

namespace kit::test {
namespace {

class PopUpMenuTest : public MenuTest {
protected:
	void SetUp() override
	{
		MenuTest::SetUp();
		fMenu = std::make_unique<BPopUpMenu>("context", false, false);
		Fill(fMenu.get());
		fMenu->SetTargetForItems(fLog);
		fMenu->FindItem("More")->Submenu()->SetTargetForItems(fLog);
	}

	void TearDown() override
	{
		fMenu.reset();   // ends an asynchronous run still open
		MenuTest::TearDown();
	}

	// Runs a synchronous Go in another thread, as a window's MouseDown would.
	std::future<BMenuItem*> GoInThread(BPoint where, bool deliver, bool keepOpen)
	{
		BPopUpMenu* menu = fMenu.get();
		return std::async(std::launch::async,
			[=] { return menu->Go(where, deliver, keepOpen, false); });
	}

	// True once the log holds a message posted after everything the menu may have sent.
	bool OnlySentinelAfter(size_t before)
	{
		fLog->PostMessage('snt_');
		if (!fLog->WaitFor(before + 1))
			return false;
		std::vector<BMessage> messages = fLog->Messages();
		return messages.size() == before + 1 && messages.back().what == 'snt_';
	}

	static bool Ready(std::future<BMenuItem*>& result)
	{
		return result.wait_for(kDeadline) == std::future_status::ready;
	}

	std::unique_ptr<BPopUpMenu> fMenu;
};

TEST_F(PopUpMenuTest, GoReturnsOrDeliversTheClickedItem)
{
	BMenuItem* three = fMenu->FindItem("Three");
	struct Case {
		bool deliver;
		bool async;
	};
	for (Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
		SCOPED_TRACE(testing::Message() << "deliver " << c.deliver << " async " << c.async);
		size_t before = fLog->Messages().size();
		std::future<BMenuItem*> result;
		if (c.async)
			EXPECT_EQ(fMenu->Go(BPoint(100, 100), c.deliver, false, true), nullptr);
		else
			result = GoInThread(BPoint(100, 100), c.deliver, false);
		DisplayWindowId menu = WaitForMenus(1);
		ASSERT_NE(menu, kNoDisplayWindow);
		EXPECT_EQ(fDisplay->Frame(menu).LeftTop(), BPoint(100, 100));
		Click(menu, Centre(three));
		if (!c.async) {
			ASSERT_TRUE(Ready(result));
			EXPECT_EQ(result.get(), three);
		}
		EXPECT_EQ(WaitForMenus(0), kNoDisplayWindow);
		if (!c.deliver) {
			EXPECT_TRUE(OnlySentinelAfter(before));
			continue;
		}
		ASSERT_TRUE(fLog->WaitFor(before + 1));
		BMessage sent = fLog->Messages()[before];
		EXPECT_EQ(sent.what, uint32('thr_'));
		void* source = nullptr;
		sent.FindPointer("source", &source);
		EXPECT_EQ(source, three);
	}
}

TEST_F(PopUpMenuTest, ClicksOnDisabledItemsAndSeparatorsKeepTheMenuOpen)
{
	std::future<BMenuItem*> result = GoInThread(BPoint(50, 50), true, false);
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	Click(menu, Centre(fMenu->FindItem("Two")));
	Click(menu, Centre(fMenu->ItemAt(1)));
	Click(menu, BPoint(0, 0));   // the border
	Click(menu, Centre(fMenu->FindItem("One")));
	ASSERT_TRUE(Ready(result));
	EXPECT_EQ(result.get(), fMenu->FindItem("One"));
}

TEST_F(PopUpMenuTest, AClickOutsideReturnsNull)
{
	DisplayWindowId plain = ShowPlainWindow(BRect(500, 300, 700, 500));
	std::future<BMenuItem*> result = GoInThread(BPoint(100, 100), true, true);
	ASSERT_NE(WaitForMenus(1), kNoDisplayWindow);
	// The press lands in another window; the menu sees it through the pointer's state, so
	// the button is held until the menu has closed.
	fDisplay->InjectMouseDown(plain, BPoint(50, 50), B_PRIMARY_MOUSE_BUTTON);
	ASSERT_TRUE(Ready(result));
	fDisplay->InjectMouseUp(plain, BPoint(50, 50));
	EXPECT_EQ(result.get(), nullptr);
	EXPECT_EQ(WaitForMenus(0), kNoDisplayWindow);
	EXPECT_TRUE(OnlySentinelAfter(0));
}

TEST_F(PopUpMenuTest, TheOpeningPressChoosesByDraggingAndAQuickClickLeavesTheMenuOpen)
{
	DisplayWindowId plain = ShowPlainWindow(BRect(0, 0, 400, 400));
	BPoint press(100, 100);
	BPoint pressScreen = fDisplay->Frame(plain).LeftTop() + press;
	BMenuItem* three = fMenu->FindItem("Three");

	// Press, drag onto an item, release there.
	fDisplay->InjectMouseDown(plain, press, B_PRIMARY_MOUSE_BUTTON);
	std::future<BMenuItem*> dragged = GoInThread(pressScreen, false, false);
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	BPoint onThree = fDisplay->Frame(menu).LeftTop() + Centre(three) - fDisplay->Frame(plain).LeftTop();
	fDisplay->InjectMouseMoved(plain, onThree);
	fDisplay->InjectMouseUp(plain, onThree);
	ASSERT_TRUE(Ready(dragged));
	EXPECT_EQ(dragged.get(), three);

	// Press and release in place: the menu stays for a click.
	fDisplay->InjectMouseDown(plain, press, B_PRIMARY_MOUSE_BUTTON);
	std::future<BMenuItem*> clicked = GoInThread(pressScreen, false, false);
	menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	fDisplay->InjectMouseUp(plain, press);
	Click(menu, Centre(fMenu->FindItem("One")));
	ASSERT_TRUE(Ready(clicked));
	EXPECT_EQ(clicked.get(), fMenu->FindItem("One"));

	// Press, drag away from the menus, release: closed unless asked to stay open.
	for (bool keepOpen : {false, true}) {
		SCOPED_TRACE(keepOpen ? "kept open" : "not kept open");
		fDisplay->InjectMouseDown(plain, press, B_PRIMARY_MOUSE_BUTTON);
		std::future<BMenuItem*> away = GoInThread(pressScreen, false, keepOpen);
		menu = WaitForMenus(1);
		ASSERT_NE(menu, kNoDisplayWindow);
		fDisplay->InjectMouseMoved(plain, press - BPoint(40, 40));
		fDisplay->InjectMouseUp(plain, press - BPoint(40, 40));
		if (keepOpen) {
			Click(menu, Centre(three));
			ASSERT_TRUE(Ready(away));
			EXPECT_EQ(away.get(), three);
		} else {
			ASSERT_TRUE(Ready(away));
			EXPECT_EQ(away.get(), nullptr);
		}
	}
}

TEST_F(PopUpMenuTest, ASubmenuOpensBesideItsItemAndItsItemIsChosen)
{
	EXPECT_EQ(fMenu->Go(BPoint(100, 100), true, true, true), nullptr);
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	BMenuItem* more = fMenu->FindItem("More");
	fDisplay->InjectMouseMoved(menu, Centre(more));
	DisplayWindowId sub = WaitForMenus(2);
	ASSERT_NE(sub, kNoDisplayWindow);
	BRect parentFrame = fDisplay->Frame(menu);
	BRect subFrame = fDisplay->Frame(sub);
	EXPECT_EQ(subFrame.left, parentFrame.right - 1);
	EXPECT_EQ(subFrame.top, parentFrame.top + more->Frame().top - 1);

	BMenuItem* deepB = fMenu->FindItem("Deep B");
	fDisplay->InjectMouseMoved(sub, Centre(deepB));
	Click(sub, Centre(deepB));
	ASSERT_TRUE(fLog->WaitFor(1));
	BMessage sent = fLog->Messages()[0];
	EXPECT_EQ(sent.what, uint32('dpb_'));
	EXPECT_EQ(sent.GetInt32("index", -1), 1);
	EXPECT_EQ(WaitForMenus(0), kNoDisplayWindow);
}

TEST_F(PopUpMenuTest, MenusStayOnTheScreen)
{
	// Near the bottom-right corner the menu opens up and to the left of the point, and the
	// submenu opens on the left of its parent.
	EXPECT_EQ(fMenu->Go(BPoint(790, 590), true, true, true), nullptr);
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	BRect frame = fDisplay->Frame(menu);
	EXPECT_EQ(frame.RightBottom(), BPoint(790, 590));
	fDisplay->InjectMouseMoved(menu, Centre(fMenu->FindItem("More")));
	DisplayWindowId sub = WaitForMenus(2);
	ASSERT_NE(sub, kNoDisplayWindow);
	EXPECT_EQ(fDisplay->Frame(sub).right, frame.left + 1);
	fMenu.reset();   // closes both
	EXPECT_EQ(WaitForMenus(0), kNoDisplayWindow);
}

TEST_F(PopUpMenuTest, KeysMoveChooseAndDismiss)
{
	std::future<BMenuItem*> result = GoInThread(BPoint(100, 100), false, true);
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	// Down skips the separator and the disabled item: One, then More; Return opens More
	// on its first item, Return chooses it.
	const char down[] = {char(B_DOWN_ARROW), 0};
	const char enter[] = {char(B_RETURN), 0};
	fDisplay->InjectKey(menu, down);
	fDisplay->InjectKey(menu, down);
	fDisplay->InjectKey(menu, enter);
	DisplayWindowId sub = WaitForMenus(2);
	ASSERT_NE(sub, kNoDisplayWindow);
	fDisplay->InjectKey(sub, enter);
	ASSERT_TRUE(Ready(result));
	EXPECT_EQ(result.get(), fMenu->FindItem("Deep A"));

	result = GoInThread(BPoint(100, 100), false, true);
	menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	const char escape[] = {char(B_ESCAPE), 0};
	fDisplay->InjectKey(menu, escape);
	ASSERT_TRUE(Ready(result));
	EXPECT_EQ(result.get(), nullptr);
}

// Keys in a pop-up opened with the pointer (the menu of Fill: One, separator, Two disabled,
// More > (Deep A, Deep B), Three). Each case starts a fresh menu, types its keys into the
// first menu window (one looper, so they arrive in order; the session takes an open menu's
// keys from whichever of its windows hears them) and checks what is open and highlighted.
TEST_F(PopUpMenuTest, KeyboardTraversal)
{
	constexpr char kDown = char(B_DOWN_ARROW);
	constexpr char kUp = char(B_UP_ARROW);
	constexpr char kRight = char(B_RIGHT_ARROW);
	constexpr char kLeft = char(B_LEFT_ARROW);
	constexpr char kEscape = char(B_ESCAPE);
	constexpr char kHome = char(B_HOME);
	constexpr char kEnd = char(B_END);
	struct Case {
		std::string keys;
		size_t open;             // menus open afterwards
		const char* selected;    // highlighted in the deepest one, or null for none
	};
	const Case cases[] = {
		{"", 1, nullptr},
		{{kDown}, 1, "One"},
		{{kDown, kDown}, 1, "More"},               // over the separator and disabled Two
		{{kDown, kDown, kDown}, 1, "Three"},
		{{kDown, kDown, kDown, kDown}, 1, "One"},  // round the end
		{{kUp}, 1, "Three"},
		{{kDown, kUp}, 1, "Three"},
		{{kDown, kDown, kDown, kUp}, 1, "More"},
		{{kEnd}, 1, "Three"},
		{{kEnd, kHome}, 1, "One"},
		{{kDown, kRight}, 1, "One"},               // no submenu there
		{{kLeft}, 1, nullptr},                     // nothing to close at the top
		{{kDown, kDown, kRight}, 2, "Deep A"},
		{{kDown, kDown, kRight, kDown}, 2, "Deep B"},
		{{kDown, kDown, kRight, kDown, kDown}, 2, "Deep A"},
		{{kDown, kDown, kRight, kLeft}, 1, "More"},
		{{kDown, kDown, kRight, kEscape}, 1, "More"},
		{{kDown, kDown, kRight, kLeft, kDown}, 1, "Three"},
		{{kDown, kDown, char(B_RETURN)}, 2, "Deep A"},
	};
	BMenu* more = fMenu->FindItem("More")->Submenu();
	auto highlighted = [](BMenu* menu) -> const char* {
		for (int32 i = 0; i < menu->CountItems(); i++) {
			if (menu->ItemAt(i)->IsSelected())
				return menu->ItemAt(i)->Label();
		}
		return nullptr;
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
		std::future<BMenuItem*> result = GoInThread(BPoint(100, 100), false, true);
		DisplayWindowId menu = WaitForMenus(1);
		ASSERT_NE(menu, kNoDisplayWindow);
		EXPECT_TRUE(fDisplay->Spec(menu).popUp);
		for (char key : c.keys) {
			const char bytes[] = {key, 0};
			fDisplay->InjectKey(menu, bytes);
		}
		BMenu* deepest = c.open == 2 ? more : fMenu.get();
		const char* expected = c.selected != nullptr ? c.selected : "";
		EXPECT_TRUE(WaitUntil([&] {
			const char* label = highlighted(deepest);
			return MenuWindows().size() == c.open
				&& std::string(label != nullptr ? label : "") == expected;
		})) << "open " << MenuWindows().size() << ", highlighted "
			<< (highlighted(deepest) != nullptr ? highlighted(deepest) : "none");
		const char escape[] = {kEscape, 0};
		for (size_t i = 0; i < c.open; i++)
			fDisplay->InjectKey(menu, escape);
		ASSERT_TRUE(Ready(result));
		EXPECT_EQ(result.get(), nullptr);
	}
}

// Walking onto a submenu's item with the keys leaves it closed however long the menu rests
// there (the pointer resting on it opens it); Return in the submenu chooses.
TEST_F(PopUpMenuTest, KeysChooseThroughASubmenuWithoutOpeningItOnTheWay)
{
	std::future<BMenuItem*> result = GoInThread(BPoint(100, 100), true, true);
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	const char down[] = {char(B_DOWN_ARROW), 0};
	fDisplay->InjectKey(menu, down);
	fDisplay->InjectKey(menu, down);
	ASSERT_TRUE(WaitUntil([&] { return fMenu->FindItem("More")->IsSelected(); }));
	snooze(400000);   // well past the pointer's resting time
	EXPECT_EQ(MenuWindows().size(), 1u);
	const char keys[] = {char(B_RIGHT_ARROW), char(B_DOWN_ARROW), char(B_RETURN)};
	for (char key : keys) {
		const char bytes[] = {key, 0};
		fDisplay->InjectKey(menu, bytes);
	}
	ASSERT_TRUE(Ready(result));
	EXPECT_EQ(result.get(), fMenu->FindItem("Deep B"));
	ASSERT_TRUE(fLog->WaitFor(1));
	EXPECT_EQ(fLog->Messages()[0].what, uint32('dpb_'));
	EXPECT_EQ(WaitForMenus(0), kNoDisplayWindow);
}

// A submenu the pointer opened closes with Escape or Left and stays closed while the pointer
// rests where it was; the next Escape closes the menu.
TEST_F(PopUpMenuTest, ASubmenuOpenedByThePointerClosesWithTheKeys)
{
	const char escape[] = {char(B_ESCAPE), 0};
	const char left[] = {char(B_LEFT_ARROW), 0};
	DisplayWindowId plain = ShowPlainWindow(BRect(400, 400, 500, 500));
	for (const char* key : {escape, left}) {
		SCOPED_TRACE(key == escape ? "Escape" : "Left");
		std::future<BMenuItem*> result = GoInThread(BPoint(100, 100), false, true);
		DisplayWindowId menu = WaitForMenus(1);
		ASSERT_NE(menu, kNoDisplayWindow);
		fDisplay->InjectMouseMoved(menu, Centre(fMenu->FindItem("More")));
		ASSERT_NE(WaitForMenus(2), kNoDisplayWindow);
		fDisplay->InjectKey(menu, key);
		ASSERT_EQ(WaitForMenus(1), menu);
		snooze(400000);   // well past the pointer's resting time
		const bool reopened = MenuWindows().size() != 1;
		EXPECT_FALSE(reopened) << "the submenu opened again";
		// Failed, the keys could not end the session: a press outside does.
		if (reopened)
			fDisplay->InjectMouseDown(plain, BPoint(10, 10), B_PRIMARY_MOUSE_BUTTON);
		else
			fDisplay->InjectKey(menu, escape);
		ASSERT_TRUE(Ready(result));
		if (reopened)
			fDisplay->InjectMouseUp(plain, BPoint(10, 10));
		EXPECT_EQ(result.get(), nullptr);
	}
}

TEST_F(PopUpMenuTest, EmptyMenusAndSubmenusDoNotOpen)
{
	BPopUpMenu empty("empty");
	EXPECT_EQ(empty.Go(BPoint(10, 10), true, true, false), nullptr);
	BMenu* more = fMenu->FindItem("More")->Submenu();
	EXPECT_EQ(static_cast<BPopUpMenu*>(nullptr), dynamic_cast<BPopUpMenu*>(more));
	auto* nested = new BPopUpMenu("nested");
	nested->AddItem(new BMenuItem("x", nullptr));
	fMenu->AddItem(nested);
	EXPECT_EQ(nested->Go(BPoint(10, 10), true, true, false), nullptr);
	EXPECT_TRUE(MenuWindows().empty());
}

TEST_F(PopUpMenuTest, ScreenshotOfAnOpenMenuWithASubmenu)
{
	EXPECT_EQ(fMenu->Go(BPoint(20, 20), true, true, true), nullptr);
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	fDisplay->InjectMouseMoved(menu, Centre(fMenu->FindItem("More")));
	DisplayWindowId sub = WaitForMenus(2);
	ASSERT_NE(sub, kNoDisplayWindow);
	BMenuItem* deepA = fMenu->FindItem("Deep A");
	fDisplay->InjectMouseMoved(sub, Centre(deepA));
	rgb_color highlight = ui_color(B_MENU_SELECTED_BACKGROUND_COLOR);
	ASSERT_TRUE(WaitForColor(sub, int32(deepA->Frame().right) - 2,
		int32(deepA->Frame().top) + 1, highlight));
	// The superitem stays highlighted while its submenu is open.
	BRect moreFrame = fMenu->FindItem("More")->Frame();
	EXPECT_EQ(At(menu, int32(moreFrame.left) + 2, int32(moreFrame.top) + 1), highlight);
	EXPECT_EQ(At(menu, 0, 0), ControlLook::BorderColor(true));

	const char* directory = getenv("KEZ_SCREENSHOT_DIR");
	std::string path = std::string(directory != nullptr ? directory : "/tmp")
		+ "/kez-menu-open.png";
	SaveScreenArea(BRect(0, 0, 299, 159), {menu, sub}, path.c_str());
	if (directory == nullptr)
		unlink(path.c_str());
}

}  // namespace
}  // namespace kit::test
