// BApplication: the main thread's looper. Run() reuses BLooper's loop in the calling
// thread; the extra sources (signal pipe, pulse timer) are registered in the constructor.
#include "kit/app/Application.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "kit/app/ApplicationLaunch.h"
#include "kit/app/Delivery.h"
#include "kit/app/Message.h"
#include "kit/app/Port.h"
#include "kit/app/QuitSignals.h"
#include "kit/app/TargetRegistry.h"
#include "kit/interface/TextViewClipboard.h"

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace {

bool IsValidSignature(const char* signature)
{
	constexpr char kPrefix[] = "application/";
	return signature != nullptr && strlen(signature) < B_MIME_TYPE_LENGTH
		&& strncasecmp(signature, kPrefix, sizeof(kPrefix) - 1) == 0
		&& signature[sizeof(kPrefix) - 1] != '\0';
}

// The process's arguments, as the kernel recorded them at exec time.
std::vector<std::string> ReadArguments()
{
	std::ifstream file("/proc/self/cmdline", std::ios::binary);
	std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	std::vector<std::string> arguments;
	size_t start = 0;
	while (start < all.size()) {
		size_t end = all.find('\0', start);
		if (end == std::string::npos)
			end = all.size();
		arguments.push_back(all.substr(start, end - start));
		start = end + 1;
	}
	return arguments;
}

}  // namespace

BApplication::BApplication(const char* signature) : BLooper(signature)
{
	Init(signature, B_MULTIPLE_LAUNCH);
}

BApplication::BApplication(const char* signature, status_t* error) : BLooper(signature)
{
	Init(signature, B_MULTIPLE_LAUNCH);
	if (error != nullptr)
		*error = fInitStatus;
}

BApplication::BApplication(const char* signature, uint32 launchFlags, status_t* error)
	:
	BLooper(signature)
{
	Init(signature, launchFlags);
	if (error != nullptr)
		*error = fInitStatus;
}

void BApplication::Init(const char* signature, uint32 launchFlags)
{
	fLaunchFlags = launchFlags;
	fSignature = signature != nullptr ? signature : "";
	if (be_app != nullptr) {
		fInitStatus = B_ALREADY_RUNNING;
		return;
	}
	if (!IsValidSignature(signature))
		fInitStatus = B_BAD_VALUE;
	be_app = this;
	be_app_messenger = BMessenger(this);
	// Before any window: the text fields' cut, copy and paste.
	kit::InstallTextClipboard();

	fSignals = std::make_unique<kit::QuitSignals>();
	if (fSignals->IsValid()) {
		Sources().AddFd(fSignals->ReadFd(), [this] {
			if (fSignals->Drain())
				PostSystemMessage(B_QUIT_REQUESTED);
		});
	}
	fPulseTimer = Sources().AddTimer(0, [this] { PulseNow(); });
	if (fInitStatus == B_OK)
		fLaunch = kit::ApplicationLaunch::Start(*this, launchFlags);
}

BApplication::~BApplication()
{
	if (be_app != this)
		return;
	// Other teams lose us first; then the signal pipe, so no late signal reaches a dead loop.
	fLaunch.reset();
	fSignals.reset();
	be_app = nullptr;
	be_app_messenger = BMessenger();
}

thread_id BApplication::Run()
{
	if (fInitStatus != B_OK)
		return fInitStatus;
	if (!IsLocked() && !Lock())
		return B_BAD_VALUE;
	if (fRunCalled) {
		Unlock();
		return B_ALREADY_RUNNING;
	}
	fRunCalled = true;
	thread_id self = find_thread(nullptr);
	fThread = self;
	kit::TargetRegistry::Default().SetThreadLooper(self, this);
	PostArgv();
	PostSystemMessage(B_READY_TO_RUN);
	// The lock taken at construction; the loop takes it again for each message.
	Unlock();

	Loop();

	Lock();
	// Windows that closed themselves may still be deleting their views and display windows:
	// this waits for them too, as the program takes the display away once Run() returns.
	QuitWindows();
	EndLoop();
	kit::TargetRegistry::Default().SetThreadLooper(self, nullptr);
	Unlock();
	return self;
}

