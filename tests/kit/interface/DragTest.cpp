// Drag and drop on the headless display: within a window and between two, the drop point in
// screen coordinates, outline and image drags, transit codes while the drag passes over
// views, and drags that end over nothing or are cancelled.
#include <string>

#include "kit/app/AppDefs.h"
#include "kit/interface/Bitmap.h"
#include "tests/kit/interface/HeadlessFixture.h"

namespace kit::test {
namespace {

struct Drop {
	uint32 what = 0;
	std::string text;
	BPoint dropPoint;
	BPoint offset;
};

struct Pass {
	uint32 transit;
	uint32 dragWhat;
	BPoint where;
};

// Records drops and the drags passing over it.
class DropView : public BView {
public:
	DropView(BRect frame, const char* name) : BView(frame, name, B_FOLLOW_NONE, B_WILL_DRAW) {}

	void MouseMoved(BPoint where, uint32 transit, const BMessage* drag) override
	{
		if (drag == nullptr)
			return;
		std::lock_guard<std::mutex> guard(fMutex);
		fPasses.push_back(Pass{transit, drag->what, where});
	}

	void MessageReceived(BMessage* message) override
	{
		if (!message->WasDropped()) {
			BView::MessageReceived(message);
			return;
		}
		Drop drop;
		drop.what = message->what;
		drop.text = message->GetString("text", "");
		drop.dropPoint = message->DropPoint(&drop.offset);
		{
			std::lock_guard<std::mutex> guard(fMutex);
			fDrops.push_back(drop);
		}
		BMessage reply('thnx');
		message->SendReply(&reply);
	}

	std::vector<Drop> Drops()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fDrops;
	}
	std::vector<uint32> Transits()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		std::vector<uint32> transits;
		for (const Pass& pass : fPasses)
			transits.push_back(pass.transit);
		return transits;
	}
	std::vector<Pass> Passes()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fPasses;
	}

private:
	std::mutex fMutex;
	std::vector<Drop> fDrops;
	std::vector<Pass> fPasses;
};

// Starts a drag on the mouse down: an outline of (10, 10, 59, 29) unless `startDrag` says
// otherwise. Counts mouse ups and the replies to its drops.
class SourceView : public DropView {
public:
	using DropView::DropView;

	void MouseDown(BPoint) override
	{
		BMessage message('drag');
		message.AddString("text", "load average");
		if (startDrag)
			startDrag(this, &message);
		else
			DragMessage(&message, BRect(10, 10, 59, 29));
	}
	void MouseUp(BPoint) override { ups++; }
	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'thnx')
			replies++;
		else
			DropView::MessageReceived(message);
	}

	std::function<void(BView*, BMessage*)> startDrag;
	std::atomic<int32> ups{0};
	std::atomic<int32> replies{0};
};

class DragTest : public HeadlessTest {
protected:
	// Window A at (100, 100) holds the source (0..99 square at its left-top) and a drop view
	// at (200, 0); window B at (400, 300) holds a drop view at (50, 50).
	void SetUp() override
	{
		HeadlessTest::SetUp();
		fWindowA = new BWindow(BRect(100, 100, 399, 199), "A", B_TITLED_WINDOW, 0);
		fSource = new SourceView(BRect(0, 0, 99, 99), "source");
		fNear = new DropView(BRect(200, 0, 299, 99), "near");
		fWindowA->AddChild(fSource);
		fWindowA->AddChild(fNear);
		fA = Show(fWindowA);
		fWindowB = new BWindow(BRect(400, 300, 599, 499), "B", B_TITLED_WINDOW, 0);
		fFar = new DropView(BRect(50, 50, 149, 149), "far");
		fWindowB->AddChild(fFar);
		fB = Show(fWindowB);
	}

	// Presses on the source at (20, 15) and waits for the drag to begin.
	bool Press()
	{
		fDisplay->InjectMouseDown(fA, BPoint(20, 15), B_PRIMARY_MOUSE_BUTTON);
		return WaitUntil([&] { return fDisplay->IsDragging(); });
	}

	void SettleAll()
	{
		Settle(fWindowA);
		Settle(fWindowB);
	}

	BWindow* fWindowA = nullptr;
	BWindow* fWindowB = nullptr;
	SourceView* fSource = nullptr;
	DropView* fNear = nullptr;
	DropView* fFar = nullptr;
	DisplayWindowId fA = kNoDisplayWindow;
	DisplayWindowId fB = kNoDisplayWindow;
};

