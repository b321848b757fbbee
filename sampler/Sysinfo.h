// Sysinfo: the sampler. A periodic thread ("Sysinfo sampler", priority 90) calls Sample()
// once per sampling period while anyone subscribes, and sleeps without waking while nobody
// does (the first subscriber wakes it); each cycle refills a SysinfoNode, keeps the newest nodes as a
// bounded history (the list itself, newest at index 0) with running sums over it, and sends
// the newest sample to every subscriber. The application makes one and owns it.
//
// A ghost Sysinfo is rebuilt from a remote MSG_SAMPLE in another process: it only carries
// the numbers (sums, info, nodesToKeep, samplingDelay); it has no history, lock, thread or
// subscribers, and its setters do nothing.
//
// Threads: cycles in the sampler thread; construction, destruction, setters and
// subscriptions in the application or a settings window thread, all serialised by the lock.
// Readers in other threads take a SysinfoSnapshot instead of reading the live fields.
// Files: Sysinfo.cpp (life, settings, history), SysinfoBroadcast.cpp (subscribers, the
// remote layout), SysinfoGhost.cpp (ghosts and snapshots).
#pragma once

#include <memory>
#include <vector>

#include "kit/app/LatestOnlySender.h"
#include "kit/app/Message.h"
#include "kit/kernel/SystemInfo.h"
#include "kit/support/List.h"
#include "kit/support/SupportDefs.h"

class BMessenger;
class PeriodicThreadControl;
class OwnedPeriodicThread;
class SysinfoNode;
class SysinfoSnapshot;
struct SamplerShared;

class Sysinfo : public BList {
public:
	// Who drives the cycles: the sampler's own thread, or the caller through Sample()
	// (tests and benchmarks, which need cycles at known moments).
	enum class Cycles { kThread, kManual };

	// The sampler: reads the counters once (their processor count sizes every array),
	// applies the "Sysinfo" settings of prefs_user and starts the thread.
	explicit Sysinfo(int16 nodesToKeep, Cycles cycles = Cycles::kThread);
	// A ghost from a remote MSG_SAMPLE. InitCheck() is B_BAD_DATA (and every number 0)
	// unless "si:Body" is exactly 574 bytes; a missing "si:TRCPUTD" leaves
	// perCpuDeltaSums null.
	explicit Sysinfo(const BMessage* message);
	// The sampler: stops every thread it launched, stores "Sysinfo" in prefs_user, tells
	// remote subscribers it is gone. A ghost: frees its arrays.
	~Sysinfo() override;

	Sysinfo(const Sysinfo&) = delete;
	Sysinfo& operator=(const Sysinfo&) = delete;

	status_t InitCheck() const { return initStatus; }
	bool IsGhost() const { return isGhost; }

	// One cycle: see Sysinfo.cpp. Does nothing while nobody subscribes.
	void Sample();

	// The periods a sampler thread runs at; a stored or requested period outside them is
	// taken as the nearest bound (a 0 period would spin a core, a huge one stop sampling).
	static constexpr bigtime_t kMinSamplingDelay = 10000;          // 10 ms
	static constexpr bigtime_t kMaxSamplingDelay = 3600000000LL;   // one hour

	// Replaces the sampler thread unless the period is the current one and a thread runs;
	// the replaced thread ends at once, also from the middle of its sleep. Under
	// Cycles::kManual the period only drives the rate guard and is taken as given (a
	// negative one as 0), so that tests and benchmarks can cycle back to back.
	void SetSamplingDelay(bigtime_t delay);
	bigtime_t SamplingDelay() const { return samplingDelay; }
	// History length from the next cycle on; values below 2 are ignored.
	void SetNodesToKeep(int16 n);
	int16 NodesToKeep() const { return nodesToKeep; }

	// The history: node `index` (0 is the newest), or null.
	SysinfoNode* NodeAt(int32 index) const { return static_cast<SysinfoNode*>(ItemAt(index)); }
	// Add a node's values to the sums and insert it as the newest / take it out again. The
	// list does not own the nodes; the sampler destroys them.
	void Attach(SysinfoNode* node);
	void Detach(SysinfoNode* node);