void BApplication::Quit()
{
	if (!fRunCalled || find_thread(nullptr) == Thread()) {
		fPort->SetQuitting();
		fQuitting = true;
		return;
	}
	PostQuitLoop();
}

bool BApplication::QuitRequested()
{
	// FIXME: once windows exist, ask each of them (QuitRequested) and agree only if all do.
	return true;
}

// QuitWindows lives with the window list, in kit/interface/ApplicationWindows.cpp.

void BApplication::ReadyToRun()
{
}

void BApplication::Pulse()
{
}

void BApplication::AboutRequested()
{
}

void BApplication::ArgvReceived(int32, char**)
{
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (handler != this) {
		BLooper::DispatchMessage(message, handler);
		return;
	}
	switch (message->what) {
		case B_READY_TO_RUN:
			if (!fReadyToRunDone) {
				fReadyToRunDone = true;
				ReadyToRun();
				if (fLaunch != nullptr)
					fLaunch->MarkReady();
			}
			break;
		case B_PULSE:
			Pulse();
			break;
		case B_ABOUT_REQUESTED:
			AboutRequested();
			break;
		case B_ARGV_RECEIVED:
			DispatchArgv(message);
			break;
		default:
			BLooper::DispatchMessage(message, handler);
			break;
	}
}

void BApplication::DispatchArgv(BMessage* message)
{
	std::vector<std::string> arguments;
	const char* argument = nullptr;
	for (int32 i = 0; message->FindString("argv", i, &argument) == B_OK; i++)
		arguments.emplace_back(argument);
	std::vector<char*> argv;
	for (std::string& each : arguments)
		argv.push_back(each.data());
	argv.push_back(nullptr);
	ArgvReceived(int32(arguments.size()), argv.data());
}

// System messages bypass the queue's capacity: a full queue must not lose a quit request.
void BApplication::PostSystemMessage(uint32 what)
{
	auto message = std::make_unique<BMessage>(what);
	kit::MessagePrivate::Header(*message).target = kit::HandlerPrivate::Token(*this);
	fPort->Push(std::move(message), 0, true);
}

void BApplication::PostArgv()
{
	std::vector<std::string> arguments = ReadArguments();
	if (arguments.size() < 2)
		return;
	BMessage message(B_ARGV_RECEIVED);
	message.AddInt32("argc", int32(arguments.size()));
	for (const std::string& argument : arguments)
		message.AddString("argv", argument);
	PostMessage(&message);
}

// A pulse is dispatched straight from the timer, so a busy queue never piles them up.
void BApplication::PulseNow()
{
	auto message = std::make_unique<BMessage>(B_PULSE);
	kit::MessagePrivate::Header(*message).target = kit::HandlerPrivate::Token(*this);
	DispatchQueued(std::move(message));
}

void BApplication::SetPulseRate(bigtime_t rate)
{
	Sources().SetTimerPeriod(fPulseTimer, rate);
}

bigtime_t BApplication::PulseRate() const
{
	return const_cast<BApplication*>(this)->Sources().TimerPeriod(fPulseTimer);
}

status_t BApplication::GetAppInfo(app_info* info) const
{
	if (info == nullptr)
		return B_BAD_VALUE;
	*info = app_info();
	info->thread = Thread();
	info->team = Team();
	info->port = kit::LooperPrivate::PortId(*this);
	info->flags = fLaunchFlags;
	strncpy(info->signature, fSignature.c_str(), sizeof(info->signature) - 1);

	char path[PATH_MAX];
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length < 0)
		return status_from_errno(errno);
	path[length] = '\0';
	return get_ref_for_path(path, &info->ref);
}
