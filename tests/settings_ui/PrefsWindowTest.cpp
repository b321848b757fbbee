// The settings window's page protocol: the first page selected, "Revert" reverting only the
// shown page, "Revert all", "Cancel" reverting all and closing, the close box keeping
// changes; and the layout of the tab view and the button strip as the window is resized.
// Expected positions are written out from the proportions, not from the code's constants.
#include "settings_ui/PrefsWindow.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/KezMessages.h"
#include "kit/interface/Button.h"
#include "settings_ui/DDTabView.h"
#include "settings_ui/PrefsButtonView.h"
#include "settings_ui/PrefsTab.h"
#include "tests/kit/interface/HeadlessFixture.h"
#include "tests/windows/WindowTestSupport.h"

namespace {

// A page that records the protocol calls it gets, in a log shared by all pages.
class RecordingPage : public PrefsTab {
public:
	RecordingPage(const char* name, std::vector<std::string>* log, std::mutex* mutex)
		: PrefsTab(name), fLog(log), fMutex(mutex) {}

	void GetState() override { Note("GetState"); }
	void Revert() override { Note("Revert"); }
	bool SavePrefsForDD(BMessage*) override { return false; }

private:
	void Note(const char* what)
	{
		std::lock_guard<std::mutex> guard(*fMutex);
		fLog->push_back(std::string(what) + " " + Name());
	}

	std::vector<std::string>* fLog;
	std::mutex* fMutex;
};

class PrefsWindowTest : public kit::test::HeadlessTest {
protected:
	void Open(BRect frame = BRect(50, 50, 490, 330))
	{
		receiver = new test::KeepingLooper();
		receiver->Run();
		window = new PrefsWindow(frame, "Chart preferences", receiver, &slot);
		slot = window;
		for (const char* name : {"One", "Two", "Three"})
			window->AddPrefsTab(new RecordingPage(name, &log, &mutex));
		id = Show(window);
		Settle(window);
		Clear();
	}

	void TearDown() override
	{
		HeadlessTest::TearDown();
		if (receiver != nullptr && receiver->Lock())
			receiver->Quit();
	}

	std::vector<std::string> Log()
	{
		std::lock_guard<std::mutex> guard(mutex);
		return log;
	}
	void Clear()
	{
		std::lock_guard<std::mutex> guard(mutex);
		log.clear();
	}

	void Press(BButton* button)
	{
		window->Lock();
		BPoint where = button->ConvertToScreen(button->Bounds().LeftTop() + BPoint(5, 5))
			- window->Frame().LeftTop();
		window->Unlock();
		fDisplay->InjectMouseDown(id, where, B_PRIMARY_MOUSE_BUTTON);
		fDisplay->InjectMouseUp(id, where);
		Settle(window);
	}

