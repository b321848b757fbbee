// ShelfApp: restoring, adding, removing and saving the desktop's replicants.
#include "shelf/ShelfApp.h"

#include <cstring>

#include "charts/ChartClasses.h"
#include "charts/ChartView.h"
#include "kit/app/AppDefs.h"
#include "kit/app/Messenger.h"
#include "kit/interface/Alert.h"
#include "kit/interface/DesktopShelf.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/interface/Invoker.h"
#include "kit/interface/View.h"
#include "kit/support/Archivable.h"
#include "shelf/ShelfWindow.h"

namespace {

constexpr bigtime_t kSnapshotLockTimeout = 100000;
// A window that could not be read (its chart waiting on an alert) is tried again this much
// later, so a stuck chart does not keep the shelf busy.
constexpr bigtime_t kRetryDelay = 1000000;

// The classes the shelf hosts. Others that the registry knows (windows, plain views) are no
// replicants, whatever an archive says.
bool Hosted(const char* className)
{
	return strcmp(className, "ChartView") == 0;
}

}  // namespace

ShelfApp::ShelfApp()
	:
	BApplication(kit::kDesktopShelfSignature, B_SINGLE_LAUNCH)
{
	RegisterChartClasses();
}

ShelfApp::~ShelfApp() = default;

std::unique_ptr<BView> ShelfApp::Rebuild(BMessage* archive)
{
	const char* className = nullptr;
	if (archive->FindString(B_CLASS_FIELD, &className) != B_OK || !Hosted(className))
		return nullptr;
	std::unique_ptr<BArchivable> object(instantiate_object(archive));
	auto* view = dynamic_cast<BView*>(object.get());
	if (view == nullptr)
		return nullptr;
	object.release();
	return std::unique_ptr<BView>(view);
}

void ShelfApp::ReadyToRun()
{
	Restore();
	QuitWhenEmpty();
}

void ShelfApp::Restore()
{
	if (fRestored)
		return;
	fRestored = true;
	for (ShelfEntry& entry : fStore.Load()) {
		fReplicants.push_back(Replicant{std::move(entry), nullptr});
		Replicant& replicant = fReplicants.back();
		if (WindowCount() >= kMaxCharts)
			continue;
		BMessage archive(replicant.entry.archive);
		if (std::unique_ptr<BView> view = Rebuild(&archive))
			Show(replicant, std::move(view), true);
	}
}

void ShelfApp::Show(Replicant& replicant, std::unique_ptr<BView> view, bool fromFile)
{
	BRect size = view->Bounds();
	BRect frame = replicant.entry.frame;
	frame.right = frame.left + size.Width();
	frame.bottom = frame.top + size.Height();
	const int32 id = fNextId++;
	// The chart says when its settings change: that is when its archive is read again.
	if (auto* chart = dynamic_cast<ChartView*>(view.get()))
		chart->SetSettingsObserver(BMessenger(this), ShelfWindow::ChangedNotice(id));
	auto* window = new ShelfWindow(view.release(), frame, id);   // quits itself
	// A place stored on a monitor that is gone, or a drop at the screen's edge.
	window->MoveOnScreen();
	replicant.window = window;
	if (fromFile && window->Frame() != replicant.entry.frame)
		Changed(id);
	window->Show();
}

void ShelfApp::MessageReceived(BMessage* message)
{
	// Only a drop may come from another process; the rest is what the shelf's own windows
	// and alerts say, and another process could take the user's charts off the desktop.
	if (message->IsSourceRemote() && message->what != kit::kMsgDesktopDrop) {
		BApplication::MessageReceived(message);
		return;
	}
	switch (message->what) {
		case kit::kMsgDesktopDrop:
			AddDropped(message);
			break;
		case ShelfWindow::kMsgReplicantRemoved:
			Remove(message->GetInt32("id", 0));
			break;
		case ShelfWindow::kMsgReplicantChanged:
			Changed(message->GetInt32("id", 0));
			break;
		case kMsgAlertClosed:
			fOpenAlerts--;
			QuitWhenEmpty();
			break;
		default:
			BApplication::MessageReceived(message);
			break;
	}
}

