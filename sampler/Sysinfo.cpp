// The sampler's life, settings and history. A cycle (Sample) holds the lock from start to
// end, the broadcast included; the broadcast never waits on a subscriber, so the cycle's
// length does not depend on readers.
#include "sampler/Sysinfo.h"

#include <algorithm>

#include "app/Globals.h"
#include "app/KezMessages.h"
#include "kit/app/HeldWakes.h"
#include "kit/kernel/OS.h"
#include "kit/support/Autolock.h"
#include "prefs/Preferences.h"
#include "sampler/OneParamFunctionObject.h"
#include "sampler/OwnedPeriodicThread.h"
#include "sampler/SampleWords.h"
#include "sampler/SamplerShared.h"
#include "sampler/SysinfoNode.h"

namespace {

constexpr int32 kSamplerPriority = 90;
const char* const kSamplerThreadName = "Sysinfo sampler";

// The periodic thread's function. The block outlives the sampler, so a thread that gets
// the lock after the sampler was destroyed finds the flag and leaves.
void Sampler(std::shared_ptr<SamplerShared> shared)
{
	// The subscribers wake after the lock is given back, each once: a chart woken by the
	// first of its window's samples would only wait on this lock.
	kit::HeldWakes held;
	BAutolock guard(shared->lock);
	if (!guard.IsLocked() || shared->dead)
		return;
	shared->sampler->Sample();
}

}  // namespace

Sysinfo::Sysinfo(int16 nodesToKeep, Cycles cycles)
	:
	BList(std::max<int16>(nodesToKeep, 1)),
	nodesToKeep(std::max<int16>(nodesToKeep, 1)),
	cycles(cycles),
	shared(std::make_shared<SamplerShared>(this)),
	localSample(MSG_SAMPLE)
{
	get_system_info(&info);
	perCpuCount = std::max<int32>(info.cpu_count, 0);
	perCpuDeltaSums.reset(new bigtime_t[size_t(perCpuCount)]());
	localSample.AddPointer("Sysinfo*", this);
	messengers.reserve(10);

	BMessage settings;
	bool stored = false;
	if (prefs_user != nullptr) {
		prefs_user->Lock();
		stored = prefs_user->FindMessage("Sysinfo", &settings) == B_OK;
		prefs_user->Unlock();
	}
	if (stored)
		LoadPrefsFrom(&settings);
	if (samplerThread == nullptr)
		LaunchThread();
}

Sysinfo::~Sysinfo()
{
	if (isGhost)
		return;
	// Held to the end: a cycle in progress finishes first, and none can start after.
	shared->lock.Lock();
	BMessage settings;
	SavePrefsTo(&settings);
	if (prefs_user != nullptr)
		prefs_user->SetMessage("Sysinfo", &settings);

	shared->dead = true;
	for (const std::shared_ptr<PeriodicThreadControl>& thread : launched)
		thread->Die();
	launched.clear();
	samplerThread = nullptr;

	DestroyHistory();
	SayGoodbye();
	shared->lock.Unlock();
}

void Sysinfo::DestroyHistory()
{
	while (SysinfoNode* node = NodeAt(CountItems() - 1)) {
		Detach(node);
		delete node;
	}
}

void Sysinfo::LaunchThread()
{
	if (isGhost || cycles == Cycles::kManual)
		return;
	std::erase_if(launched, [](const auto& thread) { return thread->HasEnded(); });
	auto function = std::make_unique<OneParamFunctionObject<std::shared_ptr<SamplerShared>>>(
		&Sampler, shared);
	samplerThread = OwnedPeriodicThread::Launch(std::move(function), samplingDelay,
		kSamplerThreadName, kSamplerPriority);
	if (samplerThread != nullptr)
		launched.push_back(samplerThread->Control());
}

void Sysinfo::Sample()
{
	if (isGhost)
		return;
	BAutolock guard(shared->lock);
	if (!guard.IsLocked() || shared->dead)
		return;
	if (messengers.empty()) {
		// No sample while nobody subscribes, and no wakeup either: the next subscriber
		// resumes the thread.
		if (samplerThread != nullptr)
			samplerThread->Control()->Pause();
		return;
	}
	RecordSample();
}

