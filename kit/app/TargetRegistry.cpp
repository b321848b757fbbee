// TargetRegistry: three maps under one mutex.
#include "kit/app/TargetRegistry.h"

#include "kit/app/MessageAddress.h"
#include "kit/app/Port.h"

namespace kit {

TargetRegistry& TargetRegistry::Default()
{
	// Never destroyed: loopers and messengers may still be used by static destructors.
	static TargetRegistry* registry = new TargetRegistry;
	return *registry;
}

int32 TargetRegistry::AddHandler(BHandler* handler)
{
	std::lock_guard<std::mutex> guard(fMutex);
	int32 token = fNextToken++;
	fHandlers[token] = HandlerEntry{handler, -1};
	return token;
}

void TargetRegistry::RemoveHandler(int32 token)
{
	std::lock_guard<std::mutex> guard(fMutex);
	fHandlers.erase(token);
}

void TargetRegistry::SetHandlerPort(int32 token, port_id port)
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fHandlers.find(token);
	if (found != fHandlers.end())
		found->second.port = port;
}

port_id TargetRegistry::AddPort(const std::shared_ptr<Port>& port)
{
	std::lock_guard<std::mutex> guard(fMutex);
	port_id id = fNextPort++;
	port->SetId(id);
	fPorts[id] = port;
	return id;
}

void TargetRegistry::RemovePort(port_id id)
{
	std::shared_ptr<Port> port;   // released outside the mutex
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fPorts.find(id);
	if (found == fPorts.end())
		return;
	port = std::move(found->second);
	fPorts.erase(found);
}

std::shared_ptr<Port> TargetRegistry::FindPort(port_id id) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fPorts.find(id);
	return found != fPorts.end() ? found->second : nullptr;
}

std::shared_ptr<Port> TargetRegistry::PortOfHandler(int32 token) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto handler = fHandlers.find(token);
	if (handler == fHandlers.end())
		return nullptr;
	auto port = fPorts.find(handler->second.port);
	return port != fPorts.end() ? port->second : nullptr;
}

BHandler* TargetRegistry::FindHandler(int32 token, port_id port) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fHandlers.find(token);
	if (found == fHandlers.end() || found->second.port != port || port < 0)
		return nullptr;
	return found->second.handler;
}

bool TargetRegistry::IsValid(port_id port, int32 token) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (fPorts.find(port) == fPorts.end())
		return false;
	if (token == kPreferredToken)
		return true;
	auto found = fHandlers.find(token);
	return found != fHandlers.end() && found->second.port == port;
}

void TargetRegistry::SetThreadLooper(thread_id thread, BLooper* looper)
{
	std::lock_guard<std::mutex> guard(fMutex);
	if (looper == nullptr)
		fThreadLoopers.erase(thread);
	else
		fThreadLoopers[thread] = looper;
}

BLooper* TargetRegistry::LooperForThread(thread_id thread) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	auto found = fThreadLoopers.find(thread);
	return found != fThreadLoopers.end() ? found->second : nullptr;
}

}  // namespace kit
