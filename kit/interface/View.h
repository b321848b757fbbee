// BView: a rectangle of a window (or of an offscreen bitmap) that draws and takes events. Views
// form a tree: each has a frame in its parent's coordinates and its own coordinates, Bounds(),
// with (0, 0) at its left-top. Edges are inclusive, as BRect's are: a frame 0..99 is 100
// pixels wide.
//
// Threads: a view belongs to its window's thread. Any thread may draw with the looper locked
// (LockLooper); drawing goes straight into the host's pixels, clipped to the view's visible
// part minus its children, and reaches the screen when the last lock is released, at Flush or
// Sync, and after each message. The files: ViewHierarchy.cpp (tree, geometry, resizing
// modes), ViewDrawing.cpp (state and drawing), ViewEvents.cpp (hooks, mouse, focus),
// ViewArchive.cpp (archiving).
#pragma once

#include <string>
#include <vector>

#include "kit/app/Handler.h"
#include "kit/interface/Font.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Region.h"
#include "kit/support/GraphicsDefs.h"
#include "kit/support/Point.h"
#include "kit/support/Rect.h"

class BBitmap;
class BMessage;
class BScrollBar;
class BWindow;

namespace kit {
class ViewHost;
class ViewPrivate;
}

class BView : public BHandler {
public:
	// `frame` is in the parent's coordinates. Sizes are clamped to 0..16384 pixels a side.
	BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	// Restores frame ("_frame"), name, resizing mode ("_resize_mode") and flags ("_flags"),
	// colours, and (deep archives) the children in "_views".
	explicit BView(BMessage* archive);
	// Deletes the children. A view still in a tree must be removed first.
	~BView() override;

	status_t Archive(BMessage* into, bool deep = true) const override;
	static BArchivable* Instantiate(BMessage* archive);

	// Hooks, called in the window's thread with it locked.
	virtual void AttachedToWindow();   // after this view joined a window, before its children
	virtual void AllAttached();        // after the whole added subtree is attached
	virtual void DetachedFromWindow(); // before leaving, after its children
	virtual void AllDetached();
	// `updateRect` is in view coordinates; the view colour was filled in first unless it is
	// B_TRANSPARENT_COLOR. Drawing is clipped to it.
	virtual void Draw(BRect updateRect);
	virtual void DrawAfterChildren(BRect updateRect);
	// Positions in view coordinates. The window's CurrentMessage() holds "buttons", "clicks",
	// "modifiers" and "when". A view that got the mouse down keeps getting moves and the up
	// until every button is released.
	virtual void MouseDown(BPoint where);
	virtual void MouseUp(BPoint where);
	virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
	// Keys go to the focus view; `bytes` is one character in UTF-8.
	virtual void KeyDown(const char* bytes, int32 numBytes);
	virtual void KeyUp(const char* bytes, int32 numBytes);
	// Only for views with B_FRAME_EVENTS: the new size (Bounds().Width(), Height()), position.
	virtual void FrameResized(float newWidth, float newHeight);
	virtual void FrameMoved(BPoint newPosition);
	virtual void Pulse();   // only with B_PULSE_NEEDED, at the window's pulse rate
	virtual void WindowActivated(bool active);
	virtual void MakeFocus(bool focus = true);
	void MessageReceived(BMessage* message) override;

	// Hierarchy. AddChild takes ownership of `child` (deleted with this view unless removed
	// first); it goes before `before`, or last. A child that already has a parent is refused.
	// RemoveChild gives ownership back to the caller. Call them with the window locked.
	void AddChild(BView* child, BView* before = nullptr);
	bool RemoveChild(BView* child);
	bool RemoveSelf();
	int32 CountChildren() const { return int32(fChildren.size()); }
	BView* ChildAt(int32 index) const;
	BView* NextSibling() const;
	BView* PreviousSibling() const;
	BView* Parent() const;   // null for a window's (or bitmap's) top-level views
	BWindow* Window() const;  // null when not in a window (also in a bitmap)
	// This view or a descendant with the name; null if none.
	BView* FindView(const char* name) const;

	// Geometry. Frame() is in the parent's coordinates; Bounds() = (0, 0, width, height).
	BRect Frame() const { return fFrame; }
	BRect Bounds() const;
	void MoveTo(BPoint where);
	void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
	void MoveBy(float dx, float dy);
	void ResizeTo(float width, float height);
	void ResizeBy(float dx, float dy);
	uint32 ResizingMode() const { return fResizingMode; }
	void SetResizingMode(uint32 mode) { fResizingMode = mode; }
	uint32 Flags() const { return fFlags; }
	void SetFlags(uint32 flags);
	// Hiding nests: a view shows again after as many Show() calls as Hide() calls.
	void Hide();
	void Show();
	bool IsHidden() const;   // hidden itself or through an ancestor