void ShelfApp::AddDropped(BMessage* drop)
{
	// The first message of a shelf started for this drop comes before ReadyToRun.
	Restore();
	BMessage archive;
	BPoint where, offset;
	if (drop->FindMessage("archive", &archive) != B_OK || !kit::IsReplicantArchive(archive)
		|| drop->FindPoint("where", &where) != B_OK
		|| drop->FindPoint("offset", &offset) != B_OK)
		return;
	if (WindowCount() >= kMaxCharts) {
		beep();
		return;
	}
	BMessage stored(archive);
	std::unique_ptr<BView> view = Rebuild(&archive);
	if (view == nullptr) {
		fOpenAlerts++;
		auto* alert = new BAlert("Kez desktop",   // deletes itself when answered
			"This replicant cannot be placed on the desktop: Kez's desktop shelf does not "
			"know its kind.", "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
		alert->Go(new BInvoker(new BMessage(kMsgAlertClosed), this));
		return;
	}
	BRect size = view->Bounds();
	Replicant replicant;
	replicant.entry.archive = stored;
	replicant.entry.frame = BRect(where.x - offset.x, where.y - offset.y,
		where.x - offset.x + size.Width(), where.y - offset.y + size.Height());
	replicant.changed = true;   // the archive as the chart made it anew
	fReplicants.push_back(std::move(replicant));
	Show(fReplicants.back(), std::move(view), false);
	SaveNow();
}

void ShelfApp::Remove(int32 id)
{
	for (auto it = fReplicants.begin(); it != fReplicants.end(); ++it) {
		if (it->window == nullptr || it->window->Id() != id)
			continue;
		ShelfWindow* window = it->window;
		fReplicants.erase(it);
		if (window->Lock())
			window->Quit();
		SaveNow();
		QuitWhenEmpty();
		return;
	}
}

void ShelfApp::Changed(int32 id)
{
	for (Replicant& replicant : fReplicants) {
		if (replicant.window != nullptr && replicant.window->Id() == id)
			replicant.changed = true;
	}
	SaveSoon(kSaveDelay);
}

void ShelfApp::SaveSoon(bigtime_t delay)
{
	// The first change of a burst sets the write; the others join it.
	if (fSaveDue)
		return;
	fSaveDue = true;
	SetPulseRate(delay);
}

void ShelfApp::SaveNow()
{
	if (!SaveChanges())
		SaveSoon(kRetryDelay);
}

// A window that cannot be locked soon (its chart waiting on an alert, say) keeps what was
// read last and is tried again later, so the shelf never waits on it; so is a write that
// found the folder busy.
bool ShelfApp::SaveChanges()
{
	bool allRead = true;
	for (Replicant& replicant : fReplicants) {
		if (!replicant.changed || replicant.window == nullptr)
			continue;
		if (replicant.window->LockWithTimeout(kSnapshotLockTimeout) != B_OK) {
			allRead = false;
			continue;
		}
		ShelfEntry now;
		if (replicant.window->Snapshot(&now.archive, &now.frame) == B_OK)
			replicant.entry = std::move(now);
		replicant.changed = false;
		replicant.window->Unlock();
	}
	std::vector<ShelfEntry> entries;
	for (const Replicant& replicant : fReplicants)
		entries.push_back(replicant.entry);
	// A failed write has said why on stderr. A folder busy past the wait is another program's
	// moment: tried again soon. Other failures (a read-only folder, a full disk) would only
	// repeat themselves; the next change or the quit tries again.
	status_t saved = fStore.Save(entries);
	return allRead && saved != B_BUSY;
}

// The pulse runs only while a write is due: once per burst of changes.
void ShelfApp::Pulse()
{
	SetPulseRate(0);
	fSaveDue = false;
	SaveNow();
}

int32 ShelfApp::WindowCount() const
{
	int32 count = 0;
	for (const Replicant& replicant : fReplicants)
		count += replicant.window != nullptr ? 1 : 0;
	return count;
}

void ShelfApp::QuitWhenEmpty()
{
	if (fRestored && WindowCount() == 0 && fOpenAlerts == 0)
		PostMessage(B_QUIT_REQUESTED);
}

bool ShelfApp::QuitRequested()
{
	SetPulseRate(0);
	fSaveDue = false;
	(void)SaveChanges();
	for (Replicant& replicant : fReplicants) {
		if (replicant.window != nullptr && replicant.window->Lock())
			replicant.window->Quit();
		replicant.window = nullptr;
	}
	return true;
}
