// BMenuBar and BMenuField in a window on the headless display: Ctrl shortcuts of the bar's
// items (also added and removed later, disabled, untargeted), opening a title's menu with a
// click, the bar's size, and a menu field whose button follows the marked item; with a
// screenshot of a window with both and an open menu.
#include <cstdlib>
#include <unistd.h>

#include "kit/interface/ControlLook.h"
#include "kit/interface/MenuBar.h"
#include "kit/interface/MenuField.h"
#include "kit/interface/PopUpMenu.h"
#include "tests/kit/interface/MenuFixture.h"

namespace kit::test {
namespace {

constexpr uint32 kCtrl = B_COMMAND_KEY | B_CONTROL_KEY;

// A window that hands what it receives to the log.
class MenuLoggingWindow : public BWindow {
public:
	MenuLoggingWindow(BRect frame, MenuMessageLog* log)
		: BWindow(frame, "bar window", B_TITLED_WINDOW, 0), fLog(log) {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'abou' || message->what == 'untg')
			fLog->PostMessage(message);
		else
			BWindow::MessageReceived(message);
	}

private:
	MenuMessageLog* fLog;
};

class MenuBarTest : public MenuTest {
protected:
	// A window with a bar holding "File" (Preferences Ctrl+P, separator, About Ctrl+A sent
	// to the window, Quit Ctrl+Q disabled) and "Edit" (a direct command, no menu).
	void BuildWindow()
	{
		fWindow = new MenuLoggingWindow(BRect(50, 50, 349, 199), fLog);
		fBar = new BMenuBar(BRect(0, 0, 32767, 15), "");
		fFile = new BMenu("File");
		fFile->AddItem(new BMenuItem("Preferences", new BMessage('pref'), 'P'));
		fFile->AddSeparatorItem();
		auto* about = new BMenuItem("About", new BMessage('abou'), 'A');
		fFile->AddItem(about);
		auto* quit = new BMenuItem("Quit", new BMessage('quit'), 'Q');
		quit->SetEnabled(false);
		fFile->AddItem(quit);
		fBar->AddItem(fFile);
		fBar->AddItem(new BMenuItem("Edit", new BMessage('edit')));
		fFile->ItemAt(0)->SetTarget(fLog);
		fFile->ItemAt(3)->SetTarget(fLog);
		fBar->ItemAt(1)->SetTarget(fLog);
		fWindow->AddChild(fBar);
		fId = Show(fWindow);
	}

	uint32 LastWhat()
	{
		std::vector<BMessage> messages = fLog->Messages();
		return messages.empty() ? 0 : messages.back().what;
	}

