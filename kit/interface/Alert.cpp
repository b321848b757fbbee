// BAlert: building and placing the window, the answer (buttons and keys), and Go() waiting for
// it. The waiting caller and the alert's thread share only a kit::AlertAnswer, so the caller
// never touches the alert after showing it: the alert deletes itself once answered.
#include "kit/interface/Alert.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <cctype>
#include <strings.h>

#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/app/QuitSignals.h"
#include "kit/display/Display.h"
#include "kit/interface/AlertView.h"
#include "kit/interface/Button.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/Invoker.h"
#include "kit/interface/Screen.h"
#include "kit/kernel/OS.h"

namespace kit {

// What a waiting Go() hears: the index, once `done`.
struct AlertAnswer {
	std::mutex mutex;
	std::condition_variable condition;
	bool done = false;   // guarded by mutex
	int32 value = -1;    // guarded by mutex
};

}  // namespace kit

namespace {

constexpr uint32 kMsgButton = '_ABT';
constexpr uint32 kMsgQuitSignal = '_AQS';   // a quit signal came while Go() waited
constexpr float kMargin = 10;
constexpr float kButtonGap = 10;
constexpr float kOffsetGap = 30;       // the set-apart first button of B_OFFSET_SPACING
constexpr float kLabelPadding = 24;    // a button's width around its label (B_WIDTH_FROM_LABEL)
constexpr float kWidths[] = {310, 400, 480, 560};
constexpr size_t kMostLines = 10;      // wider steps until the text fits in this many lines

}  // namespace

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
	const char* button2, button_width width, alert_type type)
	: BAlert(title, text, button0, button1, button2, width, B_EVEN_SPACING, type)
{
}

BAlert::BAlert(const char* title, const char* text, const char* button0, const char* button1,
	const char* button2, button_width width, button_spacing spacing, alert_type type)
	: BWindow(BRect(0, 0, 309, 99), title, B_MODAL_WINDOW_LOOK, B_MODAL_APP_WINDOW_FEEL,
		  B_NOT_RESIZABLE | B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE
			  | B_ASYNCHRONOUS_CONTROLS)
{
	const char* labels[3] = {button0, button1, button2};
	Init(text, labels, width, spacing, type);
}

BAlert::~BAlert()
{
	if (fAnswer == nullptr)
		return;
	std::lock_guard<std::mutex> guard(fAnswer->mutex);
	if (!fAnswer->done) {
		fAnswer->done = true;
		fAnswer->value = -1;
		fAnswer->condition.notify_all();
	}
}

void BAlert::Init(const char* text, const char* const labels[3], button_width width,
	button_spacing spacing, alert_type type)
{
	fType = type >= B_EMPTY_ALERT && type <= B_STOP_ALERT ? type : B_INFO_ALERT;
	fView = new kit::AlertView(Bounds(), fType, text);
	AddChild(fView);
	for (int32 i = 0; i < 3 && labels[i] != nullptr; i++) {
		auto* message = new BMessage(kMsgButton);
		message->AddInt32("which", i);
		fButtons[i] = new BButton(BRect(0, 0, 74, 23), labels[i], labels[i], message,
			B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
		fView->AddChild(fButtons[i]);
		if (strcasecmp(labels[i], "Cancel") == 0)
			fShortcuts[i] = B_ESCAPE;
		fButtonCount++;
	}
	if (fButtonCount > 0)
		fButtons[fButtonCount - 1]->MakeDefault(true);
	Layout(width, spacing);
}

// Sizes the buttons, picks a width that keeps the text short, sizes the window round text and
// buttons, and centres it on the screen.
void BAlert::Layout(button_width width, button_spacing spacing)
{
	float widths[3] = {};
	float height = 0;
	float widest = 0;
	for (int32 i = 0; i < fButtonCount; i++) {
		float w = 0;
		float h = 0;
		fButtons[i]->GetPreferredSize(&w, &h);
		if (width == B_WIDTH_FROM_LABEL) {
			float ring = fButtons[i]->IsDefault() ? 2 * kit::ControlLook::DefaultButtonInset() : 0;
			w = std::ceil(fView->StringWidth(fButtons[i]->Label())) + kLabelPadding + ring - 1;
		}
		widths[i] = w;
		widest = std::max(widest, w);
		height = std::max(height, h);
	}
	float row = 0;
	for (int32 i = 0; i < fButtonCount; i++) {
		if (width == B_WIDTH_FROM_WIDEST)
			widths[i] = widest;
		row += widths[i] + 1 + (i > 0 ? kButtonGap : 0);
	}
	bool offset = spacing == B_OFFSET_SPACING && fButtonCount > 1;
	if (offset)
		row += kOffsetGap - kButtonGap;

	float left = fView->TextLeft();
	float alertWidth = 0;
	float textHeight = 0;
	for (float candidate : kWidths) {
		alertWidth = std::max(candidate, left + row + kMargin);
		textHeight = fView->SetTextWidth(alertWidth - left - kMargin);
		BFont font;
		fView->GetFont(&font);
		if (kit::WrapText(font, fView->Text(), alertWidth - left - kMargin).size() <= kMostLines)
			break;
	}
	float buttonsTop = std::ceil(std::max(textHeight, fView->IconBottom()) + 12);
	float alertHeight = buttonsTop + height + 1 + kMargin;
	ResizeTo(alertWidth - 1, alertHeight - 1);

	float x = alertWidth - kMargin;
	for (int32 i = fButtonCount - 1; i >= 0; i--) {
		x -= widths[i] + 1;
		float buttonX = offset && i == 0 ? left : x;
		fButtons[i]->MoveTo(buttonX, buttonsTop);
		fButtons[i]->ResizeTo(widths[i], height);
		x -= kButtonGap;
	}
	BRect screen = BScreen(B_MAIN_SCREEN_ID).Frame();
	MoveTo(std::floor(screen.left + (screen.Width() - Frame().Width()) / 2),
		std::floor(screen.top + (screen.Height() - Frame().Height()) / 2));
}

// Answers

void BAlert::MessageReceived(BMessage* message)
{
	if (message->what == kMsgQuitSignal) {
		Answer(-1);
		return;
	}
	if (message->what != kMsgButton) {
		BWindow::MessageReceived(message);
		return;
	}
	int32 index = -1;
	if (message->FindInt32("which", &index) == B_OK && ButtonAt(index) != nullptr)
		Answer(index);
}

// Keys are looked at before the focus view sees them, so Enter and Escape answer wherever
// the focus is.
void BAlert::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_KEY_DOWN && handler == this) {
		const char* bytes = nullptr;
		int32 modifiers = 0;
		message->FindInt32("modifiers", &modifiers);
		if (message->FindString("bytes", &bytes) == B_OK && bytes[0] != '\0' && bytes[1] == '\0'
			&& (modifiers & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY)) == 0) {
			int32 index = ButtonForKey(bytes[0]);
			if (index >= 0 && fButtons[index]->IsEnabled()) {
				Answer(index);
				return;
			}
		}
	}
	BWindow::DispatchMessage(message, handler);
}

