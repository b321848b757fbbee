// SmartWindow on the headless display: the archive handed over at closing (to whom, with
// what, how deep), the "gone" notice that lets the owner clear its pointer, windows restored
// from archives (also damaged ones, and ones stored on a monitor that is gone), and a
// receiver that went away first.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/KezMessages.h"
#include "kit/display/headless/HeadlessDisplay.h"
#include "kit/kernel/OS.h"
#include "kit/interface/View.h"
#include "tests/windows/WindowTestSupport.h"
#include "windows/SmartWindow.h"

namespace {

using kit::test::WaitUntil;

class SmartWindowTest : public ::testing::Test {
protected:
	void SetUp() override
	{
		auto display = std::make_unique<kit::HeadlessDisplay>(800, 600);
		fDisplay = display.get();
		kit::Display::SetDefault(std::move(display));
		fReceiver = new test::KeepingLooper;   // deleted by its Quit
		fReceiver->Run();
	}

	void TearDown() override
	{
		if (fReceiver != nullptr && fReceiver->Lock())
			fReceiver->Quit();
		kit::Display::SetDefault(nullptr);
	}

	// Shows the window, closes it as the window manager's button does, and waits until it
	// is gone.
	void ShowAndClose(SmartWindow* window)
	{
		BMessenger messenger(window);
		window->Show();
		thread_id thread = window->Thread();
		messenger.SendMessage(B_QUIT_REQUESTED);
		// Its thread, not only its messenger: the window tears its display window down last.
		thread_info info;
		ASSERT_TRUE(WaitUntil([&] { return get_thread_info(thread, &info) != B_OK; }));
	}

	std::vector<std::string> Classes(const BMessage& archive)
	{
		std::vector<std::string> names;
		const char* name = nullptr;
		for (int32 i = 0; archive.FindString("class", i, &name) == B_OK; i++)
			names.push_back(name);
		return names;
	}

	kit::HeadlessDisplay* fDisplay = nullptr;   // owned by the kit's display slot
	test::KeepingLooper* fReceiver = nullptr;
	SmartWindow* fOwnerPointer = nullptr;       // what an owner keeps
};

TEST_F(SmartWindowTest, ClosingHandsTheArchiveToTheHandlerAndThenSaysTheWindowIsGone)
{
	auto* window = new SmartWindow(BRect(40, 50, 339, 249), "Probe", fReceiver, &fOwnerPointer,
		0);
	fOwnerPointer = window;
	window->SetSizeLimits(120, 900, 80, 700);
	ShowAndClose(window);

	BMessage closing;
	ASSERT_TRUE(fReceiver->WaitFor(MSG_STORE_ARCHIVE, &closing));
	EXPECT_EQ(test::PointerIn(closing, "Window"), window);
	EXPECT_STREQ(closing.GetString("Name", ""), "Probe");
	EXPECT_EQ(test::PointerIn(closing, "Container"), &fOwnerPointer);
	BMessage archive;
	ASSERT_EQ(closing.FindMessage("Archive", &archive), B_OK);
	EXPECT_EQ(Classes(archive).back(), "SmartWindow");
	EXPECT_EQ(archive.GetInt32("sw:flags", -1), 0);
	EXPECT_FALSE(archive.HasInt32("_wspace"));
	EXPECT_EQ(test::RectIn(archive, "_frame"), BRect(40, 50, 339, 249));
	EXPECT_STREQ(archive.GetString("_title", ""), "Probe");

	BMessage gone;
	ASSERT_TRUE(fReceiver->WaitFor(kMsgWindowGone, &gone));
	EXPECT_EQ(test::PointerIn(gone, "Window"), window);
	EXPECT_EQ(test::PointerIn(gone, "Container"), &fOwnerPointer);
	std::vector<uint32> order{MSG_STORE_ARCHIVE, kMsgWindowGone};
	EXPECT_EQ(fReceiver->Whats(), order) << "the archive first, then the notice";
	EXPECT_EQ(fOwnerPointer, window) << "the window never writes into its owner";
}

TEST_F(SmartWindowTest, BitsBeyondTheFirstMakeTheClosingArchiveDeep)
{
	struct Case {
		uint32 flags;
		bool deep;
	} cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.flags);
		auto* receiver = new test::KeepingLooper;
		receiver->Run();
		auto* window = new SmartWindow(BRect(10, 10, 209, 109), "Deep", receiver, nullptr,
			c.flags);
		window->AddChild(new BView(BRect(0, 0, 50, 50), "child", B_FOLLOW_NONE, 0));
		ShowAndClose(window);
		BMessage closing, archive;
		ASSERT_TRUE(receiver->WaitFor(MSG_STORE_ARCHIVE, &closing));
		ASSERT_EQ(closing.FindMessage("Archive", &archive), B_OK);
		EXPECT_EQ(archive.HasMessage("_views"), c.deep);
		EXPECT_EQ(archive.GetInt32("sw:flags", -1), int32(c.flags));
		receiver->Lock();
		receiver->Quit();
	}
}

TEST_F(SmartWindowTest, ARestoredWindowKeepsItsStateAndIsBroughtOntoAMonitor)
{
	auto* original = new SmartWindow(BRect(100, 120, 499, 419), "Stored", nullptr, nullptr, 2);
	original->SetSizeLimits(150, 1000, 100, 1000);
	BMessage archive;
	ASSERT_EQ(original->Archive(&archive, false), B_OK);
	original->Quit();

	auto* restored = new SmartWindow(&archive, fReceiver, nullptr);
	EXPECT_EQ(restored->Frame(), BRect(100, 120, 499, 419));
	EXPECT_STREQ(restored->Title(), "Stored");
	EXPECT_EQ(restored->SmartFlags(), 2u);
	float limits[4];
	restored->GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
	EXPECT_EQ(std::vector<float>(limits, limits + 4), (std::vector<float>{150, 1000, 100, 1000}));
	BMessage again;
	restored->Archive(&again, false);
	EXPECT_EQ(Classes(again), (std::vector<std::string>{"SmartWindow", "SmartWindow"}))
		<< "each archive adds its own name after the platform's";
	restored->Quit();

	// No "sw:flags", and a frame on the right half of the screen that no monitor shows now.
	archive.RemoveName("sw:flags");
	archive.ReplaceRect("_frame", BRect(600, 100, 799, 299));
	fDisplay->SetMonitorFrames({BRect(0, 0, 399, 599)});
	restored = new SmartWindow(&archive, fReceiver, nullptr);
	EXPECT_EQ(restored->SmartFlags(), 0u);
	EXPECT_EQ(restored->Frame(), BRect(200, 100, 399, 299));
	restored->Quit();
}

TEST_F(SmartWindowTest, AReceiverGoneBeforeTheWindowClosesIsNeverReached)
{
	auto* window = new SmartWindow(BRect(10, 10, 209, 109), "Orphan", fReceiver,
		&fOwnerPointer, 0);
	fReceiver->Lock();
	fReceiver->Quit();
	fReceiver = nullptr;
	// The window closes as ever; under the sanitizers a use of the dead receiver would show.
	ShowAndClose(window);
}

TEST_F(SmartWindowTest, AHandlerInNoLooperGetsNothingAndTheWindowStillCloses)
{
	BHandler loose("loose");
	auto* window = new SmartWindow(BRect(10, 10, 209, 109), "Loose", &loose, &fOwnerPointer,
		0);
	ShowAndClose(window);
	EXPECT_TRUE(fReceiver->Whats().empty());
}

}  // namespace
