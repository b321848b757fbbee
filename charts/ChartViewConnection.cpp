// ChartView: subscribing to the sampler's samples, inside Kez by posting to the application,
// and for a detached chart (a replicant in another process) by the synchronous request of
// sampler/Subscription.h, with a connector thread (ChartConnector.h) that waits for Kez to
// come back after it went away.
//
// A replicant learns that Kez went away from Kez's MSG_SYSINFO_GONE, or, when Kez was killed
// and could not say it, from the transport's team watch (kit/app/TeamWatch.h), whose notice
// is a MSG_SYSINFO_GONE with "team". Either is taken only about the Kez the chart is
// subscribed to, so a late word about an old Kez does not cut the chart off a new one; and
// remote samples are taken only from that Kez.
//
// Everything here runs in the chart's window thread, except Connect and Pause when the holder
// or the destructor call them from elsewhere; the connector thread never touches the chart.
#include "charts/ChartView.h"

#include "app/KezMessages.h"
#include "charts/ChartConnector.h"
#include "charts/ChartViewLock.h"
#include "kit/app/Application.h"
#include "kit/app/TeamWatch.h"
#include "kit/interface/Alert.h"
#include "kit/interface/Dragger.h"
#include "kit/interface/MenuItem.h"
#include "kit/interface/PopUpMenu.h"
#include "sampler/OwnedPeriodicThread.h"
#include "sampler/Subscription.h"
#include "sampler/Sysinfo.h"
#include "sampler/SysinfoNode.h"
#include "sampler/SysinfoSnapshot.h"

namespace {

constexpr bigtime_t kConnectorPeriod = 1000000;
constexpr int32 kConnectorPriority = 5;
const char* const kConnectorName = "ChartView: Waiting for Kez server...";

bool IsSet(const BMessenger& messenger)
{
	return messenger != BMessenger();
}

}  // namespace

bool ChartView::Connect(bool subscribe, bool launch)
{
	if (!isReplicant) {
		PostRequest(subscribe);
		return true;
	}
	return RequestFromKez(subscribe, launch);
}

BMessenger ChartView::SubscriberNow()
{
	if (Looper() == nullptr)
		return subscriber;
	return BMessenger(this, Looper());
}

void ChartView::PostRequest(bool subscribe)
{
	if (be_app == nullptr)
		return;
	auto post = [](uint32 what, const BMessenger& messenger) {
		BMessage request(what);
		request.AddMessenger("Messenger", messenger);
		be_app_messenger.SendMessage(&request);
	};
	if (!subscribe) {
		if (IsSet(subscriber))
			post(MSG_REMOVE_MESSENGER, subscriber);
		return;
	}
	BMessenger now = SubscriberNow();
	// Moved to another window since it subscribed: the old entry goes first.
	if (IsSet(subscriber) && subscriber != now)
		post(MSG_REMOVE_MESSENGER, subscriber);
	subscriber = now;
	post(MSG_ADD_MESSENGER, now);
}

bool ChartView::RequestFromKez(bool subscribe, bool launch)
{
	BMessenger kez;
	team_id team = -1;
	if (!subscribe) {
		// Never started for this: a Kez that does not run has nobody to forget.
		bool done = !IsSet(subscriber)
			|| (FindKez(false, &kez, &team) == B_OK
				&& RequestSubscription(kez, subscriber, false) == B_OK);
		ForgetKez();
		return done;
	}
	if (FindKez(launch, &kez, &team) != B_OK)
		return false;
	BMessenger now = SubscriberNow();
	if (IsSet(subscriber) && subscriber != now)
		(void)RequestSubscription(kez, subscriber, false);
	subscriber = now;
	if (RequestSubscription(kez, now, true) != B_OK)
		return false;
	AdoptKez(team);
	StopConnector();
	return true;
}

void ChartView::AdoptKez(team_id team)
{
	if (team != kezTeam)
		ForgetKez();
	kezTeam = team;
	BMessage notice(MSG_SYSINFO_GONE);
	notice.AddInt32("team", team);
	// Without a watch a killed Kez is noticed only when the chart next asks it something.
	(void)kit::WatchTeam(team, subscriber, notice);
}

