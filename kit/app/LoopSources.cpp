// LoopSources: a small list; loops have a handful of sources at most.
#include "kit/app/LoopSources.h"

#include <algorithm>

#include "kit/kernel/OS.h"

namespace kit {

int32 LoopSources::AddFd(int fd, Callback onReadable)
{
	int32 id;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		id = fNextId++;
		fSources.push_back(Source{id, fd, 0, 0, std::move(onReadable)});
	}
	fWake();
	return id;
}

int32 LoopSources::AddTimer(bigtime_t period, Callback onFire)
{
	int32 id;
	{
		std::lock_guard<std::mutex> guard(fMutex);
		id = fNextId++;
		period = std::max<bigtime_t>(period, 0);
		fSources.push_back(Source{id, -1, period, system_time() + period, std::move(onFire)});
	}
	fWake();
	return id;
}

void LoopSources::SetTimerPeriod(int32 id, bigtime_t period)
{
	{
		std::lock_guard<std::mutex> guard(fMutex);
		for (Source& source : fSources) {
			if (source.id == id && source.fd < 0) {
				source.period = std::max<bigtime_t>(period, 0);
				source.next = system_time() + source.period;
			}
		}
	}
	fWake();
}

bigtime_t LoopSources::TimerPeriod(int32 id) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	for (const Source& source : fSources) {
		if (source.id == id)
			return source.period;
	}
	return 0;
}

void LoopSources::Remove(int32 id)
{
	std::lock_guard<std::mutex> guard(fMutex);
	std::erase_if(fSources, [id](const Source& source) { return source.id == id; });
}

bigtime_t LoopSources::Prepare(std::vector<pollfd>* fds, bigtime_t now) const
{
	std::lock_guard<std::mutex> guard(fMutex);
	bigtime_t timeout = -1;
	for (const Source& source : fSources) {
		if (source.fd >= 0) {
			fds->push_back(pollfd{source.fd, POLLIN, 0});
		} else if (source.period > 0) {
			bigtime_t wait = std::max<bigtime_t>(source.next - now, 0);
			timeout = timeout < 0 ? wait : std::min(timeout, wait);
		}
	}
	return timeout;
}

std::vector<LoopSources::Callback> LoopSources::TakeDue(const std::vector<pollfd>& fds,
	size_t first, bigtime_t now)
{
	std::vector<Callback> due;
	std::lock_guard<std::mutex> guard(fMutex);
	for (Source& source : fSources) {
		if (source.fd >= 0) {
			for (size_t i = first; i < fds.size(); i++) {
				if (fds[i].fd == source.fd && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
					due.push_back(source.callback);
			}
		} else if (source.period > 0 && now >= source.next) {
			// A loop that fell behind calls once and starts counting again from now.
			source.next += source.period;
			if (source.next <= now)
				source.next = now + source.period;
			due.push_back(source.callback);
		}
	}
	return due;
}

}  // namespace kit