int32 BAlert::ButtonForKey(char key) const
{
	for (int32 i = 0; i < fButtonCount; i++) {
		char shortcut = fShortcuts[i];
		if (shortcut != 0 && (shortcut == key
				|| (uint8(key) < 0x80 && tolower(uint8(shortcut)) == tolower(uint8(key))))) {
			return i;
		}
	}
	// Enter presses the default button unless a shortcut claims it.
	return key == B_ENTER ? fButtonCount - 1 : -1;
}

bool BAlert::QuitRequested()
{
	int32 escape = ButtonForKey(B_ESCAPE);
	if (escape >= 0)
		Answer(escape);
	return false;
}

// Runs in the alert's thread: tells whoever waits, then the alert goes.
void BAlert::Answer(int32 index)
{
	if (fAnswered)
		return;
	fAnswered = true;
	if (fAnswer != nullptr) {
		std::lock_guard<std::mutex> guard(fAnswer->mutex);
		fAnswer->done = true;
		fAnswer->value = index;
		fAnswer->condition.notify_all();
	}
	if (fInvoker != nullptr && fInvoker->Message() != nullptr) {
		BMessage copy(*fInvoker->Message());
		copy.AddInt32("which", index);
		fInvoker->Invoke(&copy);
	}
	Quit();
}

// Going

int32 BAlert::Go()
{
	if (kit::Display::Default() == nullptr) {
		Quit();
		return -1;
	}
	auto answer = std::make_shared<kit::AlertAnswer>();
	fAnswer = answer;
	BMessenger self(this);
	int signalsBefore = kit::QuitSignals::Received();
	Show();
	// From here on the alert may be gone: only `answer` and `self` are touched.
	auto* caller = dynamic_cast<BWindow*>(BLooper::LooperForThread(find_thread(nullptr)));
	bool quitAsked = false;
	std::unique_lock<std::mutex> lock(answer->mutex);
	while (!answer->done) {
		// The wait wakes now and then: a quit signal cannot notify the condition itself.
		answer->condition.wait_for(lock, std::chrono::milliseconds(50));
		if (answer->done)
			break;
		lock.unlock();
		// The user asked the program to quit (SIGTERM, Ctrl-C): the alert goes unanswered,
		// also when it waits before the application's loop runs to hear the request.
		if (!quitAsked && kit::QuitSignals::Received() != signalsBefore)
			quitAsked = self.SendMessage(kMsgQuitSignal) == B_OK;
		// A window that waits still redraws itself (it is locked by this thread).
		if (caller != nullptr)
			caller->UpdateIfNeeded();
		lock.lock();
	}
	return answer->value;
}

status_t BAlert::Go(BInvoker* invoker)
{
	fInvoker.reset(invoker);
	Show();
	return B_OK;
}

// Accessors

void BAlert::SetShortcut(int32 index, char key)
{
	if (ButtonAt(index) != nullptr)
		fShortcuts[index] = key;
}

char BAlert::Shortcut(int32 index) const
{
	return ButtonAt(index) != nullptr ? fShortcuts[index] : 0;
}

BButton* BAlert::ButtonAt(int32 index) const
{
	if (index < 0 || index >= fButtonCount)
		return nullptr;
	return fButtons[index];
}

const char* BAlert::Text() const
{
	return fView->Text().c_str();
}
