// BLooper: the loop, dispatching, handlers and quitting.
//
// The loop waits in poll() on its queue's wake descriptor and its extra sources, then
// takes the lock once per message, so that other threads' LockLooper() calls interleave
// with dispatching. Quitting from another thread travels as a kit-internal message, so the
// messages posted before it are still handled; the looper's thread deletes the looper.
#include "kit/app/Looper.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

#include "kit/app/Delivery.h"
#include "kit/app/LooperThreads.h"
#include "kit/app/Message.h"
#include "kit/app/Port.h"
#include "kit/app/TargetRegistry.h"
#include "kit/kernel/ThreadSetup.h"
#include "kit/support/LockState.h"

namespace {

// Looper threads past their loop that nobody joins (see LooperThreads.h).
std::mutex sSelfEndedLock;
std::condition_variable sSelfEndedGone;
int sSelfEnded = 0;

// The kit's own "end the loop" message. Its token names no handler, so a messenger (or a
// peer in another team) can never send it: Deliver refuses unknown tokens.
constexpr uint32 kQuitLoop = '_KQL';
constexpr int32 kQuitLoopToken = -3;

// Messages handled per wake-up before the other sources get a look.
constexpr int kMessagesPerPass = 64;

bool AwaitsReply(const BMessage& message)
{
	const kit::MessageHeader& header = kit::MessagePrivate::Header(message);
	return header.sourceWaiting && !header.replyDone;
}

// A sender that waits for a message nobody answered hears B_NO_REPLY.
void AnswerUnanswered(BMessage& message)
{
	if (AwaitsReply(message))
		message.SendReply(B_NO_REPLY);
}

timespec ToTimespec(bigtime_t microseconds)
{
	return timespec{time_t(microseconds / 1000000), long(microseconds % 1000000) * 1000};
}

}  // namespace

BLooper::BLooper(const char* name, int32 priority, int32 portCapacity)
	:
	BHandler(name),
	fLock(name),
	fPort(std::make_shared<kit::Port>(portCapacity, this, kit::LockerPrivate::State(fLock))),
	fSources([port = fPort] { port->Wake(); }),
	fPriority(priority)
{
	fLock.Lock();
	kit::TargetRegistry::Default().AddPort(fPort);
	AddHandler(this);
}

BLooper::~BLooper()
{
	Lock();
	if (!fPort->IsClosed())
		EndLoop();
	kit::TargetRegistry& registry = kit::TargetRegistry::Default();
	for (BHandler* handler : fHandlers) {
		kit::HandlerPrivate::SetLooper(*handler, nullptr);
		registry.SetHandlerPort(kit::HandlerPrivate::Token(*handler), -1);
		if (handler != this)
			handler->SetNextHandler(nullptr);
	}
	fHandlers.clear();
	// fLock's destructor wakes the threads still waiting for it with a failure.
}

// Posting

status_t BLooper::PostMessage(uint32 command)
{
	BMessage message(command);
	return Post(&message, kit::HandlerPrivate::Token(*this), nullptr);
}

status_t BLooper::PostMessage(BMessage* message)
{
	return Post(message, kit::HandlerPrivate::Token(*this), nullptr);
}

status_t BLooper::PostMessage(uint32 command, BHandler* handler, BHandler* replyTo)
{
	BMessage message(command);
	return PostMessage(&message, handler, replyTo);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler, BHandler* replyTo)
{
	if (handler == nullptr)
		return Post(message, kit::kPreferredToken, replyTo);
	if (handler->Looper() != this)
		return B_MISMATCHED_VALUES;
	return Post(message, kit::HandlerPrivate::Token(*handler), replyTo);
}

status_t BLooper::Post(BMessage* message, int32 token, BHandler* replyTo)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	BMessage copy(*message);
	kit::MessageHeader& header = kit::MessagePrivate::Header(copy);
	header = kit::MessageHeader();
	header.replyTo = kit::LooperPrivate::AddressOf(replyTo);
	kit::Address target{kit::CurrentTeam(), fPort->Id(), token};
	return kit::Deliver(target, copy, 0);
}

// Running and quitting

thread_id BLooper::Run()
{
	if (!IsLocked() && !Lock())
		return B_BAD_VALUE;
	if (fRunCalled) {
		Unlock();
		return Thread();
	}
	fRunCalled = true;
	std::promise<thread_id> started;
	std::future<thread_id> id = started.get_future();
	fThreadHandle = std::thread([this, &started] { ThreadMain(&started); });
	thread_id thread = id.get();
	// Give back the lock taken at construction: from here on the loop may dispatch, and
	// may even delete this looper.
	Unlock();
	return thread;
}

