// ShelfApp: the desktop shelf, the home of charts dragged out of Kez onto the desktop. It
// restores the replicants its file holds, each in a ShelfWindow, takes replicant archives
// dropped on the bare desktop (the kit hands them here, starting the shelf if need be), and
// writes its file after every change: a replicant added or removed at once; a move, a resize
// or a settings change kSaveDelay after the first notice of it (its window's moves and sizes,
// the chart's own notices; the rest of a burst joins that one write), and at quit if one is
// pending. Nothing is archived or compared while nothing changes, so an idle shelf sleeps.
// With no replicant to show it quits, so a user who never put a chart on the desktop pays
// nothing for the shelf's autostart entry.
//
// Only classes linked into the shelf are rebuilt, by "class"; an archive of any other class is
// kept in the file as it was (a newer or older Kez may know it) and a drop of one is refused
// with an alert. So is every entry past the kMaxCharts shown, and a drop past them is refused
// with a beep.
//
// Threads: the application's looper; the windows run their own.
#pragma once

#include <memory>
#include <vector>

#include "kit/app/Application.h"
#include "sampler/Sysinfo.h"
#include "shelf/ShelfStore.h"

class BView;
class ShelfWindow;

class ShelfApp : public BApplication {
public:
	enum : uint32 {
		kMsgAlertClosed = 'shAc',
	};

	// How long after a first change the file is written.
	static constexpr bigtime_t kSaveDelay = 250000;
	// The charts shown at most: as many as Kez serves one process. Each one more would only
	// wait on its alert, in this thread. Entries beyond are kept in the file as they are.
	static constexpr int32 kMaxCharts = Sysinfo::kMaxSubscribersPerTeam;

	ShelfApp();
	~ShelfApp() override;

	void ReadyToRun() override;
	void MessageReceived(BMessage* message) override;
	void Pulse() override;
	bool QuitRequested() override;

	// The replicant an archive makes, when its class is one the shelf hosts; null otherwise.
	static std::unique_ptr<BView> Rebuild(BMessage* archive);

private:
	struct Replicant {
		ShelfEntry entry;               // as last read, or as in the file for a kept archive
		ShelfWindow* window = nullptr;  // not owned (a looper); null: an archive kept as is
		bool changed = false;           // `entry` is to be read again from the window
	};

	void Restore();
	void AddDropped(BMessage* drop);
	void Show(Replicant& replicant, std::unique_ptr<BView> view, bool fromFile);
	void Remove(int32 id);
	// Replicant `id` is to be read again and written soon.
	void Changed(int32 id);
	void SaveSoon(bigtime_t delay);
	// Writes the changes now; what could not be read is tried again soon.
	void SaveNow();
	// Reads the changed replicants' entries again, then writes the file. False when a
	// window could not be read in time, and so is still to be read, or the write found the
	// settings folder busy.
	bool SaveChanges();
	void QuitWhenEmpty();
	int32 WindowCount() const;

	ShelfStore fStore;
	std::vector<Replicant> fReplicants;
	bool fRestored = false;
	int32 fNextId = 1;
	int32 fOpenAlerts = 0;
	bool fSaveDue = false;   // the pulse is set to write the changes
};
