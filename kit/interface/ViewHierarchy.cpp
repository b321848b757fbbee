// BView: the tree (adding, removing, attaching to a host, the attach and detach hooks), the
// geometry (frame, bounds, moving, resizing, the resizing modes that children follow) and the
// coordinate conversions. Runs in whichever thread holds the host's lock.
#include "kit/interface/View.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "kit/app/Looper.h"
#include "kit/interface/ViewHost.h"
#include "kit/interface/Window.h"

namespace {

constexpr float kMaxSide = 16384;

// A size from outside (archives, messages) becomes a finite one inside 0..kMaxSide.
float SaneSize(float size)
{
	if (!std::isfinite(size) || size < 0)
		return 0;
	return std::min(size, kMaxSide);
}

float SaneCoordinate(float value)
{
	if (!std::isfinite(value))
		return 0;
	return std::clamp(value, -1e6f, 1e6f);
}

BRect SaneFrame(BRect frame)
{
	float left = SaneCoordinate(frame.left);
	float top = SaneCoordinate(frame.top);
	float width = SaneSize(frame.right - frame.left);
	float height = SaneSize(frame.bottom - frame.top);
	return BRect(left, top, left + width, top + height);
}

// How far an edge following `rule` moves when the parent grows by `delta`.
float EdgeShift(uint32 rule, uint32 farRule, float delta)
{
	if (rule == farRule)
		return delta;
	if (rule == kit::kViewRuleCenter)
		return delta / 2;
	return 0;
}

}  // namespace

BView::BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: BHandler(name)
{
	InitData(frame, resizingMode, flags);
}

void BView::InitData(BRect frame, uint32 resizingMode, uint32 flags)
{
	fFrame = SaneFrame(frame);
	fResizingMode = resizingMode;
	fFlags = flags;
	fFont = *be_plain_font;
}

BView::~BView()
{
	UnlinkScrollBars();
	if (fParent != nullptr)
		fParent->RemoveChild(this);
	else if (fHost != nullptr)
		DetachFromHost();
	for (BView* child : fChildren) {
		child->fParent = nullptr;
		delete child;
	}
}

// Tree

namespace {

// A window's views change only under its lock: its thread draws them at any moment. The
// developers' build stops at the first caller that forgets it.
void CheckLockedForChange(kit::ViewHost* host)
{
	[[maybe_unused]] BWindow* window = host != nullptr ? host->HostWindow() : nullptr;
	// Adding, removing, moving, resizing, hiding and showing views all come here.
	assert((window == nullptr || window->IsLocked())
		&& "a window's views change only with the window locked");
}

}  // namespace

void BView::AddChild(BView* child, BView* before)
{
	if (child == nullptr || child == this || child->fParent != nullptr
		|| child->fHost != nullptr) {
		return;
	}
	CheckLockedForChange(fHost);
	auto position = std::find(fChildren.begin(), fChildren.end(), before);
	fChildren.insert(position, child);
	child->fParent = this;
	if (fHost != nullptr) {
		child->AttachTo(fHost);
		// A bitmap keeps its pixels: only a window draws what was added.
		if (fHost->HostWindow() != nullptr)
			child->Invalidate();
	}
}

bool BView::RemoveChild(BView* child)
{
	if (child == nullptr || child->fParent != this)
		return false;
	CheckLockedForChange(fHost);
	if (fHost != nullptr) {
		// What the child covered is redrawn by what lies under it.
		fHost->HostInvalidate(child->VisibleHostRect());
		child->DetachFromHost();
	}
	std::erase(fChildren, child);
	child->fParent = nullptr;
	return true;
}

bool BView::RemoveSelf()
{
	return fParent != nullptr && fParent->RemoveChild(this);
}

BView* BView::ChildAt(int32 index) const
{
	if (index < 0 || index >= CountChildren())
		return nullptr;
	return fChildren[size_t(index)];
}

BView* BView::NextSibling() const
{
	if (fParent == nullptr)
		return nullptr;
	const std::vector<BView*>& siblings = fParent->fChildren;
	auto self = std::find(siblings.begin(), siblings.end(), this);
	return self + 1 < siblings.end() ? *(self + 1) : nullptr;
}

BView* BView::PreviousSibling() const
{
	if (fParent == nullptr)
		return nullptr;
	const std::vector<BView*>& siblings = fParent->fChildren;
	auto self = std::find(siblings.begin(), siblings.end(), this);
	return self > siblings.begin() && self != siblings.end() ? *(self - 1) : nullptr;
}

BView* BView::Parent() const
{
	return fParent != nullptr && !fParent->fIsTopView ? fParent : nullptr;
}