	// Coordinate conversions. Screen conversions need a window (else only the parents'
	// offsets apply); the parent conversions are identities for a view without a parent.
	BPoint ConvertToScreen(BPoint point) const;
	void ConvertToScreen(BPoint* point) const;
	BRect ConvertToScreen(BRect rect) const;
	void ConvertToScreen(BRect* rect) const;
	BPoint ConvertFromScreen(BPoint point) const;
	void ConvertFromScreen(BPoint* point) const;
	BRect ConvertFromScreen(BRect rect) const;
	void ConvertFromScreen(BRect* rect) const;
	BPoint ConvertToParent(BPoint point) const;
	void ConvertToParent(BPoint* point) const;
	BRect ConvertToParent(BRect rect) const;
	void ConvertToParent(BRect* rect) const;
	BPoint ConvertFromParent(BPoint point) const;
	void ConvertFromParent(BPoint* point) const;
	BRect ConvertFromParent(BRect rect) const;
	void ConvertFromParent(BRect* rect) const;

	// Drawing state. The view colour erases the view before Draw; B_TRANSPARENT_COLOR means
	// it is never erased.
	void SetViewColor(rgb_color color);
	void SetViewColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color ViewColor() const { return fViewColor; }
	void SetHighColor(rgb_color color) { fHighColor = color; }
	void SetHighColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color HighColor() const { return fHighColor; }
	void SetLowColor(rgb_color color) { fLowColor = color; }
	void SetLowColor(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255);
	rgb_color LowColor() const { return fLowColor; }
	void SetDrawingMode(drawing_mode mode) { fDrawingMode = mode; }
	drawing_mode DrawingMode() const { return fDrawingMode; }
	void SetPenSize(float size) { fPenSize = size; }
	float PenSize() const { return fPenSize; }
	void MovePenTo(BPoint point) { fPenLocation = point; }
	void MovePenTo(float x, float y) { fPenLocation.Set(x, y); }
	void MovePenBy(float dx, float dy) { fPenLocation += BPoint(dx, dy); }
	BPoint PenLocation() const { return fPenLocation; }
	// Only the attributes in `mask` are taken from `font`.
	void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
	void GetFont(BFont* font) const;
	void SetFontSize(float size);
	float StringWidth(const char* string) const;
	float StringWidth(const char* string, int32 length) const;
	void GetFontHeight(font_height* height) const;
	// Further limits drawing to `region` (view coordinates); null removes the limit.
	void ConstrainClippingRegion(BRegion* region);
	// The pixels drawing reaches, in view coordinates.
	void GetClippingRegion(BRegion* region) const;

	// Drawing, with the looper locked; outside a window or bitmap these do nothing. Lines
	// are aliased with both end points drawn; rectangles have inclusive edges.
	void FillRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeRect(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillRegion(BRegion* region, const pattern& p = B_SOLID_HIGH);
	void InvertRect(BRect rect);
	void StrokeLine(BPoint to, const pattern& p = B_SOLID_HIGH);
	void StrokeLine(BPoint from, BPoint to, const pattern& p = B_SOLID_HIGH);
	void FillEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void StrokeEllipse(BRect rect, const pattern& p = B_SOLID_HIGH);
	void FillTriangle(BPoint a, BPoint b, BPoint c, const pattern& p = B_SOLID_HIGH);
	// Text with its baseline's left end at `where` (or the pen); the pen moves to its end.
	void DrawString(const char* string, BPoint where, escapement_delta* delta = nullptr);
	void DrawString(const char* string, int32 length, BPoint where,
		escapement_delta* delta = nullptr);
	void DrawString(const char* string, escapement_delta* delta = nullptr);
	void DrawString(const char* string, int32 length, escapement_delta* delta = nullptr);
	// Nearest-neighbour scaling of `source` (bitmap coordinates) into `dest`.
	void DrawBitmap(const BBitmap* bitmap, BRect source, BRect dest);
	void DrawBitmap(const BBitmap* bitmap, BRect dest);
	void DrawBitmap(const BBitmap* bitmap, BPoint where);
	void DrawBitmap(const BBitmap* bitmap);
	void DrawBitmapAsync(const BBitmap* bitmap, BRect source, BRect dest)
	{
		DrawBitmap(bitmap, source, dest);
	}
	void DrawBitmapAsync(const BBitmap* bitmap, BPoint where) { DrawBitmap(bitmap, where); }
	// Copies pixels of this view (view coordinates; overlapping is fine).
	void CopyBits(BRect source, BRect dest);
	// Schedules Draw for the rectangle (view coordinates) in a later update.
	void Invalidate();
	void Invalidate(BRect rect);
	// Flush sends what was drawn to the screen; Sync also waits until it is there.
	void Flush() const;
	void Sync() const;

	// The pointer in view coordinates and the pressed buttons. With `checkMessageQueue`,
	// mouse messages still queued for the window are taken into account (the newest one).
	void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);
	bool IsFocus() const;
	// Starts a drag of a copy of `message` (ViewDrag.cpp), usually from MouseDown or
	// MouseMoved while a button is held: the outline `dragRect` (view coordinates) or
	// `image` (the drag takes ownership of it; `offset` is the pointer's place in it)
	// follows the pointer until the buttons are released. The view under the pointer then
	// gets the message with WasDropped() and DropPoint() (screen coordinates), in this
	// window, another one, or a window of another kit process; replies go to `replyTo`
	// (null: this view). Views passed over see MouseMoved with the message.
	void DragMessage(BMessage* message, BRect dragRect, BHandler* replyTo = nullptr);
	void DragMessage(BMessage* message, BBitmap* image, BPoint offset,
		BHandler* replyTo = nullptr);
	void DragMessage(BMessage* message, BBitmap* image, drawing_mode dragMode, BPoint offset,
		BHandler* replyTo = nullptr);
	void SetEventMask(uint32 mask, uint32 options = 0) { fEventMask = mask; (void)options; }
	uint32 EventMask() const { return fEventMask; }
	void SetMouseEventMask(uint32 mask, uint32 options = 0) { fMouseEventMask = mask; (void)options; }