void BLooper::ThreadMain(void* started)
{
	kit::SetUpCurrentThread(Name() != nullptr ? Name() : "BLooper", fPriority);
	thread_id self = find_thread(nullptr);
	fThread = self;
	kit::TargetRegistry::Default().SetThreadLooper(self, this);
	static_cast<std::promise<thread_id>*>(started)->set_value(self);

	Loop();

	Lock();
	// Nobody joins a looper that quit itself. Counted under the lock, before the looper
	// leaves the registry: whoever fails to find it or to lock it from here on is sure to
	// see it counted.
	const bool selfEnded = fThreadHandle.joinable();
	if (selfEnded) {
		std::lock_guard<std::mutex> guard(sSelfEndedLock);
		sSelfEnded++;
	}
	EndLoop();
	kit::TargetRegistry::Default().SetThreadLooper(self, nullptr);
	if (selfEnded)
		fThreadHandle.detach();
	delete this;
	if (selfEnded) {
		std::lock_guard<std::mutex> guard(sSelfEndedLock);
		sSelfEnded--;
		sSelfEndedGone.notify_all();
	}
}

void BLooper::Quit()
{
	if (!IsLocked() && !Lock())
		return;   // already gone
	if (!fRunCalled) {
		delete this;
		return;
	}
	if (find_thread(nullptr) == Thread()) {
		fPort->SetQuitting();
		fQuitting = true;
		return;
	}
	std::thread handle = std::move(fThreadHandle);
	std::shared_ptr<kit::LockState> lock = kit::LockerPrivate::State(fLock);
	PostQuitLoop();
	// The looper is deleted by its thread once we let go of it; touch nothing after this.
	lock->ReleaseAll();
	if (handle.joinable())
		handle.join();
}

bool BLooper::QuitRequested()
{
	return true;
}

void BLooper::PostQuitLoop()
{
	fPort->SetQuitting();
	auto message = std::make_unique<BMessage>(kQuitLoop);
	kit::MessagePrivate::Header(*message).target = kQuitLoopToken;
	fPort->Push(std::move(message), 0, true);
}

// Closes the queue and answers what it still held. Lock held.
void BLooper::EndLoop()
{
	std::vector<std::unique_ptr<BMessage>> left = fPort->Close();
	kit::TargetRegistry::Default().RemovePort(fPort->Id());
	for (std::unique_ptr<BMessage>& message : left)
		AnswerUnanswered(*message);
}

// The loop

void BLooper::Loop()
{
	std::vector<pollfd> fds;
	while (!fQuitting) {
		WaitForWork(&fds);
		RunDueSources(fds);
		for (int i = 0; i < kMessagesPerPass && !fQuitting; i++) {
			std::unique_ptr<BMessage> message = fPort->Pop();
			if (message == nullptr)
				break;
			if (message->what == kQuitLoop
				&& kit::MessagePrivate::Header(*message).target == kQuitLoopToken) {
				fQuitting = true;
				break;
			}
			if (!Lock())
				return;
			// Bounded by the pass: a queue that never empties still presents once a pass.
			bool lastOfPass = i + 1 == kMessagesPerPass;
			fMoreQueued = !lastOfPass && !fPort->IsEmpty();
			fDispatchStart = fMoreQueued ? system_time() : 0;
			DispatchQueued(std::move(message));
			fMoreQueued = !lastOfPass && !fQuitting && !fPort->IsEmpty();
			Unlock();
		}
	}
}

void BLooper::WaitForWork(std::vector<pollfd>* fds)
{
	fds->assign(1, pollfd{fPort->WakeFd(), POLLIN, 0});
	bigtime_t timeout = fSources.Prepare(fds, system_time());
	if (!fPort->IsEmpty())
		timeout = 0;
	timespec wait = ToTimespec(std::max<bigtime_t>(timeout, 0));
	while (ppoll(fds->data(), fds->size(), timeout < 0 ? nullptr : &wait, nullptr) < 0
		&& errno == EINTR) {
	}
	if ((*fds)[0].revents != 0)
		fPort->ClearWake();
}

void BLooper::RunDueSources(const std::vector<pollfd>& fds)
{
	std::vector<kit::LoopSources::Callback> due = fSources.TakeDue(fds, 1, system_time());
	if (due.empty() || !Lock())
		return;
	for (const kit::LoopSources::Callback& callback : due) {
		if (!fQuitting)
			callback();
	}
	Unlock();
}

