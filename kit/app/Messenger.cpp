// BMessenger: an Address plus the checks and sends over it. Local targets are resolved
// through the TargetRegistry at every use; nothing here keeps a pointer to a looper.
#include "kit/app/Messenger.h"


#include "kit/app/Application.h"
#include "kit/app/Delivery.h"
#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/app/Port.h"
#include "kit/app/Roster.h"
#include "kit/app/TargetRegistry.h"
#include "kit/support/LockState.h"

namespace {

void SetResult(status_t* result, status_t value)
{
	if (result != nullptr)
		*result = value;
}

// A copy of `message` ready to send: a fresh header with `replyTo` as its reply address.
BMessage Outgoing(const BMessage& message, const kit::Address& replyTo)
{
	BMessage copy(message);
	kit::MessageHeader& header = kit::MessagePrivate::Header(copy);
	header = kit::MessageHeader();
	header.replyTo = replyTo;
	return copy;
}

}  // namespace

BMessenger::BMessenger() = default;

BMessenger::BMessenger(const BHandler* handler, const BLooper* looper, status_t* result)
{
	if (handler == nullptr && looper == nullptr) {
		SetResult(result, B_BAD_VALUE);
		return;
	}
	if (handler != nullptr) {
		BLooper* owner = handler->Looper();
		if (owner == nullptr || (looper != nullptr && looper != owner)) {
			SetResult(result, B_MISMATCHED_VALUES);
			return;
		}
		fAddress = kit::LooperPrivate::AddressOf(handler);
	} else {
		fAddress = kit::Address{kit::CurrentTeam(), kit::LooperPrivate::PortId(*looper),
			kit::kPreferredToken};
	}
	SetResult(result, B_OK);
}

BMessenger::BMessenger(const char* signature, team_id team, status_t* result)
{
	SetResult(result, kit::FindApplicationAddress(signature, team, &fAddress));
}

bool BMessenger::IsTargetLocal() const
{
	return fAddress.IsSet() && fAddress.team == kit::CurrentTeam();
}

BHandler* BMessenger::Target(BLooper** looper) const
{
	if (looper != nullptr)
		*looper = nullptr;
	if (!IsTargetLocal())
		return nullptr;
	kit::TargetRegistry& registry = kit::TargetRegistry::Default();
	std::shared_ptr<kit::Port> port = registry.FindPort(fAddress.port);
	if (port == nullptr || port->Looper() == nullptr)
		return nullptr;
	BHandler* handler = nullptr;
	if (fAddress.token != kit::kPreferredToken) {
		handler = registry.FindHandler(fAddress.token, fAddress.port);
		if (handler == nullptr)
			return nullptr;
	}
	if (looper != nullptr)
		*looper = port->Looper();
	return handler;
}

bool BMessenger::LockTarget() const
{
	return LockTargetWithTimeout(B_INFINITE_TIMEOUT) == B_OK;
}

status_t BMessenger::LockTargetWithTimeout(bigtime_t timeout) const
{
	if (!IsTargetLocal())
		return B_BAD_VALUE;
	std::shared_ptr<kit::Port> port = kit::TargetRegistry::Default().FindPort(fAddress.port);
	if (port == nullptr || port->LooperLock() == nullptr)
		return B_BAD_VALUE;
	status_t status = port->LooperLock()->Acquire(timeout);
	if (status != B_OK)
		return status == B_BAD_SEM_ID ? B_BAD_VALUE : status;
	// The looper closes its port with its lock held; an open port means it is alive.
	BLooper* callersLooper = kit::TargetRegistry::Default().LooperForThread(find_thread(nullptr));
	if (port->RefusesLocker(callersLooper) || !IsValid()) {
		port->LooperLock()->Release();
		return B_BAD_VALUE;
	}
	return B_OK;
}

status_t BMessenger::SendMessage(uint32 command, BHandler* replyTo) const
{
	BMessage message(command);
	return SendMessage(&message, replyTo);
}

status_t BMessenger::SendMessage(BMessage* message, BHandler* replyTo, bigtime_t timeout) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	return kit::Deliver(fAddress, Outgoing(*message, kit::LooperPrivate::AddressOf(replyTo)),
		timeout);
}

status_t BMessenger::SendMessage(BMessage* message, BMessenger replyTo, bigtime_t timeout) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	return kit::Deliver(fAddress, Outgoing(*message, replyTo.fAddress), timeout);
}

status_t BMessenger::SendMessage(uint32 command, BMessage* reply) const
{
	BMessage message(command);
	return SendMessage(&message, reply);
}

status_t BMessenger::SendMessage(BMessage* message, BMessage* reply, bigtime_t deliveryTimeout,
	bigtime_t replyTimeout) const
{
	if (message == nullptr || reply == nullptr)
		return B_BAD_VALUE;
	return kit::DeliverAndWait(fAddress, Outgoing(*message, kit::Address()), reply,
		deliveryTimeout, replyTimeout);
}

bool BMessenger::IsValid() const
{
	return kit::IsAddressValid(fAddress);
}

team_id BMessenger::Team() const
{
	return fAddress.IsSet() ? fAddress.team : -1;
}

bool BMessenger::operator==(const BMessenger& other) const
{
	return fAddress == other.fAddress;
}

bool BMessenger::operator<(const BMessenger& other) const
{
	return fAddress < other.fAddress;
}