	// Scrolling (ViewScrolling.cpp): `where`, in view coordinates, becomes the view's left-top
	// corner, so Bounds() starts there; children move with the content. Positions are rounded
	// to whole pixels. Scroll bars that target the view follow. With the looper locked.
	virtual void ScrollTo(BPoint where);
	void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
	void ScrollBy(float dx, float dy) { ScrollTo(fOrigin + BPoint(dx, dy)); }

private:
	friend class kit::ViewPrivate;
	friend class BScrollBar;   // links itself to its target (fScrollBars)

	void InitData(BRect frame, uint32 resizingMode, uint32 flags);
	// Tree.
	void AttachTo(kit::ViewHost* host);
	void DetachFromHost();
	void CallAttached();
	void CallAllAttached();
	void CallDetached();
	void CallAllDetached();
	kit::ViewHost* Host() const { return fHost; }
	void ParentResized(float dx, float dy);
	void FrameChanged(BRect oldFrame);
	// Drawing.
	BPoint HostOffset() const;          // view (0, 0) in host coordinates
	BRect VisibleHostRect() const;      // view, cut by every ancestor, host coordinates
	BRegion DrawingRegion() const;      // where drawing lands, host pixels
	bool CanDraw() const;
	void Damage(BRect viewRect);
	// The height of fFont, kept while the font stays the same: text is drawn at every
	// refresh, and asking the font engine takes its lock.
	const font_height& FontHeight() const;

	BRect fFrame;
	uint32 fResizingMode = B_FOLLOW_NONE;
	uint32 fFlags = 0;
	BView* fParent = nullptr;             // not owned
	std::vector<BView*> fChildren;        // owned
	kit::ViewHost* fHost = nullptr;       // not owned; set while in a window or bitmap
	bool fIsTopView = false;              // a host's root: Parent() reports null
	int32 fHideCount = 0;

	rgb_color fViewColor = {255, 255, 255, 255};
	rgb_color fHighColor = {0, 0, 0, 255};
	rgb_color fLowColor = {255, 255, 255, 255};
	drawing_mode fDrawingMode = B_OP_COPY;
	float fPenSize = 1;
	BPoint fPenLocation;
	BFont fFont;
	mutable BFont fHeightFont;            // the font fHeight was measured for
	mutable font_height fHeight{};
	mutable bool fHeightKnown = false;
	bool fHasUserClip = false;
	BRegion fUserClip;                    // view coordinates
	BRegion fUpdateClip;                  // host pixels, set while Draw runs
	bool fInUpdate = false;
	uint32 fEventMask = 0;
	uint32 fMouseEventMask = 0;
	BPoint fOrigin;                       // the view coordinates of its left-top pixel
	BScrollBar* fScrollBars[2] = {};      // not owned: [B_HORIZONTAL], [B_VERTICAL] targeting it
	void UnlinkScrollBars();              // ViewScrolling.cpp
};

namespace kit {
// The window's and the bitmap host's access to a view's tree and drawing internals.
class ViewPrivate {
public:
	static BView* MakeTopView(BRect frame, const char* name);
	static void AttachTo(BView& view, ViewHost* host) { view.AttachTo(host); }
	static void DetachFromHost(BView& view) { view.DetachFromHost(); }
	static BPoint HostOffset(const BView& view) { return view.HostOffset(); }
	static BRect VisibleHostRect(const BView& view) { return view.VisibleHostRect(); }
	// Runs the update of `hostRect` for `view` and its subtree: erase, Draw, children.
	static void Update(BView& view, const BRegion& hostRegion);
	// The deepest visible view of the subtree whose visible part holds `hostPoint`.
	static BView* ViewAt(BView& view, BPoint hostPoint);
	static void SetHostFrame(BView& view, BRect frame);   // a host resize of its top view
	template <typename Visit> static void ForEach(BView& view, Visit visit)
	{
		visit(view);
		for (BView* child : view.fChildren)
			ForEach(*child, visit);
	}
};
}  // namespace kit