TEST_F(DragTest, DropsOnTheViewUnderThePointerInScreenCoordinates)
{
	struct Case {
		const char* name;
		bool otherWindow;
		BPoint where;        // in the target's window
		BPoint screen;       // what DropPoint must say
	};
	const Case cases[] = {
		{"same window", false, BPoint(230, 40), BPoint(330, 140)},
		{"other window", true, BPoint(60, 70), BPoint(460, 370)},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		DropView* target = test.otherWindow ? fFar : fNear;
		DisplayWindowId id = test.otherWindow ? fB : fA;
		size_t before = target->Drops().size();
		int32 ups = fSource->ups;
		int32 replies = fSource->replies;
		ASSERT_TRUE(Press());
		fDisplay->InjectMouseMoved(id, test.where);
		fDisplay->InjectMouseUp(id, test.where);
		EXPECT_FALSE(fDisplay->IsDragging());
		ASSERT_TRUE(WaitUntil([&] { return target->Drops().size() == before + 1; }));
		Drop drop = target->Drops().back();
		EXPECT_EQ(drop.what, uint32('drag'));
		EXPECT_EQ(drop.text, "load average");
		EXPECT_EQ(drop.dropPoint, test.screen);
		EXPECT_EQ(drop.offset, BPoint(10, 5));
		// The source still hears its release, and the target's reply reaches it.
		EXPECT_TRUE(WaitUntil([&] { return fSource->ups == ups + 1; }));
		EXPECT_TRUE(WaitUntil([&] { return fSource->replies == replies + 1; }));
	}
	SettleAll();
	EXPECT_TRUE(fSource->Drops().empty());
}

TEST_F(DragTest, ViewsPassedOverSeeTheDragWithTransitCodes)
{
	ASSERT_TRUE(Press());
	fDisplay->InjectMouseMoved(fB, BPoint(60, 60));     // into "far"
	fDisplay->InjectMouseMoved(fB, BPoint(70, 60));     // within it
	fDisplay->InjectMouseMoved(fB, BPoint(10, 10));     // window B, no view
	fDisplay->InjectMouseMoved(fB, BPoint(80, 80));     // back in
	fDisplay->InjectMouseMoved(fA, BPoint(250, 50));    // into "near", in the other window
	fDisplay->InjectMouseUp(fA, BPoint(250, 50));
	SettleAll();
	EXPECT_EQ(fFar->Transits(), (std::vector<uint32>{B_ENTERED_VIEW, B_INSIDE_VIEW,
		B_EXITED_VIEW, B_ENTERED_VIEW, B_EXITED_VIEW}));
	std::vector<Pass> passes = fFar->Passes();
	ASSERT_FALSE(passes.empty());
	EXPECT_EQ(passes[0].where, BPoint(10, 10));   // view coordinates
	for (const Pass& pass : passes)
		EXPECT_EQ(pass.dragWhat, uint32('drag'));
	// The view dropped on heard it enter, and no exit after the drop.
	EXPECT_EQ(fNear->Transits(), std::vector<uint32>{B_ENTERED_VIEW});
	EXPECT_EQ(fNear->Drops().size(), 1u);
	EXPECT_TRUE(fFar->Drops().empty());
}

TEST_F(DragTest, EndingOverNothingOrCancelledDeliversNothing)
{
	struct Case {
		const char* name;
		bool cancel;   // Escape instead of a release
	};
	for (const Case& test : {Case{"released over the desktop", false}, Case{"escape", true}}) {
		SCOPED_TRACE(test.name);
		size_t passes = fFar->Transits().size();
		ASSERT_TRUE(Press());
		fDisplay->InjectMouseMoved(fB, BPoint(60, 60));
		if (test.cancel) {
			fDisplay->InjectKey(fA, "\x1b");
			EXPECT_FALSE(fDisplay->IsDragging());
			fDisplay->InjectMouseUp(fB, BPoint(60, 60));
		} else {
			fDisplay->InjectMouseMoved(fB, BPoint(300, 0));   // screen (700, 300): nothing
			fDisplay->InjectMouseUp(fB, BPoint(300, 0));
		}
		EXPECT_FALSE(fDisplay->IsDragging());
		SettleAll();
		// The view left behind is told, so it can drop a highlight.
		std::vector<uint32> transits = fFar->Transits();
		ASSERT_EQ(transits.size(), passes + 2);
		EXPECT_EQ(transits.back(), uint32(B_EXITED_VIEW));
	}
	EXPECT_TRUE(fFar->Drops().empty());
	EXPECT_TRUE(fNear->Drops().empty());
	EXPECT_TRUE(fSource->Drops().empty());
	// The release ends a drag at its source, as a pointer grab does; after Escape it goes to
	// the window under the pointer.
	EXPECT_EQ(fSource->ups, 1);
}