BWindow* BView::Window() const
{
	return fHost != nullptr ? fHost->HostWindow() : nullptr;
}

BView* BView::FindView(const char* name) const
{
	if (name == nullptr)
		return nullptr;
	if (Name() != nullptr && strcmp(Name(), name) == 0)
		return const_cast<BView*>(this);
	for (BView* child : fChildren) {
		if (BView* found = child->FindView(name))
			return found;
	}
	return nullptr;
}

// Attaching: every view of the subtree becomes a handler of the host's looper, with its
// parent as next handler, before any hook runs.
void BView::AttachTo(kit::ViewHost* host)
{
	kit::ViewPrivate::ForEach(*this, [host](BView& view) {
		view.fHost = host;
		BLooper* looper = host->HostLooper();
		if (looper != nullptr && view.Looper() == nullptr) {
			looper->AddHandler(&view);
			if (view.fParent != nullptr && !view.fIsTopView)
				view.SetNextHandler(view.fParent);
		}
		if ((view.fFlags & B_PULSE_NEEDED) != 0)
			host->HostPulseNeeded();
	});
	if (host->HostWindow() == nullptr)
		return;
	CallAttached();
	CallAllAttached();
}

void BView::CallAttached()
{
	AttachedToWindow();
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->CallAttached();
}

void BView::CallAllAttached()
{
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->CallAllAttached();
	AllAttached();
}

void BView::DetachFromHost()
{
	kit::ViewHost* host = fHost;
	if (host == nullptr)
		return;
	if (host->HostWindow() != nullptr) {
		CallDetached();
		CallAllDetached();
	}
	kit::ViewPrivate::ForEach(*this, [host](BView& view) {
		host->HostViewRemoved(&view);
		if (view.Looper() != nullptr)
			view.Looper()->RemoveHandler(&view);
		view.fHost = nullptr;
	});
}

void BView::CallDetached()
{
	DetachedFromWindow();
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->CallDetached();
}

void BView::CallAllDetached()
{
	for (size_t i = 0; i < fChildren.size(); i++)
		fChildren[i]->CallAllDetached();
	AllDetached();
}

// Geometry

BRect BView::Bounds() const
{
	return BRect(fOrigin.x, fOrigin.y, fOrigin.x + fFrame.Width(), fOrigin.y + fFrame.Height());
}

void BView::MoveTo(BPoint where)
{
	where.Set(SaneCoordinate(where.x), SaneCoordinate(where.y));
	if (where == fFrame.LeftTop())
		return;
	BRect old = fFrame;
	fFrame.OffsetTo(where);
	FrameChanged(old);
}

void BView::MoveBy(float dx, float dy)
{
	MoveTo(fFrame.LeftTop() + BPoint(dx, dy));
}

void BView::ResizeTo(float width, float height)
{
	width = SaneSize(width);
	height = SaneSize(height);
	if (width == fFrame.Width() && height == fFrame.Height())
		return;
	BRect old = fFrame;
	fFrame.right = fFrame.left + width;
	fFrame.bottom = fFrame.top + height;
	FrameChanged(old);
}

void BView::ResizeBy(float dx, float dy)
{
	ResizeTo(fFrame.Width() + dx, fFrame.Height() + dy);
}

// After a move or resize: children follow their resizing modes, the hooks run and the old
// and new places are redrawn.
void BView::FrameChanged(BRect old)
{
	CheckLockedForChange(fHost);
	float dw = fFrame.Width() - old.Width();
	float dh = fFrame.Height() - old.Height();
	if (dw != 0 || dh != 0) {
		for (BView* child : fChildren)
			child->ParentResized(dw, dh);
	}
	if (fHost != nullptr && fParent != nullptr) {
		BPoint parentOffset = fParent->HostOffset();
		fHost->HostInvalidate((old | fFrame).OffsetByCopy(parentOffset));
	}
	if ((fFlags & B_FRAME_EVENTS) == 0 || fHost == nullptr)
		return;
	if (old.LeftTop() != fFrame.LeftTop())
		FrameMoved(fFrame.LeftTop());
	if (dw != 0 || dh != 0)
		FrameResized(fFrame.Width(), fFrame.Height());
}

void BView::ParentResized(float dx, float dy)
{
	uint32 mode = fResizingMode;
	BRect frame = fFrame;
	frame.left += EdgeShift((mode >> 12) & 0xf, kit::kViewRuleRight, dx);
	frame.right += EdgeShift((mode >> 4) & 0xf, kit::kViewRuleRight, dx);
	frame.top += EdgeShift((mode >> 8) & 0xf, kit::kViewRuleBottom, dy);
	frame.bottom += EdgeShift(mode & 0xf, kit::kViewRuleBottom, dy);
	if (frame.right < frame.left)
		frame.right = frame.left;
	if (frame.bottom < frame.top)
		frame.bottom = frame.top;
	if (frame == fFrame)
		return;
	BRect old = fFrame;
	fFrame = frame;
	FrameChanged(old);
}

