// The registered transport, behind a mutex: registration may race with sends.
#include "kit/app/RemoteTransport.h"

#include <mutex>

namespace kit {

namespace {

std::mutex sTransportMutex;
std::shared_ptr<RemoteTransport> sTransport;   // guarded by sTransportMutex

}  // namespace

void SetRemoteTransport(std::shared_ptr<RemoteTransport> transport)
{
	std::lock_guard<std::mutex> guard(sTransportMutex);
	sTransport = std::move(transport);
}

std::shared_ptr<RemoteTransport> CurrentRemoteTransport()
{
	std::lock_guard<std::mutex> guard(sTransportMutex);
	return sTransport;
}

}  // namespace kit
