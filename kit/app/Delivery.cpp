// Delivery to local ports and through the remote transport.
#include "kit/app/Delivery.h"

#include <unistd.h>

#include "kit/app/Message.h"
#include "kit/app/Port.h"
#include "kit/app/RemoteTransport.h"
#include "kit/app/TargetRegistry.h"
#include "kit/kernel/OS.h"

namespace kit {

namespace {

// Closes and unregisters a synchronous send's reply port on every way out.
class ReplyPort {
public:
	ReplyPort() : fPort(std::make_shared<Port>(4, nullptr, nullptr))
	{
		TargetRegistry::Default().AddPort(fPort);
	}
	~ReplyPort()
	{
		TargetRegistry::Default().RemovePort(fPort->Id());
		fPort->Close();
	}
	Port& Get() { return *fPort; }

private:
	std::shared_ptr<Port> fPort;
};

}  // namespace

team_id CurrentTeam()
{
	static const team_id team = getpid();
	return team;
}

bool IsAddressValid(const Address& target)
{
	if (!target.IsSet())
		return false;
	if (target.team != CurrentTeam()) {
		std::shared_ptr<RemoteTransport> transport = CurrentRemoteTransport();
		return transport != nullptr && transport->IsValid(target);
	}
	return TargetRegistry::Default().IsValid(target.port, target.token);
}

namespace {

// The port of a target in this team, or null with *status saying why there is none.
std::shared_ptr<Port> LocalPort(const Address& target, status_t* status)
{
	TargetRegistry& registry = TargetRegistry::Default();
	std::shared_ptr<Port> port = registry.FindPort(target.port);
	*status = port == nullptr ? B_BAD_PORT_ID : B_OK;
	// Reply ports take kNullToken; a looper's port needs a live handler or the preferred one.
	if (port != nullptr && port->Looper() != nullptr && target.token != kPreferredToken
		&& !registry.IsValid(target.port, target.token)) {
		*status = B_BAD_HANDLER;
		port = nullptr;
	}
	return port;
}

status_t PushTo(Port& port, const Address& target, std::unique_ptr<BMessage> message,
	bigtime_t timeout)
{
	MessageHeader& header = MessagePrivate::Header(*message);
	header.target = target.token;
	header.wasDelivered = false;
	return port.Push(std::move(message), timeout);
}

}  // namespace

status_t Deliver(const Address& target, const BMessage& message, bigtime_t timeout)
{
	if (!target.IsSet())
		return B_BAD_PORT_ID;
	if (target.team != CurrentTeam()) {
		std::shared_ptr<RemoteTransport> transport = CurrentRemoteTransport();
		return transport != nullptr ? transport->Send(target, message, timeout) : B_BAD_PORT_ID;
	}
	status_t status;
	std::shared_ptr<Port> port = LocalPort(target, &status);
	if (port == nullptr)
		return status;
	auto copy = std::make_unique<BMessage>(message);
	MessagePrivate::Header(*copy) = MessagePrivate::Header(message);
	return PushTo(*port, target, std::move(copy), timeout);
}

status_t Deliver(const Address& target, std::unique_ptr<BMessage> message, bigtime_t timeout)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	if (!target.IsSet() || target.team != CurrentTeam())
		return Deliver(target, static_cast<const BMessage&>(*message), timeout);
	status_t status;
	std::shared_ptr<Port> port = LocalPort(target, &status);
	if (port == nullptr)
		return status;
	return PushTo(*port, target, std::move(message), timeout);
}

status_t DeliverAndWait(const Address& target, const BMessage& message, BMessage* reply,
	bigtime_t deliveryTimeout, bigtime_t replyTimeout)
{
	if (reply == nullptr)
		return B_BAD_VALUE;
	if (target.team == CurrentTeam()) {
		std::shared_ptr<Port> port = TargetRegistry::Default().FindPort(target.port);
		BLooper* self = TargetRegistry::Default().LooperForThread(find_thread(nullptr));
		if (port != nullptr && port->Looper() != nullptr && port->Looper() == self)
			return B_MESSAGE_TO_SELF;
	}

	ReplyPort replyPort;
	BMessage request(message);
	MessageHeader& header = MessagePrivate::Header(request);
	header = MessagePrivate::Header(message);
	header.replyTo = Address{CurrentTeam(), replyPort.Get().Id(), kNullToken};
	header.sourceWaiting = true;
	header.replyDone = false;

	status_t status = Deliver(target, request, deliveryTimeout);
	if (status != B_OK)
		return status;

	std::unique_ptr<BMessage> answer;
	status = replyPort.Get().PopWait(replyTimeout, &answer);
	if (status == B_WOULD_BLOCK)
		status = B_TIMED_OUT;
	if (status != B_OK)
		return status;
	*reply = *answer;
	MessagePrivate::Header(*reply) = MessagePrivate::Header(*answer);
	return B_OK;
}

}  // namespace kit
