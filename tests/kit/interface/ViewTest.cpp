// BView on the headless display: the tree and coordinate conversions, resizing modes, clipping
// around children and to the visible part, Invalidate -> Draw with the view colour, drawing
// from another thread, views in a bitmap, and archiving.
#include <cmath>
#include <thread>
#include <vector>

#include "kit/interface/Bitmap.h"
#include "kit/support/Archivable.h"
#include "tests/kit/interface/HeadlessFixture.h"

namespace kit::test {
namespace {

using ViewTest = HeadlessTest;

TEST_F(ViewTest, TreeAndCoordinateConversions)
{
	auto* window = new BWindow(BRect(100, 50, 299, 249), "tree", B_TITLED_WINDOW, 0);
	auto* parent = new BView(BRect(10, 20, 109, 119), "parent", B_FOLLOW_NONE, 0);
	auto* child = new BView(BRect(5, 5, 24, 24), "child", B_FOLLOW_NONE, 0);
	auto* sibling = new BView(BRect(50, 50, 59, 59), "sibling", B_FOLLOW_NONE, 0);
	parent->AddChild(child);
	parent->AddChild(sibling);
	window->AddChild(parent);

	EXPECT_EQ(parent->Parent(), nullptr);   // the window's root is not a parent
	EXPECT_EQ(child->Parent(), parent);
	EXPECT_EQ(child->Window(), window);
	EXPECT_EQ(child->Looper(), window);
	EXPECT_EQ(window->FindView("sibling"), sibling);
	EXPECT_EQ(child->NextSibling(), sibling);
	EXPECT_EQ(sibling->PreviousSibling(), child);
	EXPECT_EQ(child->Bounds(), BRect(0, 0, 19, 19));

	EXPECT_EQ(child->ConvertToScreen(BPoint(1, 2)), BPoint(116, 77));
	EXPECT_EQ(child->ConvertFromScreen(BPoint(116, 77)), BPoint(1, 2));
	EXPECT_EQ(child->ConvertToParent(BRect(0, 0, 1, 1)), BRect(5, 5, 6, 6));
	EXPECT_EQ(child->ConvertFromParent(BPoint(5, 5)), BPoint(0, 0));
	EXPECT_EQ(window->FindView(BPoint(16, 26)), child);
	EXPECT_EQ(window->FindView(BPoint(12, 22)), parent);

	// SetFont takes only the attributes in the mask.
	BFont big(be_bold_font);
	big.SetSize(20);
	child->SetFont(&big, B_FONT_SIZE);
	BFont font;
	child->GetFont(&font);
	EXPECT_EQ(font.Size(), 20);
	EXPECT_EQ(font.FamilyAndStyle(), be_plain_font->FamilyAndStyle());

	// A view that has a parent is refused elsewhere; removing gives it back, detached.
	window->AddChild(child);
	EXPECT_EQ(child->Parent(), parent);
	EXPECT_TRUE(parent->RemoveChild(child));
	EXPECT_EQ(child->Window(), nullptr);
	EXPECT_EQ(child->Looper(), nullptr);
	EXPECT_EQ(child->ConvertToScreen(BPoint(1, 1)), BPoint(6, 6));
	delete child;
	window->Quit();
}

// A view that records the focus changes it is told about.
class FocusView : public BView {
public:
	explicit FocusView(const char* name) : BView(BRect(0, 0, 9, 9), name, B_FOLLOW_NONE, 0) {}
	void MakeFocus(bool focus) override
	{
		calls.push_back(focus);
		BView::MakeFocus(focus);
	}
	std::vector<bool> calls;
};

TEST_F(ViewTest, MovingTheFocusTellsTheViewThatHadIt)
{
	// Views that draw a focus mark (lists, tab views) must hear that they lost the focus.
	auto* window = new BWindow(BRect(0, 0, 99, 99), "focus", B_TITLED_WINDOW, 0);
	auto* first = new FocusView("first");
	auto* second = new FocusView("second");
	window->AddChild(first);
	window->AddChild(second);
	first->MakeFocus(true);
	second->MakeFocus(true);
	EXPECT_EQ(first->calls, (std::vector<bool>{true, false}));
	EXPECT_FALSE(first->IsFocus());
	EXPECT_TRUE(second->IsFocus());
	second->MakeFocus(true);   // already the focus: nobody is told anything
	EXPECT_EQ(first->calls.size(), 2u);
	window->Quit();
}

// A shown window's thread draws its views at any moment: changing them (adding, removing,
// moving, resizing, hiding) without its lock is a race that crashes only now and then, so
// the developers' build stops at the first one (the users' build runs the rest). Drawing
// without the lock is no race: it draws nothing.
TEST_F(ViewTest, ChangingAShownWindowsViewsWithoutItsLockStops)
{
	auto* window = new BWindow(BRect(0, 0, 99, 99), "shown", B_TITLED_WINDOW, 0);
	auto* kept = new BView(BRect(0, 0, 9, 9), "kept", B_FOLLOW_NONE, B_WILL_DRAW);
	window->AddChild(kept);   // before Show: its creator holds the lock
	kept->SetHighColor(255, 0, 0);
	DisplayWindowId id = Show(window);
	Settle(window);
	uint32 before = fDisplay->PixelAt(id, 5, 5);
	kept->FillRect(kept->Bounds());
	Settle(window);
	EXPECT_EQ(fDisplay->PixelAt(id, 5, 5), before) << "drawn without the lock";
	auto* added = new BView(BRect(10, 10, 19, 19), "added", B_FOLLOW_NONE, B_WILL_DRAW);
#ifndef NDEBUG
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_DEATH(window->AddChild(added), "only with the window locked");
	EXPECT_DEATH(window->RemoveChild(kept), "only with the window locked");
	EXPECT_DEATH(kept->MoveTo(20, 20), "only with the window locked");
	EXPECT_DEATH(kept->ResizeTo(30, 30), "only with the window locked");
	EXPECT_DEATH(kept->Hide(), "only with the window locked");
#endif
	window->Lock();
	kept->FillRect(kept->Bounds());
	window->Unlock();
	Settle(window);
	EXPECT_NE(fDisplay->PixelAt(id, 5, 5), before) << "not drawn with the lock";
	window->Lock();
	window->AddChild(added);   // owned by the window
	EXPECT_TRUE(window->RemoveChild(kept));
	window->Unlock();
	delete kept;
}

TEST_F(ViewTest, ChildrenFollowTheirResizingModes)
{
	struct Case {
		uint32 mode;
		BRect expected;
	};
	// The parent is 100 x 100 (frame 0..99) and grows by 40 x 20.
	const Case cases[] = {
		{B_FOLLOW_NONE, BRect(10, 10, 29, 29)},
		{B_FOLLOW_LEFT | B_FOLLOW_TOP, BRect(10, 10, 29, 29)},
		{B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM, BRect(50, 30, 69, 49)},
		{B_FOLLOW_ALL, BRect(10, 10, 69, 49)},
		{B_FOLLOW_LEFT_RIGHT | B_FOLLOW_BOTTOM, BRect(10, 30, 69, 49)},
		{B_FOLLOW_H_CENTER | B_FOLLOW_V_CENTER, BRect(30, 20, 49, 39)},
		{B_FOLLOW_RIGHT | B_FOLLOW_TOP_BOTTOM, BRect(50, 10, 69, 49)},
	};
	for (const Case& test : cases) {
		BView parent(BRect(0, 0, 99, 99), "parent", B_FOLLOW_NONE, 0);
		auto* child = new BView(BRect(10, 10, 29, 29), "child", test.mode, 0);
		parent.AddChild(child);
		parent.ResizeBy(40, 20);
		EXPECT_EQ(child->Frame(), test.expected) << "mode " << std::hex << test.mode;
	}
}

class FrameView : public BView {
public:
	using BView::BView;
	void FrameResized(float width, float height) override { sizes.emplace_back(width, height); }
	std::vector<BPoint> sizes;
};

TEST_F(ViewTest, FrameResizedOnlyWithFrameEvents)
{
	auto* window = new BWindow(BRect(0, 0, 99, 99), "frames", B_TITLED_WINDOW, 0);
	auto* follows = new FrameView(BRect(0, 0, 49, 49), "a", B_FOLLOW_ALL, B_FRAME_EVENTS);
	auto* quiet = new FrameView(BRect(0, 0, 49, 49), "b", B_FOLLOW_ALL, 0);
	window->AddChild(follows);
	window->AddChild(quiet);
	window->ResizeTo(149, 119);
	ASSERT_EQ(follows->sizes.size(), 1u);
	EXPECT_EQ(follows->sizes[0], BPoint(99, 69));
	EXPECT_TRUE(quiet->sizes.empty());
	EXPECT_EQ(quiet->Frame(), BRect(0, 0, 99, 69));
	window->Quit();
}

TEST_F(ViewTest, DrawingIsClippedToTheVisiblePartAndAroundChildren)
{
	auto* window = new BWindow(BRect(0, 0, 99, 99), "clip", B_TITLED_WINDOW, 0);
	auto* parent = new PaintView(BRect(10, 10, 59, 59), "parent", kGreen);
	auto* child = new PaintView(BRect(20, 20, 39, 39), "child", kBlue);
	// Half of this child lies outside its parent, and only its inner half may show.
	auto* overhang = new PaintView(BRect(40, -10, 59, 9), "overhang", kRed);
	parent->AddChild(child);
	parent->AddChild(overhang);
	window->AddChild(parent);
	DisplayWindowId id = Show(window);
	ASSERT_TRUE(WaitForColor(id, 35, 35, kBlue));
	Settle(window);

	EXPECT_EQ(At(id, 12, 12), kGreen);
	EXPECT_EQ(At(id, 30, 30), kBlue);      // the parent's fill did not cover its child
	EXPECT_EQ(At(id, 55, 15), kRed);       // the overhang inside the parent
	EXPECT_EQ(At(id, 55, 5), kWhite);      // ... and not above it
	EXPECT_EQ(At(id, 70, 70), kWhite);

	// Drawing later, outside an update, obeys the same clipping.
	ASSERT_TRUE(parent->LockLooper());
	parent->SetHighColor(kYellow);
	parent->FillRect(BRect(-20, -20, 200, 200));
	parent->UnlockLooper();
	EXPECT_EQ(At(id, 12, 12), kYellow);
	EXPECT_EQ(At(id, 30, 30), kBlue);
	EXPECT_EQ(At(id, 5, 5), kWhite);
	EXPECT_EQ(At(id, 61, 61), kWhite);
	// So does a child that hangs out of its parent, and a clipping of a child's own, which is
	// in the child's coordinates: its corner (0, 0, 4, 4) lies at 30..34 of the window.
	ASSERT_TRUE(parent->LockLooper());
	overhang->SetHighColor(kYellow);
	overhang->FillRect(overhang->Bounds());
	BRegion corner(BRect(0, 0, 4, 4));
	child->ConstrainClippingRegion(&corner);
	child->SetHighColor(kRed);
	child->FillRect(child->Bounds());
	child->ConstrainClippingRegion(nullptr);
	parent->UnlockLooper();
	EXPECT_EQ(At(id, 55, 15), kYellow);
	EXPECT_EQ(At(id, 55, 5), kWhite);
	EXPECT_EQ(At(id, 65, 15), kWhite);
	EXPECT_EQ(At(id, 34, 34), kRed);
	EXPECT_EQ(At(id, 35, 35), kBlue);

	// A hidden view neither draws nor covers its parent, which is redrawn over its place.
	ASSERT_TRUE(window->Lock());
	child->Hide();
	child->SetHighColor(kRed);
	child->FillRect(child->Bounds());
	window->Unlock();
	EXPECT_TRUE(WaitForColor(id, 30, 30, kGreen));
	ASSERT_TRUE(parent->LockLooper());
	parent->SetHighColor(kYellow);
	parent->FillRect(parent->Bounds());
	parent->UnlockLooper();
	EXPECT_EQ(At(id, 30, 30), kYellow) << "the parent draws over a hidden child's place";
}

TEST_F(ViewTest, BitmapsCopiesAndThePenLandWhereTheyAreSent)
{
	auto* window = new BWindow(BRect(0, 0, 199, 99), "land", B_TITLED_WINDOW, 0);
	auto* view = new PaintView(window->Bounds(), "land", kWhite);
	window->AddChild(view);
	DisplayWindowId id = Show(window);
	Settle(window);
	// A bitmap whose own bounds do not start at 0, drawn with its top left at (50, 50).
	BBitmap bitmap(BRect(10, 10, 19, 19), B_RGB32);
	std::fill_n(bitmap.Buffer().bits, 100, kit::PixelOf(kRed));

	ASSERT_TRUE(window->Lock());
	view->DrawBitmap(&bitmap, BPoint(50, 50));
	window->Unlock();
	EXPECT_EQ(At(id, 50, 50), kRed);
	EXPECT_EQ(At(id, 59, 59), kRed);
	EXPECT_EQ(At(id, 60, 60), kWhite);
	ASSERT_TRUE(window->Lock());
	view->CopyBits(BRect(50, 50, 59, 59), BRect(100, 20, 109, 29));
	window->Unlock();
	EXPECT_EQ(At(id, 100, 20), kRed);
	EXPECT_EQ(At(id, 109, 29), kRed);

	// The pen goes on from where a string or a line ended.
	ASSERT_TRUE(window->Lock());
	view->MovePenTo(10, 90);
	view->DrawString("ab");
	EXPECT_EQ(view->PenLocation(), BPoint(10 + view->StringWidth("ab"), 90));
	view->SetHighColor(kBlue);
	view->StrokeLine(BPoint(150, 70), BPoint(160, 70));
	view->StrokeLine(BPoint(160, 80));
	window->Unlock();
	EXPECT_EQ(At(id, 160, 75), kBlue);
}

TEST_F(ViewTest, TextReachesTheScreenWhereverItsGlyphsOverhang)
{
	// Leaning far right, the glyphs' tops reach well past the pen's advance: drawn on their
	// own, they must reach the screen as a whole repaint of the same drawing shows them.
	auto* window = new BWindow(BRect(0, 0, 199, 99), "lean", B_TITLED_WINDOW, 0);
	auto* view = new PaintView(window->Bounds(), "lean", kWhite);
	BFont leaning;
	leaning.SetSize(40);
	leaning.SetShear(50);
	auto text = [&](BView* v) {
		v->SetFont(&leaning);
		v->SetHighColor(kBlue);
		v->DrawString("llll", BPoint(20, 70));
	};
	view->onDraw = [&](BView* v, BRect) {
		v->SetHighColor(kWhite);
		v->FillRect(v->Bounds());
		text(v);
	};
	window->AddChild(view);
	DisplayWindowId id = Show(window);
	Settle(window);
	auto pixels = [&] {
		std::vector<uint32> words;
		for (int32 y = 0; y < 100; y++)
			for (int32 x = 0; x < 200; x++)
				words.push_back(fDisplay->PixelAt(id, x, y));
		return words;
	};
	const std::vector<uint32> whole = pixels();

	ASSERT_TRUE(window->Lock());
	view->SetHighColor(kWhite);
	view->FillRect(view->Bounds());
	window->Unlock();
	ASSERT_TRUE(window->Lock());
	text(view);
	window->Unlock();
	EXPECT_EQ(pixels(), whole);
}

TEST_F(ViewTest, InvalidateErasesWithTheViewColourUnlessTransparent)
{
	auto* window = new BWindow(BRect(0, 0, 99, 99), "invalidate", B_TITLED_WINDOW, 0);
	auto* back = new PaintView(BRect(0, 0, 99, 99), "back", kRed);
	auto* solid = new PaintView(BRect(10, 10, 29, 29), "solid", kBlue);
	auto* clear = new PaintView(BRect(50, 10, 69, 29), "clear", kBlue);
	auto drawDot = [](BView* view, BRect) {
		view->SetHighColor(kGreen);
		view->FillRect(BRect(0, 0, 1, 1));
	};
	solid->onDraw = drawDot;
	clear->onDraw = drawDot;
	solid->SetViewColor(kYellow);
	clear->SetViewColor(B_TRANSPARENT_COLOR);
	back->AddChild(solid);
	back->AddChild(clear);
	window->AddChild(back);
	DisplayWindowId id = Show(window);
	ASSERT_TRUE(WaitForColor(id, 10, 10, kGreen));
	Settle(window);

	EXPECT_EQ(At(id, 20, 20), kYellow);   // erased with the view colour, then drawn
	EXPECT_EQ(At(id, 50, 10), kGreen);

	// Paint both red by hand, then invalidate them: only the solid one is erased.
	size_t drawn = clear->Updates().size();
	ASSERT_TRUE(window->Lock());
	for (BView* view : {static_cast<BView*>(solid), static_cast<BView*>(clear)}) {
		view->SetHighColor(kRed);
		view->FillRect(view->Bounds());
		view->Invalidate();
	}
	window->Unlock();
	ASSERT_TRUE(WaitUntil([&] { return clear->Updates().size() > drawn; }));
	Settle(window);
	EXPECT_EQ(At(id, 20, 20), kYellow);
	EXPECT_EQ(At(id, 60, 20), kRed);
	EXPECT_EQ(At(id, 50, 10), kGreen);

	// Views added or removed later are drawn, or drawn over, without being asked.
	auto* late = new PaintView(BRect(80, 80, 89, 89), "late", kBlue);
	ASSERT_TRUE(window->Lock());
	back->AddChild(late);
	window->Unlock();
	EXPECT_TRUE(WaitForColor(id, 85, 85, kBlue));
	ASSERT_TRUE(window->Lock());
	late->RemoveSelf();
	window->Unlock();
	delete late;
	EXPECT_TRUE(WaitForColor(id, 85, 85, kRed));

	// A partial invalidation passes its rectangle, in view coordinates, and erases and draws
	// only there: the dot at (0, 0) keeps the red painted over it.
	size_t before = solid->Updates().size();
	ASSERT_TRUE(window->Lock());
	solid->SetHighColor(kRed);
	solid->FillRect(solid->Bounds());
	solid->Invalidate(BRect(5, 6, 7, 8));
	window->Unlock();
	ASSERT_TRUE(WaitUntil([&] { return solid->Updates().size() > before; }));
	Settle(window);
	EXPECT_EQ(solid->Updates().back(), BRect(5, 6, 7, 8));
	EXPECT_EQ(At(id, 16, 17), kYellow);
	EXPECT_EQ(At(id, 10, 10), kRed);
	EXPECT_EQ(At(id, 20, 20), kRed);
}

// Paints a square at the x its message names and sends it on, as a chart does with a sample.
class SquareView : public BView {
public:
	using BView::BView;
	void MessageReceived(BMessage* message) override
	{
		if (message->what != 'squr')
			return BView::MessageReceived(message);
		if (message->GetBool("slow", false))
			snooze(5000);   // longer than a batch lasts
		float x = float(message->GetInt32("x", 0));
		SetHighColor(kRed);
		FillRect(BRect(x, 4, x + 3, 7));
		Flush();
	}
};

TEST_F(ViewTest, MessagesQueuedTogetherReachTheScreenInOnePresent)
{
	auto* window = new BWindow(BRect(0, 0, 63, 63), "batch", B_TITLED_WINDOW, 0);
	auto* view = new SquareView(BRect(0, 0, 63, 63), "charts", B_FOLLOW_ALL, B_WILL_DRAW);
	window->AddChild(view);
	DisplayWindowId id = Show(window);
	Settle(window);
	BMessenger target(view);
	auto post = [&](int32 count, bool slow) {
		int32 presents = fDisplay->PresentCount(id);
		// Held locked, so the loop finds all of them queued when it gets the lock.
		EXPECT_TRUE(window->Lock());
		for (int32 i = 0; i < count; i++) {
			BMessage square('squr');
			square.AddInt32("x", 8 * i);
			square.AddBool("slow", slow);
			EXPECT_EQ(target.SendMessage(&square), B_OK);
		}
		window->Unlock();
		EXPECT_TRUE(WaitForColor(id, 8 * (count - 1) + 1, 5, kRed));
		Settle(window);
		for (int32 i = 0; i < count; i++)
			EXPECT_EQ(At(id, 8 * i, 4), kRed) << "square " << i;
		return fDisplay->PresentCount(id) - presents;
	};
	EXPECT_EQ(post(6, false), 1) << "six flushes queued together, one present";
	EXPECT_EQ(post(3, true), 3) << "handlers slower than a batch present each";
	window->Quit();
}

TEST_F(ViewTest, DrawingFromAnotherThreadReachesTheScreenAtUnlock)
{
	auto* window = new BWindow(BRect(0, 0, 63, 63), "thread", B_TITLED_WINDOW, 0);
	auto* view = new BView(BRect(0, 0, 63, 63), "chart", B_FOLLOW_ALL, B_WILL_DRAW);
	window->AddChild(view);
	DisplayWindowId id = Show(window);
	Settle(window);
	int32 presents = fDisplay->PresentCount(id);

	std::thread drawer([view] {
		ASSERT_TRUE(view->LockLooper());
		view->SetHighColor(kRed);
		view->FillRect(BRect(4, 4, 7, 7));
		view->StrokeLine(BPoint(10, 2), BPoint(20, 2));
		view->UnlockLooper();
	});
	drawer.join();
	// No further call: releasing the lock presented it, and only the damaged parts went.
	EXPECT_EQ(At(id, 4, 4), kRed);
	EXPECT_EQ(At(id, 7, 7), kRed);
	EXPECT_EQ(At(id, 10, 2), kRed);
	EXPECT_EQ(At(id, 20, 2), kRed);
	EXPECT_EQ(At(id, 21, 2), kWhite);
	EXPECT_EQ(fDisplay->PresentCount(id), presents + 1);
	for (BRect rect : fDisplay->LastPresentedRects(id))
		EXPECT_TRUE(BRect(3, 1, 21, 8).Contains(rect));
}

TEST_F(ViewTest, DisabledUpdatesHoldPresentingBack)
{
	auto* window = new BWindow(BRect(0, 0, 31, 31), "held", B_TITLED_WINDOW, 0);
	auto* view = new BView(BRect(0, 0, 31, 31), "v", B_FOLLOW_ALL, B_WILL_DRAW);
	window->AddChild(view);
	DisplayWindowId id = Show(window);
	Settle(window);

	ASSERT_TRUE(window->Lock());
	window->DisableUpdates();
	view->SetHighColor(kBlue);
	view->FillRect(view->Bounds());
	view->Flush();
	window->Unlock();
	EXPECT_EQ(At(id, 5, 5), kWhite);
	ASSERT_TRUE(window->Lock());
	window->EnableUpdates();
	window->Unlock();
	EXPECT_EQ(At(id, 5, 5), kBlue);
}

TEST_F(ViewTest, ViewsInABitmapDrawIntoItsBits)
{
	BBitmap bitmap(BRect(0, 0, 9, 9), B_RGB32, true);
	ASSERT_EQ(bitmap.InitCheck(), B_OK);
	auto* view = new BView(bitmap.Bounds(), "offscreen", B_FOLLOW_NONE, B_WILL_DRAW);
	bitmap.AddChild(view);
	EXPECT_EQ(bitmap.CountChildren(), 1);
	EXPECT_EQ(view->Window(), nullptr);

	ASSERT_TRUE(view->LockLooper());   // locking the view locks the bitmap
	EXPECT_TRUE(bitmap.IsLocked());
	view->SetHighColor(kRed);
	view->FillRect(BRect(2, 2, 3, 3));
	view->SetHighColor(kBlue);
	view->StrokeLine(BPoint(0, 9), BPoint(9, 9));
	view->CopyBits(BRect(2, 2, 3, 3), BRect(6, 2, 7, 3));
	view->UnlockLooper();

	auto pixel = [&](int32 x, int32 y) {
		const uint8* row = static_cast<const uint8*>(bitmap.Bits()) + y * bitmap.BytesPerRow();
		return ColorOf(reinterpret_cast<const uint32*>(row)[x]);
	};
	EXPECT_EQ(pixel(2, 2), kRed);
	EXPECT_EQ(pixel(3, 3), kRed);
	EXPECT_EQ(pixel(7, 3), kRed);
	EXPECT_EQ(pixel(0, 9), kBlue);
	EXPECT_EQ(pixel(9, 9), kBlue);
	EXPECT_EQ(pixel(4, 4).alpha, 0);   // untouched: the bitmap's own zero pixels

	// The bitmap shows in a window, scaled by nearest neighbour.
	auto* window = new BWindow(BRect(0, 0, 39, 39), "scaled", B_TITLED_WINDOW, 0);
	auto* screen = new PaintView(BRect(0, 0, 39, 39), "screen", kWhite);
	screen->onDraw = [&bitmap](BView* target, BRect) {
		target->DrawBitmap(&bitmap, bitmap.Bounds(), BRect(0, 0, 19, 19));
	};
	window->AddChild(screen);
	DisplayWindowId id = Show(window);
	ASSERT_TRUE(WaitForColor(id, 4, 4, kRed));
	EXPECT_EQ(At(id, 7, 7), kRed);
	EXPECT_EQ(At(id, 0, 19), kBlue);
	EXPECT_EQ(At(id, 19, 18), kBlue);
}

TEST_F(ViewTest, ArchiveRoundTripAndHostileArchives)
{
	BView view(BRect(5, 6, 104, 56), "chart", B_FOLLOW_ALL, B_WILL_DRAW | B_PULSE_NEEDED);
	view.SetViewColor(kYellow);
	view.AddChild(new BView(BRect(1, 1, 10, 10), "inner", B_FOLLOW_RIGHT, B_NAVIGABLE));
	BMessage archive;
	ASSERT_EQ(view.Archive(&archive, true), B_OK);
	EXPECT_STREQ(archive.GetString("class", ""), "BView");

	std::unique_ptr<BArchivable> object(instantiate_object(&archive));
	auto* copy = dynamic_cast<BView*>(object.get());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->Frame(), view.Frame());
	EXPECT_STREQ(copy->Name(), "chart");
	EXPECT_EQ(copy->ResizingMode(), uint32(B_FOLLOW_ALL));
	EXPECT_EQ(copy->Flags(), uint32(B_WILL_DRAW | B_PULSE_NEEDED));
	EXPECT_EQ(copy->ViewColor(), kYellow);
	ASSERT_EQ(copy->CountChildren(), 1);
	EXPECT_STREQ(copy->ChildAt(0)->Name(), "inner");
	EXPECT_EQ(copy->ChildAt(0)->ResizingMode(), uint32(B_FOLLOW_RIGHT));

	const BRect hostile[] = {
		BRect(0, 0, 1e9f, 1e9f),
		BRect(10, 10, -50, -50),
		BRect(NAN, 0, INFINITY, 5),
	};
	for (BRect frame : hostile) {
		BMessage bad;
		bad.AddString("class", "BView");
		bad.AddRect("_frame", frame);
		std::unique_ptr<BArchivable> made(instantiate_object(&bad));
		auto* restored = dynamic_cast<BView*>(made.get());
		ASSERT_NE(restored, nullptr);
		BRect result = restored->Frame();
		EXPECT_TRUE(std::isfinite(result.left) && std::isfinite(result.right));
		EXPECT_GE(result.Width(), 0);
		EXPECT_LE(result.Width(), 16384);
		EXPECT_LE(result.Height(), 16384);
	}
}

}  // namespace
}  // namespace kit::test
