// BHandler: token registration, the default end of the handler chain, and locking the
// looper through the registry so that a deleted looper is never touched.
#include "kit/app/Handler.h"

#include "kit/app/AppDefs.h"
#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/app/Port.h"
#include "kit/app/TargetRegistry.h"
#include "kit/kernel/OS.h"
#include "kit/support/LockState.h"

namespace {

constexpr const char* kNameField = "_name";

kit::ArchivableRegistrar sRegistrar("BHandler", &BHandler::Instantiate);

}  // namespace

BHandler::BHandler(const char* name)
{
	Init(name);
}

BHandler::BHandler(BMessage* archive) : BArchivable(archive)
{
	const char* name = nullptr;
	if (archive != nullptr)
		archive->FindString(kNameField, &name);
	Init(name);
}

void BHandler::Init(const char* name)
{
	SetName(name);
	fToken = kit::TargetRegistry::Default().AddHandler(this);
}

BHandler::~BHandler()
{
	BLooper* looper = Looper();
	if (looper != nullptr && looper != this)
		looper->RemoveHandler(this);
	kit::TargetRegistry::Default().RemoveHandler(fToken);
}

status_t BHandler::Archive(BMessage* into, bool deep) const
{
	status_t status = BArchivable::Archive(into, deep);
	if (status != B_OK || !fHasName)
		return status;
	return into->AddString(kNameField, fName);
}

BArchivable* BHandler::Instantiate(BMessage* archive)
{
	if (!validate_instantiation(archive, "BHandler"))
		return nullptr;
	return new BHandler(archive);
}

void BHandler::MessageReceived(BMessage* message)
{
	if (fNextHandler != nullptr) {
		fNextHandler->MessageReceived(message);
		return;
	}
	if (message->IsSourceWaiting())
		message->SendReply(B_MESSAGE_NOT_UNDERSTOOD);
}

void BHandler::SetName(const char* name)
{
	fHasName = name != nullptr;
	fName = name != nullptr ? name : "";
}

const char* BHandler::Name() const
{
	return fHasName ? fName.c_str() : nullptr;
}

void BHandler::SetNextHandler(BHandler* handler)
{
	if (handler == this || (handler != nullptr && handler->Looper() != Looper()))
		return;
	fNextHandler = handler;
}

bool BHandler::LockLooper()
{
	return LockLooperWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BHandler::LockLooperWithTimeout(bigtime_t timeout)
{
	kit::TargetRegistry& registry = kit::TargetRegistry::Default();
	std::shared_ptr<kit::Port> port = registry.PortOfHandler(fToken);
	if (port == nullptr || port->LooperLock() == nullptr)
		return B_BAD_VALUE;
	status_t status = port->LooperLock()->Acquire(timeout);
	if (status != B_OK)
		return status == B_BAD_SEM_ID ? B_BAD_VALUE : status;
	// While we waited the handler may have moved or its looper quit.
	if (registry.PortOfHandler(fToken) != port
		|| port->RefusesLocker(registry.LooperForThread(find_thread(nullptr)))) {
		port->LooperLock()->Release();
		return B_BAD_VALUE;
	}
	return B_OK;
}

void BHandler::UnlockLooper()
{
	BLooper* looper = Looper();
	if (looper != nullptr)
		looper->Unlock();
}

namespace kit {

void HandlerPrivate::SetLooper(BHandler& handler, BLooper* looper)
{
	handler.fLooper.store(looper, std::memory_order_release);
}

}  // namespace kit
