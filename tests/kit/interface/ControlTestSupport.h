// The fixture of the control tests: a headless window on the panel colour holding the
// controls under test, a looper that keeps a copy of every message the controls send, and
// helpers to click, drag and type through the headless display.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "kit/app/Looper.h"
#include "kit/app/Message.h"
#include "kit/interface/Control.h"
#include "tests/kit/interface/HeadlessFixture.h"

namespace kit::test {

// Records copies of the messages it receives, in order.
class MessageLog : public BLooper {
public:
	MessageLog() : BLooper("message log") {}

	void MessageReceived(BMessage* message) override
	{
		if (message->what == kFlush)
			return;   // the synchronous sender wakes with B_NO_REPLY
		std::lock_guard<std::mutex> guard(fMutex);
		fMessages.push_back(*message);
	}

	// Waits until every message sent to the log before the call was recorded.
	void Flush()
	{
		BMessage reply;
		BMessenger(this).SendMessage(kFlush, &reply);
	}

	std::vector<BMessage> Messages()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		return fMessages;
	}

	// The what codes, in order.
	std::vector<uint32> Codes()
	{
		std::vector<uint32> codes;
		for (const BMessage& message : Messages())
			codes.push_back(message.what);
		return codes;
	}

	// The "be:value" of each message, in order.
	std::vector<int32> Values()
	{
		std::vector<int32> values;
		for (const BMessage& message : Messages())
			values.push_back(message.GetInt32("be:value", -1));
		return values;
	}

	void Clear()
	{
		std::lock_guard<std::mutex> guard(fMutex);
		fMessages.clear();
	}

private:
	static constexpr uint32 kFlush = 'flsh';
	std::mutex fMutex;
	std::vector<BMessage> fMessages;
};

class ControlTest : public HeadlessTest {
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		fLog = new MessageLog();
		fLog->Run();
	}

	void TearDown() override
	{
		HeadlessTest::TearDown();
		if (fLog->Lock())
			fLog->Quit();
	}

	// A window of the given size with a panel-coloured root view; the controls go in there.
	BWindow* MakeWindow(float width, float height, const char* title = "controls")
	{
		fWindow = new BWindow(BRect(10, 10, 10 + width, 10 + height), title, B_TITLED_WINDOW,
			0);
		fPanel = new BView(fWindow->Bounds(), "panel", B_FOLLOW_ALL, B_WILL_DRAW);
		fPanel->SetViewColor(ui_color(B_PANEL_BACKGROUND_COLOR));
		fWindow->AddChild(fPanel);   // the window owns it
		return fWindow;
	}

	// Adds `control` to the panel (which takes ownership); controls are aimed at the log.
	// Under the window's lock: a shown window's thread may be drawing its views meanwhile.
	template <typename Control> Control* Add(Control* control)
	{
		return Locked([&] {
			fPanel->AddChild(control);
			if constexpr (std::is_base_of_v<BInvoker, Control>)
				control->SetTarget(fLog);
			return control;
		});
	}

	void ShowWindow()
	{
		fId = Show(fWindow);
		fWindow->Activate();
		Sync();
	}

	// Every event so far handled by the window and every message so far recorded by the log.
	void Sync()
	{
		Settle(fWindow);
		fLog->Flush();
	}

	// Centre of `view`'s frame plus `offset`, in window coordinates.
	BPoint WindowPoint(BView* view, BPoint local)
	{
		fWindow->Lock();
		BPoint point = view->ConvertToScreen(local) - fWindow->Frame().LeftTop();
		fWindow->Unlock();
		return point;
	}

	void Click(BView* view, BPoint local)
	{
		BPoint where = WindowPoint(view, local);
		fDisplay->InjectMouseMoved(fId, where);
		fDisplay->InjectMouseDown(fId, where, B_PRIMARY_MOUSE_BUTTON);
		fDisplay->InjectMouseUp(fId, where);
		Sync();
	}

	void Type(const char* bytes, uint32 modifiers = 0)
	{
		fDisplay->InjectKey(fId, bytes, modifiers);
	}

	void Focus(BView* view)
	{
		fWindow->Lock();
		view->MakeFocus(true);
		fWindow->Unlock();
	}

	// Runs `read` with the window locked and returns its result.
	template <typename Read> auto Locked(Read read)
	{
		fWindow->Lock();
		auto result = read();
		fWindow->Unlock();
		return result;
	}

	BWindow* fWindow = nullptr;     // deleted by its Quit in TearDown
	BView* fPanel = nullptr;        // owned by fWindow
	MessageLog* fLog = nullptr;     // deleted by its Quit
	DisplayWindowId fId = kNoDisplayWindow;
};

}  // namespace kit::test