void Sysinfo::RecordSample()
{
	while (CountItems() > nodesToKeep) {
		SysinfoNode* oldest = NodeAt(CountItems() - 1);
		Detach(oldest);
		delete oldest;
	}
	int32 count = CountItems();
	// Right after the period grew, the history is younger than one period: wait.
	if (count > 2 && system_time() - NodeAt(count - 1)->time < samplingDelay)
		return;

	if (count > 0 && count >= nodesToKeep) {
		// A full history recycles its oldest node, arrays and all: no allocation.
		SysinfoNode* oldest = NodeAt(count - 1);
		SysinfoNode* newest = NodeAt(0);
		Detach(oldest);
		oldest->Update(newest != oldest ? newest : nullptr);
		Attach(oldest);
	} else {
		auto node = std::make_unique<SysinfoNode>(perCpuCount);
		node->Update(NodeAt(0));
		Attach(node.release());   // the history owns it from here
	}
	if (CountItems() > 1)
		Broadcast();
}

void Sysinfo::SetSamplingDelay(bigtime_t delay)
{
	if (isGhost)
		return;
	if (cycles == Cycles::kThread)
		delay = std::clamp(delay, kMinSamplingDelay, kMaxSamplingDelay);
	else
		delay = std::max<bigtime_t>(delay, 0);
	BAutolock guard(shared->lock);
	if (delay == samplingDelay && samplerThread != nullptr)
		return;
	samplingDelay = delay;
	if (samplerThread != nullptr) {
		// Woken from its sleep and gone at once: a replaced thread left sleeping for the old
		// period would pile up with every change.
		samplerThread->Die();
		samplerThread = nullptr;
	}
	LaunchThread();
}

void Sysinfo::SetNodesToKeep(int16 n)
{
	if (isGhost || n <= 1)
		return;
	BAutolock guard(shared->lock);
	nodesToKeep = n;
}

void Sysinfo::LoadPrefsFrom(const BMessage* prefs)
{
	if (isGhost || prefs == nullptr)
		return;
	bigtime_t delay = 0;
	if (prefs->FindInt64("Delay", &delay) == B_OK)
		SetSamplingDelay(delay);
	int16 nodes = 0;
	// A stored value below 1 is damage: it would empty the history. 1 is taken as is.
	if (prefs->FindInt16("NodesToKeep", &nodes) == B_OK && nodes >= 1) {
		BAutolock guard(shared->lock);
		nodesToKeep = nodes;
	}
}

status_t Sysinfo::SavePrefsTo(BMessage* prefs) const
{
	status_t status = prefs->AddInt64("Delay", samplingDelay);
	return status | prefs->AddInt16("NodesToKeep", nodesToKeep);
}

void Sysinfo::Attach(SysinfoNode* node)
{
	AddSums(node, +1);
	AddItem(node, 0);
}

void Sysinfo::Detach(SysinfoNode* node)
{
	if (RemoveItem(node))
		AddSums(node, -1);
}

void Sysinfo::AddSums(const SysinfoNode* node, int sign)
{
	timeDeltaSum += sign * node->timeDelta;
	cpuTotalDeltaSum += sign * node->cpuTotalDelta;
	auto add = [sign](int32 sum, int32 value) {
		return sign > 0 ? WrappingSum(sum, value) : WrappingDelta(sum, value);
	};
	pageFaultsDeltaSum = add(pageFaultsDeltaSum, node->pageFaultsDelta);
	usedPagesDeltaSum = add(usedPagesDeltaSum, node->usedPagesDelta);
	usedSemsDeltaSum = add(usedSemsDeltaSum, node->usedSemsDelta);
	usedThreadsDeltaSum = add(usedThreadsDeltaSum, node->usedThreadsDelta);
	usedTeamsDeltaSum = add(usedTeamsDeltaSum, node->usedTeamsDelta);
	usedPortsDeltaSum = add(usedPortsDeltaSum, node->usedPortsDelta);
	int32 count = std::min(perCpuCount, node->PerCpuCount());
	for (int32 i = 0; i < count; i++)
		perCpuDeltaSums[i] += sign * node->perCpuDelta[i];
}
