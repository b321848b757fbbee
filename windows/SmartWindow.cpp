// SmartWindow: the closing archive, the "gone" notice, and the archive with its own keys.
#include "windows/SmartWindow.h"

#include "app/KezMessages.h"
#include "kit/app/Application.h"
#include "kit/app/Message.h"

namespace {

// Bit 0 of the flags says nothing about depth; any other bit asks for a deep archive.
constexpr uint32 kShallowBits = 1;

}  // namespace

SmartWindow::SmartWindow(BRect frame, const char* title, BHandler* receiver, void* owner,
	uint32 flags)
	:
	BWindow(frame, title, B_TITLED_WINDOW, B_ASYNCHRONOUS_CONTROLS, B_CURRENT_WORKSPACE),
	owner(owner),
	flags(flags)
{
	SetReceiver(receiver);
}

SmartWindow::SmartWindow(BMessage* archive, BHandler* receiver, void* owner)
	:
	BWindow(archive),
	owner(owner),
	flags(0)
{
	int32 stored = 0;
	if (archive != nullptr && archive->FindInt32("sw:flags", &stored) == B_OK)
		flags = uint32(stored);
	SetReceiver(receiver);
	// Stored on a monitor that may be gone since: it opens where it can be seen.
	MoveOnScreen();
}

SmartWindow::~SmartWindow()
{
	if (owner == nullptr)
		return;
	BMessage gone(kMsgWindowGone);
	gone.AddPointer("Window", this);
	gone.AddPointer("Container", owner);
	PostToReceiver(&gone);
}

void SmartWindow::SetReceiver(BHandler* receiver)
{
	// Taken now, while the receiver surely exists: at closing it may be gone, and a messenger
	// then fails where a pointer would be followed into freed memory.
	if (receiver == nullptr)
		handler = be_app_messenger;
	else if (receiver->Looper() != nullptr)
		handler = BMessenger(receiver);
}

void SmartWindow::PostToReceiver(BMessage* message) const
{
	// Posted, never waiting: a window must not stall on a busy owner.
	if (handler.IsValid())
		handler.SendMessage(message, static_cast<BHandler*>(nullptr), 0);
}

status_t SmartWindow::Archive(BMessage* data, bool deep) const
{
	status_t status = BWindow::Archive(data, deep);
	if (status != B_OK)
		return status;
	status = data->AddString("class", "SmartWindow");
	if (status != B_OK)
		return status;
	status = data->AddInt32("sw:flags", int32(flags));
	data->RemoveName("_wspace");
	return status;
}

bool SmartWindow::QuitRequested()
{
	PostArchive();
	return true;
}

void SmartWindow::MessageReceived(BMessage* message)
{
	if (message->what == kMsgSendArchive) {
		PostArchive();
		return;
	}
	if (message->what == kMsgActivateWindow) {
		Activate(true);
		return;
	}
	BWindow::MessageReceived(message);
}

void SmartWindow::PostArchive() const
{
	BMessage closing(MSG_STORE_ARCHIVE);
	closing.AddPointer("Window", this);
	closing.AddString("Name", Name() != nullptr ? Name() : "");
	closing.AddPointer("Container", owner);
	// Errors are ignored: whatever was archived goes out.
	BMessage archive;
	Archive(&archive, (flags & ~kShallowBits) != 0);
	closing.AddMessage("Archive", &archive);
	PostToReceiver(&closing);
}
