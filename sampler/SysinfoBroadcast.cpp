// Subscribers and the sending of samples. A subscriber in this process gets a pointer to
// the sampler; one in another process a copy of the numbers in the fixed layout. Every send
// goes through a kit::LatestOnlySender: at most one sample is pending per subscriber, and a
// send that cannot be queued at once drops that sample for that subscriber, so a stalled
// window or process never blocks the sampler or grows a queue.
#include <algorithm>
#include <new>

#include "app/KezMessages.h"
#include "kit/app/Application.h"
#include "kit/app/Messenger.h"
#include "kit/support/Autolock.h"
#include "sampler/OwnedPeriodicThread.h"
#include "sampler/SampleLayout.h"
#include "sampler/SampleWords.h"
#include "sampler/SamplerShared.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"

using namespace SampleLayout;

int32 Sysinfo::AddMessenger(const BMessenger& messenger)
{
	if (isGhost)
		return B_NOT_ALLOWED;
	// Asked before the lock: a remote target's check may reach the transport.
	if (!messenger.IsValid())
		return B_BAD_PORT_ID;
	bool local = messenger.IsTargetLocal();
	team_id team = messenger.Team();
	BAutolock guard(shared->lock);
	int32 sameTeam = 0;
	for (const auto& subscriber : messengers) {
		if (subscriber->Target() == messenger)
			return 0;
		if (!local && subscriber->Target().Team() == team)
			sameTeam++;
	}
	if (sameTeam >= kMaxSubscribersPerTeam)
		return B_BUSY;
	try {
		messengers.push_back(std::make_unique<kit::LatestOnlySender>(messenger));
	} catch (const std::bad_alloc&) {
		return B_NO_MEMORY;
	}
	if (messengers.size() == 1 && samplerThread != nullptr)
		samplerThread->Control()->Resume();
	return -1;
}

status_t Sysinfo::RemoveMessenger(const BMessenger& messenger)
{
	if (isGhost)
		return B_ENTRY_NOT_FOUND;
	BAutolock guard(shared->lock);
	auto found = std::find_if(messengers.begin(), messengers.end(),
		[&](const auto& subscriber) { return subscriber->Target() == messenger; });
	if (found == messengers.end())
		return B_ENTRY_NOT_FOUND;
	messengers.erase(found);
	return B_OK;
}

int32 Sysinfo::CountMessengers() const
{
	if (isGhost)
		return 0;
	BAutolock guard(shared->lock);
	return int32(messengers.size());
}

void Sysinfo::Broadcast()
{
	bool dropped = false;
	bool remoteReady = false;
	for (size_t i = 0; i < messengers.size();) {
		kit::LatestOnlySender& subscriber = *messengers[i];
		status_t status = B_OK;
		if (!subscriber.Target().IsValid()) {
			status = B_BAD_PORT_ID;
		} else if (!subscriber.IsPending()) {
			if (subscriber.Target().IsTargetLocal()) {
				status = subscriber.Send(localSample);
			} else {
				if (!remoteReady) {
					RemoteSample();
					remoteReady = true;
				}
				status = subscriber.Send(remoteSample);
			}
		}
		// A full queue only loses this sample; a gone target loses its place.
		if (status == B_BAD_PORT_ID || status == B_BAD_HANDLER) {
			messengers.erase(messengers.begin() + ptrdiff_t(i));
			dropped = dropped || messengers.empty();
			continue;
		}
		i++;
	}
	if (dropped)
		PostNoSubscribers();
}

BMessage* Sysinfo::RemoteSample()
{
	remoteSample.MakeEmpty();
	remoteSample.what = MSG_SAMPLE;
	GhostArchive(&remoteSample);
	return &remoteSample;
}

void Sysinfo::PostNoSubscribers()
{
	BMessage notice(MSG_NO_SUBSCRIBERS);
	be_app_messenger.SendMessage(&notice, static_cast<BHandler*>(nullptr), 0);
}

void Sysinfo::SayGoodbye()
{
	// Never waiting: the lock is held, and a subscriber that does not read must not hold up
	// the quit, nor the subscribers after it. One that has no room just misses the notice.
	BMessage gone(MSG_SYSINFO_GONE);
	for (const auto& subscriber : messengers) {
		if (!subscriber->Target().IsTargetLocal())
			subscriber->Target().SendMessage(&gone, static_cast<BHandler*>(nullptr), 0);
	}
	messengers.clear();
}

void Sysinfo::WriteBody(uint8* body) const
{
	memset(body, 0, kSysinfoBodySize);   // the sender-private words stay 0
	Put<int64>(body, kSamplingDelay, samplingDelay);
	Put<int64>(body, kTimeDeltaSum, timeDeltaSum);
	Put<int64>(body, kCpuTotalDeltaSum, cpuTotalDeltaSum);
	const int32 sums[] = {pageFaultsDeltaSum, usedPagesDeltaSum, usedSemsDeltaSum,
		usedThreadsDeltaSum, usedTeamsDeltaSum, usedPortsDeltaSum};
	for (size_t i = 0; i < std::size(sums); i++)
		Put<int32>(body, kPageFaultsDeltaSum + 4 * i, sums[i]);
	memcpy(body + kSamplerInfo, &info, kInfoSize);
	Put<int16>(body, kNodesToKeep, nodesToKeep);
}

status_t Sysinfo::GhostArchive(BMessage* message) const
{
	uint8 body[kSysinfoBodySize];
	WriteBody(body);
	status_t status = message->AddData(kSysinfoBodyField, B_RAW_TYPE, body, kSysinfoBodySize);
	status |= AddWordArray(message, kSysinfoCpuField, perCpuDeltaSums.get(), perCpuCount);
	if (SysinfoNode* newest = NodeAt(0))
		status |= newest->GhostArchive(message);
	return status;
}