	// "Delay" (int64) starts a thread with that period, bounded as by SetSamplingDelay;
	// "NodesToKeep" (int16) is taken when it is at least 1 (a 0 or negative stored value
	// counts as absent).
	void LoadPrefsFrom(const BMessage* prefs);
	status_t SavePrefsTo(BMessage* prefs) const;

	// Subscribers of one other process, at most: each costs a copy of every sample, so one
	// peer must not take the sampler's time and memory. The application's own charts are
	// not limited.
	static constexpr int32 kMaxSubscribersPerTeam = 64;

	// Subscribers. AddMessenger copies `messenger` into the list: -1 when added, 0 when an
	// equal one is there already, B_BAD_PORT_ID when its target is gone, B_BUSY when its
	// team has kMaxSubscribersPerTeam already, B_NO_MEMORY when the list could not grow.
	int32 AddMessenger(const BMessenger& messenger);
	// B_OK, or B_ENTRY_NOT_FOUND when no equal subscriber is in the list.
	status_t RemoveMessenger(const BMessenger& messenger);
	int32 CountMessengers() const;

	// Adds the remote form: "si:Body", "si:TRCPUTD", then the newest node's fields.
	status_t GhostArchive(BMessage* message) const;
	// The 574 bytes of "si:Body".
	void WriteBody(uint8* body) const;

	// Copies the sums and the newest node into `snapshot` under the lock, for a reader in
	// another thread (a chart). False, leaving it unchanged, when the history is empty.
	bool TakeSnapshot(SysinfoSnapshot* snapshot) const;

	// Entries of perCpuDeltaSums: info.cpu_count for the sampler, the whole values received
	// for a ghost.
	int32 PerCpuCount() const { return perCpuCount; }

	// The numbers; read them in the sampler thread, from a ghost, or from a snapshot.
	bigtime_t samplingDelay = 200000;
	bigtime_t timeDeltaSum = 0;
	bigtime_t cpuTotalDeltaSum = 0;
	std::unique_ptr<bigtime_t[]> perCpuDeltaSums;
	int32 pageFaultsDeltaSum = 0;   // the six count sums wrap as 32-bit numbers
	int32 usedPagesDeltaSum = 0;
	int32 usedSemsDeltaSum = 0;
	int32 usedThreadsDeltaSum = 0;
	int32 usedTeamsDeltaSum = 0;
	int32 usedPortsDeltaSum = 0;
	system_info info{};             // read when the sampler was built
	int16 nodesToKeep = 10;

private:
	friend class SysinfoSnapshot;

	struct GhostTag {};
	// An empty ghost for `cpuCount` processors (the parts of a snapshot).
	Sysinfo(GhostTag, int32 cpuCount);

	void LaunchThread();
	void RecordSample();
	void Broadcast();
	void DestroyHistory();
	void SayGoodbye();
	void PostNoSubscribers();
	void AddSums(const SysinfoNode* node, int sign);
	void CopyNumbersFrom(const Sysinfo& other);
	BMessage* RemoteSample();

	bool isGhost = false;
	status_t initStatus = B_OK;
	int32 perCpuCount = 0;
	Cycles cycles = Cycles::kThread;

	// The sampler's own parts; null in a ghost. `shared` holds the lock and lives on in
	// the threads; the rest is guarded by shared->lock.
	std::shared_ptr<SamplerShared> shared;
	std::vector<std::unique_ptr<kit::LatestOnlySender>> messengers;
	OwnedPeriodicThread* samplerThread = nullptr;   // the current thread; deletes itself
	// Every thread launched and not yet ended, the current one included.
	std::vector<std::shared_ptr<PeriodicThreadControl>> launched;
	BMessage localSample;    // MSG_SAMPLE with "Sysinfo*", made once
	BMessage remoteSample;   // rebuilt for each cycle that has a remote subscriber
};