void ChartView::ForgetKez()
{
	if (kezTeam >= 0)
		kit::StopWatchingTeam(kezTeam, subscriber);
	kezTeam = -1;
}

void ChartView::ReceiveSample(BMessage* message)
{
	// A pointer means something only in the team that put it there.
	void* pointer = nullptr;
	if (!message->IsSourceRemote() && message->FindPointer("Sysinfo*", &pointer) == B_OK) {
		const auto* sampler = static_cast<const Sysinfo*>(pointer);
		if (snapshot == nullptr || snapshot->Sampler()->PerCpuCount() != sampler->PerCpuCount())
			snapshot = std::make_unique<SysinfoSnapshot>(*sampler);
		if (sampler->TakeSnapshot(snapshot.get()))
			Refresh(snapshot->Sampler(), snapshot->Node());
		return;
	}
	// The sending team as the transport saw it: any process can write Kez's team into a
	// reply address.
	if (message->IsSourceRemote() && (kezTeam < 0 || message->SourceTeam() != kezTeam))
		return;
	Sysinfo sampler(message);
	SysinfoNode node(message);
	if (sampler.InitCheck() != B_OK || node.InitCheck() != B_OK)
		return;
	Refresh(&sampler, &node);
}

void ChartView::KezGone(BMessage* message)
{
	if (!isReplicant)
		return;
	team_id team = message->IsSourceRemote() ? message->SourceTeam()
		: team_id(message->GetInt32("team", -1));
	if (team >= 0 && team != kezTeam)
		return;
	ForgetKez();
	if (connector == nullptr)
		StartConnector();
}

void ChartView::StartConnector()
{
	if (chartGone == nullptr)
		chartGone = std::make_shared<std::atomic<bool>>(false);
	if (!IsSet(subscriber))
		subscriber = SubscriberNow();
	auto attempt = std::make_unique<ChartConnector>(subscriber, chartGone);
	OwnedPeriodicThread* thread = OwnedPeriodicThread::Launch(std::move(attempt),
		kConnectorPeriod, kConnectorName, kConnectorPriority);
	// The wrapper deletes itself once stopped; only its flags are kept.
	if (thread != nullptr)
		connector = thread->Control();
}

void ChartView::StopConnector()
{
	if (connector == nullptr)
		return;
	connector->Die();
	connector.reset();
}

void ChartView::Pause(bool pause)
{
	AttachedLock lock(this);   // no setting: pausing is not archived
	if (!lock)
		return;
	if (pause && !paused) {
		Connect(false, false);
		paused = true;
	} else if (!pause && paused) {
		Connect(true, true);
		paused = false;
	}
	if (popUpMenu != nullptr) {
		if (BMenuItem* item = popUpMenu->FindItem(uint32(MSG_PAUSE)))
			item->SetMarked(pause);
	}
}

void ChartView::AllAttached()
{
	BView::AllAttached();
	if (!Connect(true, true))
		AlertNoKez();
	DrawTitle(true);
	if (popUpMenu == nullptr)
		BuildMenu();
	// Sent without waiting for the screen: attaching happens with the looper locked.
	Flush();
	if (dragger != nullptr)
		dragger->SetViewColor(lowColor);
}

void ChartView::AlertNoKez()
{
	// Go() waits in this thread, which keeps the chart's window drawing meanwhile; the
	// alert is a window of its own and deletes itself once answered.
	auto* alert = new BAlert("Kez replicant error:",
		"Kez replicant:\n\nUnable to launch or estabilish connection to Kez !", "OK", nullptr,
		nullptr, B_WIDTH_AS_USUAL, B_STOP_ALERT);
	alert->Go();
}

bool ChartView::HandleConnectionMessage(BMessage* message)
{
	switch (message->what) {
		case MSG_SAMPLE:
			ReceiveSample(message);
			return true;
		case MSG_SYSINFO_GONE:
			KezGone(message);
			return true;
		case MSG_RECONNECT:
			Connect(true, true);
			return true;
		case ChartConnector::kMsgConnected:
			// Only the chart's own connector says this.
			if (message->IsSourceRemote())
				return true;
			StopConnector();
			if (team_id team = message->GetInt32("team", -1); team > 0)
				AdoptKez(team);
			return true;
	}
	return false;
}