void BView::SetFlags(uint32 flags)
{
	uint32 added = flags & ~fFlags;
	fFlags = flags;
	if ((added & B_PULSE_NEEDED) != 0 && fHost != nullptr)
		fHost->HostPulseNeeded();
}

void BView::Hide()
{
	CheckLockedForChange(fHost);
	if (fHideCount++ == 0 && fHost != nullptr && fParent != nullptr)
		fHost->HostInvalidate(fFrame.OffsetByCopy(fParent->HostOffset()));
}

void BView::Show()
{
	CheckLockedForChange(fHost);
	if (fHideCount == 0)
		return;
	if (--fHideCount == 0 && fHost != nullptr)
		Invalidate();
}

bool BView::IsHidden() const
{
	for (const BView* view = this; view != nullptr; view = view->fParent) {
		if (view->fHideCount > 0)
			return true;
	}
	return false;
}

// Coordinates

BPoint BView::HostOffset() const
{
	BPoint offset;
	for (const BView* view = this; view != nullptr; view = view->fParent)
		offset += view->fFrame.LeftTop() - view->fOrigin;
	return offset;
}

BRect BView::VisibleHostRect() const
{
	if (IsHidden())
		return BRect();
	BRect visible = Bounds().OffsetByCopy(HostOffset());
	for (const BView* view = fParent; view != nullptr; view = view->fParent)
		visible = visible & view->Bounds().OffsetByCopy(view->HostOffset());
	return visible;
}

BPoint BView::ConvertToScreen(BPoint point) const
{
	BPoint origin = fHost != nullptr ? fHost->HostScreenOrigin() : B_ORIGIN;
	return point + HostOffset() + origin;
}

void BView::ConvertToScreen(BPoint* point) const
{
	*point = ConvertToScreen(*point);
}

BRect BView::ConvertToScreen(BRect rect) const
{
	return rect.OffsetByCopy(ConvertToScreen(B_ORIGIN));
}

void BView::ConvertToScreen(BRect* rect) const
{
	*rect = ConvertToScreen(*rect);
}

BPoint BView::ConvertFromScreen(BPoint point) const
{
	return point - ConvertToScreen(B_ORIGIN);
}

void BView::ConvertFromScreen(BPoint* point) const
{
	*point = ConvertFromScreen(*point);
}

BRect BView::ConvertFromScreen(BRect rect) const
{
	return rect.OffsetByCopy(-ConvertToScreen(B_ORIGIN));
}

void BView::ConvertFromScreen(BRect* rect) const
{
	*rect = ConvertFromScreen(*rect);
}

BPoint BView::ConvertToParent(BPoint point) const
{
	return point + fFrame.LeftTop() - fOrigin;
}

void BView::ConvertToParent(BPoint* point) const
{
	*point = ConvertToParent(*point);
}

BRect BView::ConvertToParent(BRect rect) const
{
	return rect.OffsetByCopy(fFrame.LeftTop() - fOrigin);
}

void BView::ConvertToParent(BRect* rect) const
{
	*rect = ConvertToParent(*rect);
}

BPoint BView::ConvertFromParent(BPoint point) const
{
	return point - fFrame.LeftTop() + fOrigin;
}

void BView::ConvertFromParent(BPoint* point) const
{
	*point = ConvertFromParent(*point);
}

BRect BView::ConvertFromParent(BRect rect) const
{
	return rect.OffsetByCopy(fOrigin - fFrame.LeftTop());
}

void BView::ConvertFromParent(BRect* rect) const
{
	*rect = ConvertFromParent(*rect);
}

namespace kit {

BView* ViewPrivate::MakeTopView(BRect frame, const char* name)
{
	BView* view = new BView(frame, name, B_FOLLOW_ALL, B_WILL_DRAW);
	view->fIsTopView = true;
	return view;
}

void ViewPrivate::SetHostFrame(BView& view, BRect frame)
{
	view.ResizeTo(frame.Width(), frame.Height());
}

BView* ViewPrivate::ViewAt(BView& view, BPoint hostPoint)
{
	if (!view.VisibleHostRect().Contains(hostPoint))
		return nullptr;
	// Later children lie above earlier ones.
	for (auto child = view.fChildren.rbegin(); child != view.fChildren.rend(); ++child) {
		if (BView* found = ViewAt(**child, hostPoint))
			return found;
	}
	return &view;
}

}  // namespace kit
