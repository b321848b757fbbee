// Handing a replicant to the desktop shelf: one short thread per drop, started through the
// roster (which delivers to the running shelf, or starts it with the drop as its first
// message).
#include "kit/interface/DesktopShelf.h"

#include <memory>

#include "kit/app/AppDefs.h"
#include "kit/app/MessageAddress.h"
#include "kit/app/Roster.h"
#include "kit/kernel/OS.h"
#include "kit/support/Archivable.h"

namespace kit {

namespace {

status_t HandOver(void* data)
{
	std::unique_ptr<BMessage> drop(static_cast<BMessage*>(data));
	(void)be_roster->Launch(kDesktopShelfSignature, drop.get());
	return B_OK;
}

}  // namespace

bool IsReplicantArchive(const BMessage& message)
{
	const char* className = nullptr;
	return message.what == B_ARCHIVED_OBJECT
		&& message.FindString(B_CLASS_FIELD, &className) == B_OK && className[0] != '\0';
}

void HandToDesktopShelf(const BMessage& drop)
{
	auto owned = std::make_unique<BMessage>(kMsgDesktopDrop);
	BPoint offset;
	BPoint where = drop.DropPoint(&offset);
	BMessage archive(drop);
	MessagePrivate::Header(archive) = MessageHeader();
	owned->AddMessage("archive", &archive);
	owned->AddPoint("where", where);
	owned->AddPoint("offset", offset);
	thread_id thread = spawn_thread(HandOver, "desktop drop", B_NORMAL_PRIORITY, owned.get());
	if (thread < 0)
		return;
	owned.release();   // the thread owns it now
	(void)resume_thread(thread);
}

}  // namespace kit