// Dispatching, lock held. A message whose handler is gone is dropped, never given to
// another handler.
void BLooper::DispatchQueued(std::unique_ptr<BMessage> message)
{
	kit::MessagePrivate::Header(*message).wasDelivered = true;
	BHandler* handler = ResolveTarget(kit::MessagePrivate::Header(*message).target);
	if (handler == nullptr) {
		AnswerUnanswered(*message);
		return;
	}
	fCurrent = std::move(message);
	fCurrentMessage = fCurrent.get();
	DispatchMessage(fCurrentMessage, handler);
	if (fCurrent != nullptr)
		AnswerUnanswered(*fCurrent);
	fCurrent.reset();
	fCurrentMessage = nullptr;
}

BHandler* BLooper::ResolveTarget(int32 token)
{
	if (token == kit::kPreferredToken)
		return fPreferred != nullptr ? fPreferred : this;
	return kit::TargetRegistry::Default().FindHandler(token, fPort->Id());
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		AnswerQuitRequested(message);
		return;
	}
	handler->MessageReceived(message);
}

// A sender that waits on B_QUIT_REQUESTED learns whether the looper agreed.
void BLooper::AnswerQuitRequested(BMessage* message)
{
	bool quit = QuitRequested();
	if (AwaitsReply(*message)) {
		BMessage reply(B_REPLY);
		reply.AddBool("result", quit);
		message->SendReply(&reply);
	}
	if (quit)
		Quit();
}

BMessage* BLooper::DetachCurrentMessage()
{
	fCurrentMessage = nullptr;
	return fCurrent.release();
}

// Handlers

void BLooper::AddHandler(BHandler* handler)
{
	if (handler == nullptr || handler->Looper() != nullptr)
		return;
	fHandlers.push_back(handler);
	kit::HandlerPrivate::SetLooper(*handler, this);
	kit::TargetRegistry::Default().SetHandlerPort(kit::HandlerPrivate::Token(*handler),
		fPort->Id());
	if (handler != this && handler->NextHandler() == nullptr)
		handler->SetNextHandler(this);
}

bool BLooper::RemoveHandler(BHandler* handler)
{
	if (handler == nullptr || handler == this || handler->Looper() != this)
		return false;
	std::erase(fHandlers, handler);
	kit::HandlerPrivate::SetLooper(*handler, nullptr);
	kit::TargetRegistry::Default().SetHandlerPort(kit::HandlerPrivate::Token(*handler), -1);
	handler->SetNextHandler(nullptr);
	if (fPreferred == handler)
		fPreferred = nullptr;
	// Chains that ran through the removed handler now end at the looper.
	for (BHandler* other : fHandlers) {
		if (other->NextHandler() == handler)
			other->SetNextHandler(this);
	}
	return true;
}

BHandler* BLooper::HandlerAt(int32 index) const
{
	if (index < 0 || index >= CountHandlers())
		return nullptr;
	return fHandlers[size_t(index)];
}

int32 BLooper::IndexOf(BHandler* handler) const
{
	auto found = std::find(fHandlers.begin(), fHandlers.end(), handler);
	return found != fHandlers.end() ? int32(found - fHandlers.begin()) : -1;
}

void BLooper::SetPreferredHandler(BHandler* handler)
{
	if (handler != nullptr && handler->Looper() != this)
		return;
	fPreferred = handler;
}

// Locking and identity

bool BLooper::Lock()
{
	return fLock.Lock();
}

status_t BLooper::LockWithTimeout(bigtime_t timeout)
{
	return fLock.LockWithTimeout(timeout);
}

void BLooper::Unlock()
{
	if (fLock.IsLocked() && fLock.CountLocks() == 1) {
		LastUnlocking();
		fMoreQueued = false;
	}
	fLock.Unlock();
}

bool BLooper::MoreQueued() const
{
	return fMoreQueued && find_thread(nullptr) == Thread()
		&& system_time() - fDispatchStart < kBatchTime;
}

team_id BLooper::Team() const
{
	return kit::CurrentTeam();
}

BLooper* BLooper::LooperForThread(thread_id thread)
{
	return kit::TargetRegistry::Default().LooperForThread(thread);
}

namespace kit {

bool AwaitSelfEndedLoopers(bigtime_t timeout)
{
	std::unique_lock<std::mutex> guard(sSelfEndedLock);
	return sSelfEndedGone.wait_for(guard, std::chrono::microseconds(std::max<bigtime_t>(timeout, 0)),
		[] { return sSelfEnded == 0; });
}

port_id LooperPrivate::PortId(const BLooper& looper)
{
	return looper.fPort->Id();
}

int32 LooperPrivate::CountQueued(const BLooper& looper)
{
	return looper.fPort->Count();
}

Address LooperPrivate::AddressOf(const BHandler* handler)
{
	if (handler == nullptr || handler->Looper() == nullptr)
		return Address();
	return Address{CurrentTeam(), PortId(*handler->Looper()), HandlerPrivate::Token(*handler)};
}

}  // namespace kit