	MenuLoggingWindow* fWindow = nullptr;   // quits in TearDown
	BMenuBar* fBar = nullptr;           // owned by the window
	BMenu* fFile = nullptr;
	DisplayWindowId fId = kNoDisplayWindow;
};

TEST_F(MenuBarTest, TheBarFitsItsItemsAndTheWindowsWidth)
{
	BuildWindow();
	ASSERT_TRUE(fWindow->Lock());
	BRect frame = fBar->Frame();
	float height = 0;
	fBar->GetPreferredSize(nullptr, &height);
	BRect edit = fBar->ItemAt(1)->Frame();
	BRect file = fBar->ItemAt(0)->Frame();
	fWindow->Unlock();
	EXPECT_EQ(frame, BRect(0, 0, 299, height));
	EXPECT_GT(height, 15);
	EXPECT_EQ(file.left, 0);
	EXPECT_EQ(edit.left, file.right + 1);
	EXPECT_EQ(edit.bottom, height - 1);
}

TEST_F(MenuBarTest, CtrlShortcutsInvokeEnabledItemsOnly)
{
	BuildWindow();
	fDisplay->InjectKey(fId, "p", kCtrl);
	ASSERT_TRUE(fLog->WaitFor(1));
	BMessage sent = fLog->Messages()[0];
	EXPECT_EQ(sent.what, uint32('pref'));
	void* source = nullptr;
	sent.FindPointer("source", &source);
	EXPECT_EQ(source, fFile->ItemAt(0));

	// Disabled Quit: nothing, and not the window's own Ctrl+Q either. An untargeted item goes
	// to the bar's window. The messages arrive in order, so only About follows.
	fDisplay->InjectKey(fId, "q", kCtrl);
	fDisplay->InjectKey(fId, "a", kCtrl);
	ASSERT_TRUE(fLog->WaitFor(2));
	EXPECT_EQ(fLog->Messages().size(), 2u);
	EXPECT_EQ(LastWhat(), uint32('abou'));

	// Items added to an attached bar register their keys, removed ones take them away.
	ASSERT_TRUE(fWindow->Lock());
	auto* late = new BMenuItem("Late", new BMessage('untg'), 'L', B_SHIFT_KEY);
	fFile->AddItem(late);
	std::unique_ptr<BMenuItem> gone(fFile->RemoveItem(int32(0)));
	fWindow->Unlock();
	fDisplay->InjectKey(fId, "p", kCtrl);
	fDisplay->InjectKey(fId, "L", kCtrl | B_SHIFT_KEY);
	ASSERT_TRUE(fLog->WaitFor(3));
	EXPECT_EQ(fLog->Messages().size(), 3u);
	EXPECT_EQ(LastWhat(), uint32('untg'));
}

// The bar's menus with the keys: Down walks "File" (over the separator and disabled Quit),
// Right on an item without a submenu goes to the next title with a menu ("View", past
// "Edit", which has none) and opens it on its first item, again round to "File"; Left back;
// Return chooses.
TEST_F(MenuBarTest, KeysWalkTheBarsMenusAndChoose)
{
	BuildWindow();
	ASSERT_TRUE(fWindow->Lock());
	auto* view = new BMenu("View");
	view->AddItem(new BMenuItem("Zoom", new BMessage('zoom')));
	fBar->AddItem(view);
	fWindow->Unlock();
	Click(fId, Centre(fBar->ItemAt(0)));
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	// Each key goes to the newest menu, as the keyboard grab of an open menu sends it.
	auto press = [&](char key) {
		const char bytes[] = {key, 0};
		std::vector<DisplayWindowId> menus = MenuWindows();
		ASSERT_FALSE(menus.empty());
		fDisplay->InjectKey(menus.back(), bytes);
	};
	auto shows = [&](BMenuItem* title, BMenuItem* item) {
		return WaitUntil([&] {
			std::vector<DisplayWindowId> menus = MenuWindows();
			return title->IsSelected() && item->IsSelected() && menus.size() == 1
				&& fDisplay->Spec(menus[0]).popUp;
		});
	};
	press(char(B_DOWN_ARROW));
	press(char(B_DOWN_ARROW));
	EXPECT_TRUE(shows(fBar->ItemAt(0), fFile->ItemAt(2)));
	press(char(B_DOWN_ARROW));
	EXPECT_TRUE(shows(fBar->ItemAt(0), fFile->ItemAt(0)));
	press(char(B_RIGHT_ARROW));
	EXPECT_TRUE(shows(fBar->ItemAt(2), view->ItemAt(0)));
	press(char(B_RIGHT_ARROW));
	EXPECT_TRUE(shows(fBar->ItemAt(0), fFile->ItemAt(0)));
	press(char(B_LEFT_ARROW));
	EXPECT_TRUE(shows(fBar->ItemAt(2), view->ItemAt(0)));
	press(char(B_LEFT_ARROW));
	EXPECT_TRUE(shows(fBar->ItemAt(0), fFile->ItemAt(0)));
	press(char(B_DOWN_ARROW));
	press(char(B_RETURN));
	ASSERT_TRUE(fLog->WaitFor(1));
	EXPECT_EQ(LastWhat(), uint32('abou'));
	EXPECT_EQ(WaitForMenus(0), kNoDisplayWindow);
	EXPECT_TRUE(WaitUntil([&] { return !fBar->IsTracking(); }));
}

TEST_F(MenuBarTest, AClickOnATitleOpensItsMenuBelowIt)
{
	BuildWindow();
	BMenuItem* fileTitle = fBar->ItemAt(0);
	Click(fId, Centre(fileTitle));
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	EXPECT_TRUE(fBar->IsTracking());
	BRect title = fileTitle->Frame().OffsetByCopy(fWindow->Frame().LeftTop());
	EXPECT_EQ(fDisplay->Frame(menu).LeftTop(), BPoint(title.left, fWindow->Frame().top
		+ fBar->Frame().bottom + 1));
	// The title shows pressed while its menu is open.
	EXPECT_TRUE(WaitForColor(fId, int32(fileTitle->Frame().left) + 2, 2,
		ui_color(B_MENU_SELECTED_BACKGROUND_COLOR)));

	Click(menu, Centre(fFile->ItemAt(0)));
	ASSERT_TRUE(fLog->WaitFor(1));
	EXPECT_EQ(LastWhat(), uint32('pref'));
	EXPECT_EQ(WaitForMenus(0), kNoDisplayWindow);
	EXPECT_TRUE(WaitUntil([&] { return !fBar->IsTracking(); }));

	// A second click on the open title closes its menu; a title without a menu is a command.
	Click(fId, Centre(fileTitle));
	ASSERT_NE(WaitForMenus(1), kNoDisplayWindow);
	Click(fId, Centre(fileTitle));
	EXPECT_EQ(WaitForMenus(0), kNoDisplayWindow);
	EXPECT_TRUE(WaitUntil([&] { return !fBar->IsTracking(); }));
	Click(fId, Centre(fBar->ItemAt(1)));
	ASSERT_TRUE(fLog->WaitFor(2));
	EXPECT_EQ(LastWhat(), uint32('edit'));
}

class MenuFieldTest : public MenuTest {
protected:
	void BuildWindow()
	{
		fWindow = new BWindow(BRect(100, 100, 399, 199), "field window", B_TITLED_WINDOW, 0);
		auto* panel = new BView(BRect(0, 0, 299, 99), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
		panel->SetViewColor(ControlLook::PanelColor());
		auto* menu = new BPopUpMenu("ColorPM");
		for (const char* label : {"< none >", "Chart", "Background", "Border"})
			menu->AddItem(new BMenuItem(label, new BMessage('ctgt')));
		menu->ItemAt(0)->SetMarked(true);
		menu->SetTargetForItems(fLog);
		fField = new BMenuField(BRect(10, 10, 209, 20), "", "Target:", menu);
		panel->AddChild(fField);
		fWindow->AddChild(panel);
		fId = Show(fWindow);
	}

	BWindow* fWindow = nullptr;
	BMenuField* fField = nullptr;   // owned by the window
	DisplayWindowId fId = kNoDisplayWindow;
};

TEST_F(MenuFieldTest, TheButtonShowsTheMarkedItemAndOpensTheMenuBelowIt)
{
	BuildWindow();
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_STREQ(fField->MenuItem()->Label(), "< none >");
	fField->Menu()->FindItem("Chart")->SetMarked(true);
	EXPECT_STREQ(fField->MenuItem()->Label(), "Chart");
	BRect button = fField->ConvertToScreen(fField->MenuBar()->Frame());
	BPoint click = fField->MenuBar()->ConvertToParent(BPoint(10, 5))
		+ fField->Frame().LeftTop();
	fWindow->Unlock();
	EXPECT_GT(button.Height(), 15);

	Click(fId, click);
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	BRect frame = fDisplay->Frame(menu);
	EXPECT_EQ(frame.LeftTop(), BPoint(button.left, button.bottom + 1));
	EXPECT_GE(frame.Width(), button.Width());

	BMenuItem* background = fField->Menu()->FindItem("Background");
	Click(menu, Centre(background));
	ASSERT_TRUE(fLog->WaitFor(1));
	void* source = nullptr;
	fLog->Messages()[0].FindPointer("source", &source);
	EXPECT_EQ(source, background);
	ASSERT_TRUE(WaitUntil([&] { return !fField->MenuBar()->IsTracking(); }));
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_STREQ(fField->MenuItem()->Label(), "Background");
	EXPECT_TRUE(background->IsMarked());
	EXPECT_FALSE(fField->Menu()->FindItem("Chart")->IsMarked());

	// Disabled, the button does not open.
	fField->SetEnabled(false);
	EXPECT_FALSE(fField->MenuItem()->IsEnabled());
	fWindow->Unlock();
	fDisplay->InjectMouseDown(fId, click, B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseUp(fId, click);
	Settle(fWindow);
	EXPECT_FALSE(fField->MenuBar()->IsTracking());
	EXPECT_TRUE(MenuWindows().empty());
}

TEST_F(MenuFieldTest, ScreenshotOfAWindowWithABarAFieldAndAnOpenMenu)
{
	fWindow = new BWindow(BRect(40, 40, 339, 179), "screenshot", B_TITLED_WINDOW, 0);
	auto* panel = new BView(BRect(0, 0, 299, 139), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
	panel->SetViewColor(ControlLook::PanelColor());
	auto* bar = new BMenuBar(BRect(0, 0, 32767, 15), "");
	auto* file = new BMenu("File");
	file->AddItem(new BMenuItem("Preferences", new BMessage('pref'), 'P'));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("About", new BMessage('abou'), 'A'));
	file->AddSeparatorItem();
	file->AddItem(new BMenuItem("Quit", new BMessage('quit'), 'Q'));
	bar->AddItem(file);
	bar->AddItem(new BMenu("Help"));
	auto* mode = new BPopUpMenu("");
	mode->AddItem(new BMenuItem("Chart", nullptr));
	mode->AddItem(new BMenuItem("Gauge", nullptr));
	mode->ItemAt(0)->SetMarked(true);
	auto* field = new BMenuField(BRect(110, 40, 290, 50), "", "Mode:", mode);
	auto* disabled = new BPopUpMenu("");
	disabled->AddItem(new BMenuItem("Average", nullptr));
	disabled->ItemAt(0)->SetMarked(true);
	auto* aaField = new BMenuField(BRect(110, 75, 290, 85), "", "AA target:", disabled);
	aaField->SetEnabled(false);
	float divider = std::max(field->Divider(), aaField->Divider());
	field->SetDivider(divider);
	aaField->SetDivider(divider);
	panel->AddChild(field);
	panel->AddChild(aaField);
	fWindow->AddChild(panel);
	fWindow->AddChild(bar);
	fId = Show(fWindow);
	Settle(fWindow);
	const char* directory = getenv("KEZ_SCREENSHOT_DIR");
	std::string folder = directory != nullptr ? directory : "/tmp";
	BRect area(30, 30, 349, 189);
	std::vector<std::string> paths;
	paths.push_back(folder + "/kez-menu-window.png");
	SaveScreenArea(area, {fId}, paths.back().c_str());

	// The field's menu, opened under its button with the marked item checked.
	ASSERT_TRUE(fWindow->Lock());
	BPoint button = field->ConvertToParent(field->MenuBar()->Frame().LeftTop()) + BPoint(8, 8);
	fWindow->Unlock();
	Click(fId, button);
	DisplayWindowId menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	fDisplay->InjectMouseMoved(menu, Centre(mode->ItemAt(1)));
	BRect gauge = mode->ItemAt(1)->Frame();
	ASSERT_TRUE(WaitForColor(menu, int32(gauge.right) - 2, int32(gauge.top) + 1,
		ui_color(B_MENU_SELECTED_BACKGROUND_COLOR)));
	Settle(fWindow);
	paths.push_back(folder + "/kez-menu-field-open.png");
	SaveScreenArea(area, {fId, menu}, paths.back().c_str());
	const char escape[] = {char(B_ESCAPE), 0};
	fDisplay->InjectKey(menu, escape);
	ASSERT_EQ(WaitForMenus(0), kNoDisplayWindow);
	ASSERT_TRUE(WaitUntil([&] { return !field->MenuBar()->IsTracking(); }));

	// The bar's menu with its shortcuts, one item highlighted.
	Click(fId, Centre(bar->ItemAt(0)));
	menu = WaitForMenus(1);
	ASSERT_NE(menu, kNoDisplayWindow);
	fDisplay->InjectMouseMoved(menu, Centre(file->ItemAt(2)));
	BRect about = file->ItemAt(2)->Frame();
	ASSERT_TRUE(WaitForColor(menu, int32(about.right) - 2, int32(about.top) + 1,
		ui_color(B_MENU_SELECTED_BACKGROUND_COLOR)));
	Settle(fWindow);
	paths.push_back(folder + "/kez-menu-bar-open.png");
	SaveScreenArea(area, {fId, menu}, paths.back().c_str());
	for (const std::string& path : paths) {
		if (directory == nullptr)
			unlink(path.c_str());
	}
	fWindow->Lock();
	// Closing the window ends the bar's session.
	fWindow->Quit();
	EXPECT_EQ(WaitForMenus(0), kNoDisplayWindow);
}

}  // namespace
}  // namespace kit::test
