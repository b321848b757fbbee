// BDragger on the headless display: a press that moves drags the target's archive with the
// target's frame as the outline, a click alone drags nothing, the menu's About reaches the
// target and its removal reaches the shelf, and the archive brings the handle back with it.
#include "kit/app/AppDefs.h"
#include "kit/interface/Dragger.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "tests/kit/interface/HeadlessFixture.h"

namespace kit::test {
namespace {

// The dragged view: counts About requests; a looper-less handler records what the shelf gets.
class Chart : public BView {
public:
	Chart(BRect frame) : BView(frame, "chart", B_FOLLOW_NONE, B_WILL_DRAW) {}
	void MessageReceived(BMessage* message) override
	{
		if (message->what == B_ABOUT_REQUESTED)
			abouts++;
		else
			BView::MessageReceived(message);
	}
	std::atomic<int32> abouts{0};
};

class Catcher : public BView {
public:
	Catcher(BRect frame) : BView(frame, "catcher", B_FOLLOW_NONE, 0) {}
	void MessageReceived(BMessage* message) override
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fMessages.push_back(*message);
	}
	std::vector<BMessage> Messages()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fMessages;
	}

private:
	std::mutex fMutex;
	std::vector<BMessage> fMessages;
};

class DraggerTest : public HeadlessTest {
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		fWindow = new BWindow(BRect(100, 100, 399, 299), "Kez", B_TITLED_WINDOW, 0);
		fChart = new Chart(BRect(20, 30, 119, 79));
		fDragger = new BDragger(BRect(0, 0, 7, 7), fChart, B_FOLLOW_LEFT | B_FOLLOW_TOP);
		fChart->AddChild(fDragger);
		fCatcher = new Catcher(BRect(200, 100, 299, 199));
		fWindow->AddChild(fChart);
		fWindow->AddChild(fCatcher);
		fId = Show(fWindow);
	}

	BWindow* fWindow = nullptr;
	Chart* fChart = nullptr;
	BDragger* fDragger = nullptr;
	Catcher* fCatcher = nullptr;
	DisplayWindowId fId = kNoDisplayWindow;
};

TEST_F(DraggerTest, PressAndMoveDragsTheTargetsArchive)
{
	// A click without moving drags nothing.
	fDisplay->InjectMouseDown(fId, BPoint(22, 32), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseUp(fId, BPoint(22, 32));
	Settle(fWindow);
	EXPECT_FALSE(fDisplay->IsDragging());

	fDisplay->InjectMouseDown(fId, BPoint(22, 32), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseMoved(fId, BPoint(26, 32));
	ASSERT_TRUE(WaitUntil([&] { return fDisplay->IsDragging(); }));
	DragSpec spec = fDisplay->CurrentDrag();
	EXPECT_EQ(spec.width, 100);   // the chart's frame
	EXPECT_EQ(spec.height, 50);
	EXPECT_EQ(spec.offset, BPoint(6, 2));
	EXPECT_TRUE(spec.image.empty());
	fDisplay->InjectMouseMoved(fId, BPoint(250, 150));
	fDisplay->InjectMouseUp(fId, BPoint(250, 150));
	ASSERT_TRUE(WaitUntil([&] { return fCatcher->Messages().size() == 1; }));

	BMessage drop = fCatcher->Messages()[0];
	EXPECT_EQ(drop.what, uint32(B_ARCHIVED_OBJECT));
	EXPECT_TRUE(drop.WasDropped());
	EXPECT_EQ(drop.DropPoint(), BPoint(350, 250));
	// The replicant comes back with its handle, which finds its new target.
	auto view = std::make_unique<BView>(&drop);
	EXPECT_EQ(view->Frame(), fChart->Frame());
	ASSERT_EQ(view->CountChildren(), 1);
	auto* dragger = dynamic_cast<BDragger*>(view->ChildAt(0));
	ASSERT_NE(dragger, nullptr);
	EXPECT_EQ(dragger->Target(), view.get());
}

TEST_F(DraggerTest, InAShelfPressAndMoveMovesTheWindowInsteadOfDragging)
{
	ASSERT_TRUE(fWindow->Lock());
	DraggerPrivate::SetShelf(*fDragger, BMessenger(fCatcher));
	fWindow->Unlock();
	fDisplay->InjectMouseDown(fId, BPoint(22, 32), B_PRIMARY_MOUSE_BUTTON);
	fDisplay->InjectMouseMoved(fId, BPoint(72, 52));
	ASSERT_TRUE(WaitUntil([&] { return fDisplay->Spec(fId).frame.LeftTop() == BPoint(150, 120); }))
		<< "at " << fDisplay->Spec(fId).frame.left << "," << fDisplay->Spec(fId).frame.top;
	fDisplay->InjectMouseUp(fId, BPoint(22, 32));
	Settle(fWindow);
	EXPECT_FALSE(fDisplay->IsDragging());
	EXPECT_TRUE(fCatcher->Messages().empty());
}

TEST_F(DraggerTest, MenuOffersAboutAndRemovalInAShelf)
{
	auto labels = [&] {
		std::vector<std::string> result;
		BPopUpMenu* menu = fDragger->PopUp();
		for (int32 i = 0; menu != nullptr && i < menu->CountItems(); i++)
			result.push_back(menu->ItemAt(i)->Label());
		return result;
	};
	fDisplay->InjectMouseDown(fId, BPoint(22, 32), B_SECONDARY_MOUSE_BUTTON);
	fDisplay->InjectMouseUp(fId, BPoint(22, 32));
	Settle(fWindow);
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(labels(), std::vector<std::string>{"About"});
	DraggerPrivate::SetShelf(*fDragger, BMessenger(fCatcher));
	fWindow->Unlock();
	fDisplay->InjectMouseDown(fId, BPoint(22, 32), B_SECONDARY_MOUSE_BUTTON);
	fDisplay->InjectMouseUp(fId, BPoint(22, 32));
	Settle(fWindow);
	ASSERT_TRUE(fWindow->Lock());
	EXPECT_EQ(labels(), (std::vector<std::string>{"About", "Remove replicant"}));
	fWindow->Unlock();

	// The items' messages, as the menu sends them to the dragger.
	BMessenger dragger(fDragger);
	dragger.SendMessage(kMsgDraggerAbout);
	dragger.SendMessage(kMsgDraggerRemove);
	ASSERT_TRUE(WaitUntil([&] { return fChart->abouts == 1; }));
	ASSERT_TRUE(WaitUntil([&] { return fCatcher->Messages().size() == 1; }));
	BMessage remove = fCatcher->Messages()[0];
	EXPECT_EQ(remove.what, uint32(kMsgRemoveReplicant));
	BMessenger target;
	ASSERT_EQ(remove.FindMessenger("target", &target), B_OK);
	EXPECT_EQ(target, BMessenger(fChart));
}

}  // namespace
}  // namespace kit::test
