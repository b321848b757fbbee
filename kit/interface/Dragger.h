// BDragger: the small handle a view carries (Kez's charts have one at their left-top corner).
// Dragging it with the primary button drags the archive of its target view, the target's
// frame as the outline (in a replicant host, it moves the host's window instead); the secondary button opens a menu: "About" (B_ABOUT_REQUESTED to the
// target) and, while the target lives in a replicant host, "Remove replicant".
//
// Threads: a view, so its window's thread. The menu tracks in a thread of its own and sends
// the chosen item back to the dragger.
#pragma once

#include <memory>

#include "kit/app/Messenger.h"
#include "kit/interface/View.h"

class BPopUpMenu;

namespace kit {
class DraggerPrivate;
}

class BDragger : public BView {
public:
	// `target` (not owned) is the view dragged: the dragger's parent (the usual case: add the
	// dragger as the target's child), its child, or a sibling.
	BDragger(BRect frame, BView* target, uint32 resizingMode = B_FOLLOW_NONE,
		uint32 flags = B_WILL_DRAW);
	// Restores the view and how it stands to its target ("_rel"); a sibling target cannot
	// be restored.
	explicit BDragger(BMessage* archive);
	~BDragger() override;

	status_t Archive(BMessage* into, bool deep = true) const override;
	static BArchivable* Instantiate(BMessage* archive);

	void AttachedToWindow() override;
	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseUp(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MessageReceived(BMessage* message) override;

	// The view a drag carries; null when it is gone or was never set.
	BView* Target() const;
	// Whether the target lives in a replicant host (a shelf).
	bool InShelf() const { return fShelf.IsValid(); }
	// Replaces the secondary-button menu (the dragger takes ownership); null restores the
	// default one.
	status_t SetPopUp(BPopUpMenu* menu);
	BPopUpMenu* PopUp() const;

private:
	friend class kit::DraggerPrivate;

	enum class Relation : int32 { TargetIsParent = 0, TargetIsChild = 1, TargetIsSibling = 2 };

	void StartDrag();
	void ShowMenu(BPoint where);
	std::unique_ptr<BPopUpMenu> MakeDefaultMenu() const;

	BView* fTarget = nullptr;           // not owned; only read for a sibling target
	Relation fRelation = Relation::TargetIsParent;
	BMessenger fShelf;                  // the replicant host holding the target, if any
	std::unique_ptr<BPopUpMenu> fPopUp; // null: the default menu, made when shown
	bool fCustomPopUp = false;
	bool fTracking = false;             // the primary button went down on the handle
	BPoint fPressWhere;                 // where, in screen coordinates
	BPoint fWindowStart;                // the window's left-top then
};

namespace kit {

// The menu's messages back to the dragger, and what it asks the shelf.
enum : uint32 {
	kMsgDraggerAbout = '_KDA',
	kMsgDraggerRemove = '_KDR',
	// To the shelf: remove the replicant whose view "target" (messenger) names.
	kMsgRemoveReplicant = '_KRR',
};

class DraggerPrivate {
public:
	// A replicant host tells the draggers of its replicants where it is.
	static void SetShelf(BDragger& dragger, const BMessenger& shelf) { dragger.fShelf = shelf; }
};

}  // namespace kit
