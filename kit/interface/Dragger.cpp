// BDragger: the handle's look, the press that becomes a drag once the pointer has moved a
// few pixels (a click alone drags nothing), and the menu.
#include "kit/interface/Dragger.h"

#include <cmath>

#include "kit/app/AppDefs.h"
#include "kit/app/Message.h"
#include "kit/interface/CurrentMessage.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/Window.h"

namespace {

kit::ArchivableRegistrar sRegistrar("BDragger", &BDragger::Instantiate);

constexpr float kDragDistance = 3;
constexpr rgb_color kHandleEdge = {80, 80, 80, 255};
constexpr rgb_color kHandleHatch = {128, 128, 128, 255};

// The pointer in screen coordinates as the event saw it: while the window moves under the
// pointer, converting the view point with the window's newest frame would be off by the move.
BPoint ScreenWhere(const BView& view, BPoint where)
{
	return kit::CurrentPoint(&view, "screen_where", view.ConvertToScreen(where));
}

}  // namespace

BDragger::BDragger(BRect frame, BView* target, uint32 resizingMode, uint32 flags)
	:
	BView(frame, "_dragger_", resizingMode, flags),
	fTarget(target)
{
}

BDragger::BDragger(BMessage* archive)
	:
	BView(archive)
{
	int32 relation = 0;
	if (archive != nullptr && archive->FindInt32("_rel", &relation) == B_OK
		&& relation >= 0 && relation <= int32(Relation::TargetIsSibling))
		fRelation = Relation(relation);
}

BDragger::~BDragger() = default;

status_t BDragger::Archive(BMessage* into, bool deep) const
{
	status_t status = BView::Archive(into, deep);
	if (status != B_OK)
		return status;
	return into->AddInt32("_rel", int32(fRelation));
}

BArchivable* BDragger::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BDragger"))
		return nullptr;
	return new BDragger(archive);
}

void BDragger::AttachedToWindow()
{
	if (fTarget == nullptr)
		return;
	if (fTarget == Parent())
		fRelation = Relation::TargetIsParent;
	else if (fTarget->Parent() == this)
		fRelation = Relation::TargetIsChild;
	else
		fRelation = Relation::TargetIsSibling;
}

BView* BDragger::Target() const
{
	switch (fRelation) {
		case Relation::TargetIsParent:
			return Parent();
		case Relation::TargetIsChild:
			return CountChildren() > 0 ? ChildAt(0) : nullptr;
		case Relation::TargetIsSibling:
			return fTarget;
	}
	return nullptr;
}

// A dark square with a hatch: small enough for a corner, plain enough to read as a grip.
void BDragger::Draw(BRect)
{
	BRect bounds = Bounds();
	SetHighColor(kHandleHatch);
	for (float d = 2; d <= bounds.Width() + bounds.Height() - 2; d += 3) {
		BPoint from(bounds.left + std::max(0.0f, d - bounds.Height()),
			bounds.top + std::min(d, bounds.Height()));
		BPoint to(bounds.left + std::min(d, bounds.Width()),
			bounds.top + std::max(0.0f, d - bounds.Width()));
		StrokeLine(from, to);
	}
	SetHighColor(kHandleEdge);
	StrokeRect(bounds);
}

void BDragger::MouseDown(BPoint where)
{
	int32 buttons = kit::CurrentInt32(this, "buttons");
	if ((buttons & B_SECONDARY_MOUSE_BUTTON) != 0) {
		ShowMenu(ConvertToScreen(where));
		return;
	}
	if ((buttons & B_PRIMARY_MOUSE_BUTTON) == 0)
		return;
	fTracking = true;
	fPressWhere = ScreenWhere(*this, where);
	fWindowStart = Window()->Frame().LeftTop();
}

void BDragger::MouseUp(BPoint)
{
	fTracking = false;
}

void BDragger::MouseMoved(BPoint where, uint32, const BMessage*)
{
	if (!fTracking)
		return;
	if ((kit::CurrentInt32(this, "buttons") & B_PRIMARY_MOUSE_BUTTON) == 0) {
		fTracking = false;
		return;
	}
	BPoint moved = ScreenWhere(*this, where) - fPressWhere;
	// On the desktop the handle moves its replicant's window instead: the replicant is
	// already where such a drag would put it.
	if (InShelf()) {
		Window()->MoveTo(fWindowStart + moved);
		return;
	}
	if (std::hypot(moved.x, moved.y) >= kDragDistance)
		StartDrag();
}

void BDragger::StartDrag()
{
	fTracking = false;
	BView* target = Target();
	if (target == nullptr)
		return;
	BMessage archive(B_ARCHIVED_OBJECT);
	if (target->Archive(&archive, true) != B_OK)
		return;
	BRect outline = ConvertFromScreen(target->ConvertToScreen(target->Bounds()));
	DragMessage(&archive, outline, this);
}

void BDragger::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kit::kMsgDraggerAbout:
			if (BView* target = Target())
				BMessenger(target).SendMessage(B_ABOUT_REQUESTED);
			break;
		case kit::kMsgDraggerRemove: {
			BView* target = Target();
			if (target == nullptr || !InShelf())
				break;
			BMessage remove(kit::kMsgRemoveReplicant);
			remove.AddMessenger("target", BMessenger(target));
			fShelf.SendMessage(&remove);
			break;
		}
		default:
			BView::MessageReceived(message);
			break;
	}
}

status_t BDragger::SetPopUp(BPopUpMenu* menu)
{
	fPopUp.reset(menu);
	fCustomPopUp = menu != nullptr;
	return B_OK;
}

BPopUpMenu* BDragger::PopUp() const
{
	return fPopUp.get();
}

std::unique_ptr<BPopUpMenu> BDragger::MakeDefaultMenu() const
{
	auto menu = std::make_unique<BPopUpMenu>("Shelf", false, false);
	menu->AddItem(new BMenuItem("About", new BMessage(kit::kMsgDraggerAbout)));
	if (InShelf())
		menu->AddItem(new BMenuItem("Remove replicant", new BMessage(kit::kMsgDraggerRemove)));
	return menu;
}

void BDragger::ShowMenu(BPoint screenWhere)
{
	// The default menu is made anew each time: whether it offers removal can change.
	if (!fCustomPopUp) {
		fPopUp = MakeDefaultMenu();
		fPopUp->SetTargetForItems(this);
	}
	fPopUp->Go(screenWhere, true, false, true);
}