TEST_F(DragTest, OutlineAndImageFollowThePointer)
{
	// Outline (10, 10, 59, 29) with the pointer at (20, 15): 50 x 20 pixels, offset (10, 5).
	ASSERT_TRUE(Press());
	DragSpec outline = fDisplay->CurrentDrag();
	EXPECT_EQ(outline.width, 50);
	EXPECT_EQ(outline.height, 20);
	EXPECT_EQ(outline.offset, BPoint(10, 5));
	EXPECT_TRUE(outline.image.empty());
	EXPECT_EQ(outline.source, fA);
	fDisplay->InjectMouseMoved(fB, BPoint(0, 0));
	EXPECT_EQ(fDisplay->DragFrame(), BRect(390, 295, 439, 314));
	fDisplay->InjectMouseUp(fB, BPoint(0, 0));
	SettleAll();

	// An image: its pixels as given (alpha kept for B_RGBA32, forced opaque for B_RGB32); the
	// bitmap is the drag's to delete (ASan would see a leak or a double delete).
	for (color_space space : {B_RGBA32, B_RGB32}) {
		SCOPED_TRACE(space == B_RGBA32 ? "RGBA32" : "RGB32");
		fSource->startDrag = [space](BView* view, BMessage* message) {
			auto* image = new BBitmap(BRect(0, 0, 15, 7), space);
			auto* bits = static_cast<uint32*>(image->Bits());
			bits[0] = 0x00ff0000u;   // transparent red
			bits[1] = 0xff00ff00u;   // opaque green
			view->DragMessage(message, image, BPoint(4, 2));
		};
		ASSERT_TRUE(Press());
		DragSpec spec = fDisplay->CurrentDrag();
		EXPECT_EQ(spec.width, 16);
		EXPECT_EQ(spec.height, 8);
		EXPECT_EQ(spec.offset, BPoint(4, 2));
		ASSERT_EQ(spec.image.size(), 128u);
		EXPECT_EQ(spec.image[0], space == B_RGBA32 ? 0x00ff0000u : 0xffff0000u);
		EXPECT_EQ(spec.image[1], 0xff00ff00u);
		EXPECT_EQ(fDisplay->DragFrame(), BRect(116, 113, 131, 120));
		size_t before = fFar->Drops().size();
		fDisplay->InjectMouseUp(fB, BPoint(60, 60));
		ASSERT_TRUE(WaitUntil([&] { return fFar->Drops().size() == before + 1; }));
		EXPECT_EQ(fFar->Drops().back().offset, BPoint(4, 2));
	}
}

TEST_F(DragTest, ClosingTheSourceWindowCancelsItsDrag)
{
	ASSERT_TRUE(Press());
	fDisplay->InjectMouseMoved(fB, BPoint(60, 60));
	ASSERT_TRUE(fWindowA->Lock());
	fWindowA->Quit();
	EXPECT_FALSE(fDisplay->IsDragging());
	Settle(fWindowB);
	EXPECT_EQ(fFar->Transits(), (std::vector<uint32>{B_ENTERED_VIEW, B_EXITED_VIEW}));
	EXPECT_TRUE(fFar->Drops().empty());
}

TEST_F(DragTest, DropWithoutAViewGoesToTheWindow)
{
	struct Recorder : BWindow {
		using BWindow::BWindow;
		void MessageReceived(BMessage* message) override
		{
			if (message->WasDropped())
				dropped = true;
			else
				BWindow::MessageReceived(message);
		}
		std::atomic<bool> dropped{false};
	};
	auto* window = new Recorder(BRect(700, 50, 749, 99), "C", B_TITLED_WINDOW, 0);
	DisplayWindowId id = Show(window);
	ASSERT_TRUE(Press());
	fDisplay->InjectMouseUp(id, BPoint(10, 10));
	EXPECT_TRUE(WaitUntil([&] { return window->dropped.load(); }));
}

}  // namespace
}  // namespace kit::test