	test::KeepingLooper* receiver = nullptr;
	PrefsWindow* window = nullptr;
	PrefsWindow* slot = nullptr;
	kit::DisplayWindowId id = kit::kNoDisplayWindow;
	std::mutex mutex;
	std::vector<std::string> log;
};

TEST_F(PrefsWindowTest, FirstPageIsSelectedAndShowsItsStateWhenShown)
{
	receiver = new test::KeepingLooper();
	receiver->Run();
	window = new PrefsWindow(BRect(50, 50, 490, 330), "Chart preferences", receiver, &slot);
	for (const char* name : {"One", "Two"})
		window->AddPrefsTab(new RecordingPage(name, &log, &mutex));
	id = Show(window);
	Settle(window);
	window->Lock();
	EXPECT_EQ(window->TabView()->Selection(), 0);
	ASSERT_EQ(window->Pages().size(), 2u);
	EXPECT_EQ(window->Pages()[1]->Owner(), window->TabView());
	window->Unlock();
	// Only the shown page is attached, and it shows its object's state.
	EXPECT_EQ(Log(), (std::vector<std::string>{"GetState One"}));
}

TEST_F(PrefsWindowTest, ButtonsRevertTheShownPageAllPagesOrCancel)
{
	Open();
	window->Lock();
	window->TabView()->Select(1);
	window->Unlock();
	Clear();
	// "Revert" on the second page reverts only that page, then every page refreshes.
	Press(window->ButtonView()->RevertButton());
	EXPECT_EQ(Log(), (std::vector<std::string>{"Revert Two", "GetState One", "GetState Two",
		"GetState Three"}));
	Clear();
	Press(window->ButtonView()->RevertAllButton());
	EXPECT_EQ(Log(), (std::vector<std::string>{"Revert One", "Revert Two", "Revert Three",
		"GetState One", "GetState Two", "GetState Three"}));
	Clear();
	// "Cancel" reverts everything and closes the window, which hands on its archive.
	BMessenger messenger(window);
	Press(window->ButtonView()->CancelButton());
	EXPECT_TRUE(kit::test::WaitUntil([&] { return !messenger.IsValid(); }));
	EXPECT_EQ(Log(), (std::vector<std::string>{"Revert One", "Revert Two", "Revert Three"}));
	BMessage closing;
	ASSERT_TRUE(receiver->WaitFor(MSG_STORE_ARCHIVE, &closing));
	EXPECT_EQ(test::PointerIn(closing, "Container"), &slot);
	BMessage gone;
	EXPECT_TRUE(receiver->WaitFor(kMsgWindowGone, &gone));
}

TEST_F(PrefsWindowTest, TheCloseBoxKeepsEveryChange)
{
	Open();
	BMessenger messenger(window);
	fDisplay->InjectClose(id);
	EXPECT_TRUE(kit::test::WaitUntil([&] { return !messenger.IsValid(); }));
	EXPECT_TRUE(Log().empty());
	BMessage closing;
	EXPECT_TRUE(receiver->WaitFor(MSG_STORE_ARCHIVE, &closing));
}

TEST_F(PrefsWindowTest, StripKeepsItsHeightAlongTheBottomAndTheButtonsTheirProportions)
{
	Open();
	for (BRect frame : {BRect(50, 50, 490, 330), BRect(50, 50, 850, 500)}) {
		fDisplay->InjectFrame(id, frame);
		Settle(window);
		window->Lock();
		const float width = frame.Width();
		const float height = frame.Height();
		PrefsButtonView* strip = window->ButtonView();
		BButton* cancel = strip->CancelButton();
		BButton* revert = strip->RevertButton();
		BButton* revertAll = strip->RevertAllButton();
		float buttonHeight = 0;
		cancel->GetPreferredSize(nullptr, &buttonHeight);
		const float stripHeight = 1.2f * buttonHeight;
		EXPECT_NEAR(strip->Frame().top, height - stripHeight + 1, 0.01) << width;
		EXPECT_FLOAT_EQ(strip->Frame().Width(), width);
		EXPECT_NEAR(strip->Frame().Height(), stripHeight, 0.01);
		EXPECT_NEAR(window->TabView()->Frame().Height(), height - stripHeight, 0.01);
		EXPECT_FLOAT_EQ(window->TabView()->Frame().Width(), width);
		// Centred vertically, left to right, equal gaps, the row ending at 98 %.
		EXPECT_NEAR(cancel->Frame().top, (stripHeight - cancel->Frame().Height()) / 2, 0.01);
		EXPECT_FLOAT_EQ(revertAll->Frame().top, cancel->Frame().top);
		const float gap = revert->Frame().left - revertAll->Frame().right;
		EXPECT_NEAR(cancel->Frame().left - revert->Frame().right, gap, 0.01);
		EXPECT_NEAR(revertAll->Frame().left, 0.18f * width + 2 * gap, 0.01);
		EXPECT_NEAR(cancel->Frame().right, 0.98f * width, 0.01);
		// The page fills the tab view inside a 5-pixel margin below the tabs.
		PrefsTab* page = window->Pages()[0];
		EXPECT_EQ(page->Frame().LeftTop(), BPoint(5, 5));
		window->Unlock();
	}
}

}  // namespace
