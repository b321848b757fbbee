// The CLIPBOARD selection between the X11 backend and another client on a private Xvfb: the
// other client holds it and answers in one of the ways programs do (UTF-8, only STRING, in
// INCR pieces, never), or asks for what Kez holds.
// gtest first: Xlib defines macros (None, Bool) that clash with its names.
#include <gtest/gtest.h>

#include "kit/display/x11/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kit/kernel/OS.h"
#include "tests/kit/display/x11/XvfbServer.h"

namespace kit {
namespace {

enum class Holder { Utf8, OnlyString, Incr, Silent };

// Another client that owns CLIPBOARD and answers every request as `holder` says, on a
// thread of its own, until destroyed.
class ClipboardHolder {
public:
	ClipboardHolder(const std::string& server, Holder holder, std::string text)
		: fHolder(holder), fText(std::move(text))
	{
		fDisplay = XOpenDisplay(server.c_str());
		if (fDisplay == nullptr)
			return;
		fWindow = XCreateSimpleWindow(fDisplay, DefaultRootWindow(fDisplay), 0, 0, 1, 1, 0, 0, 0);
		fClipboard = XInternAtom(fDisplay, "CLIPBOARD", False);
		fUtf8 = XInternAtom(fDisplay, "UTF8_STRING", False);
		XSetSelectionOwner(fDisplay, fClipboard, fWindow, CurrentTime);
		XSync(fDisplay, False);
		fThread = std::thread([this] { Serve(); });
	}
	~ClipboardHolder()
	{
		fStop = true;
		if (fThread.joinable())
			fThread.join();
		if (fDisplay != nullptr)
			XCloseDisplay(fDisplay);
	}

private:
	void Serve()
	{
		while (!fStop) {
			while (XPending(fDisplay) > 0) {
				XEvent event;
				XNextEvent(fDisplay, &event);
				if (event.type == SelectionRequest)
					Answer(event.xselectionrequest);
			}
			pollfd fd{ConnectionNumber(fDisplay), POLLIN, 0};
			poll(&fd, 1, 20);
		}
	}

	void Answer(const XSelectionRequestEvent& request)
	{
		if (fHolder == Holder::Silent)
			return;
		XEvent notify{};
		notify.xselection.type = SelectionNotify;
		notify.xselection.requestor = request.requestor;
		notify.xselection.selection = request.selection;
		notify.xselection.target = request.target;
		notify.xselection.property = request.property;
		if (fHolder == Holder::Incr) {
			long size = 1 << 20;
			XChangeProperty(fDisplay, request.requestor, request.property,
				XInternAtom(fDisplay, "INCR", False), 32, PropModeReplace,
				reinterpret_cast<unsigned char*>(&size), 1);
		} else if (fHolder == Holder::OnlyString && request.target != XA_STRING) {
			notify.xselection.property = None;
		} else {
			XChangeProperty(fDisplay, request.requestor, request.property, request.target, 8,
				PropModeReplace, reinterpret_cast<const unsigned char*>(fText.data()),
				int(fText.size()));
		}
		XSendEvent(fDisplay, request.requestor, False, NoEventMask, &notify);
		XFlush(fDisplay);
	}

	const Holder fHolder;
	const std::string fText;
	::Display* fDisplay = nullptr;
	Window fWindow = None;
	Atom fClipboard = None;
	Atom fUtf8 = None;
	std::atomic<bool> fStop{false};
	std::thread fThread;
};

class X11SelectionTest : public testing::Test {
protected:
	void SetUp() override
	{
		if (fServer.Name().empty())
			GTEST_SKIP() << "Xvfb is not available";
		fDisplay = X11Display::Open(fServer.Name().c_str());
		ASSERT_NE(fDisplay, nullptr);
	}

	test::XvfbServer fServer;
	std::unique_ptr<Display> fDisplay;
};

TEST_F(X11SelectionTest, AnotherProgramsTextArrivesInUtf8OrNotAtAll)
{
	struct Case {
		const char* name;
		Holder holder;
		std::string sent;
		status_t status;
		std::string expected;
	};
	const Case cases[] = {
		{"UTF-8", Holder::Utf8, "caf\xc3\xa9", B_OK, "caf\xc3\xa9"},
		{"only STRING, in ISO 8859-1", Holder::OnlyString, "caf\xe9", B_OK, "caf\xc3\xa9"},
		{"INCR is refused", Holder::Incr, "", B_ERROR, ""},
		{"past the bound is refused", Holder::Utf8, std::string(20000, 'x'), B_ERROR, ""},
		{"a holder that never answers", Holder::Silent, "", B_TIMED_OUT, ""},
	};
	for (const Case& test : cases) {
		SCOPED_TRACE(test.name);
		ClipboardHolder holder(fServer.Name(), test.holder, test.sent);
		std::string text = "unchanged";
		bigtime_t start = system_time();
		EXPECT_EQ(fDisplay->GetSelectionText(Selection::Clipboard, &text, 300000), test.status);
		EXPECT_EQ(text, test.status == B_OK ? test.expected : "unchanged");
		// The display's own deadline answers, well before the caller's margin.
		EXPECT_LT(system_time() - start, 800000);
	}
}

TEST_F(X11SelectionTest, WhatKezHoldsIsItsOwnUntilAnotherProgramTakesIt)
{
	std::string text;
	EXPECT_EQ(fDisplay->GetSelectionText(Selection::Clipboard, &text, 300000), B_ERROR);
	fDisplay->SetSelectionText(Selection::Clipboard, "from Kez");
	ASSERT_EQ(fDisplay->GetSelectionText(Selection::Clipboard, &text, 300000), B_OK);
	EXPECT_EQ(text, "from Kez");
	// PRIMARY is another selection.
	EXPECT_EQ(fDisplay->GetSelectionText(Selection::Primary, &text, 300000), B_ERROR);
	{
		ClipboardHolder holder(fServer.Name(), Holder::Utf8, "theirs");
		ASSERT_EQ(fDisplay->GetSelectionText(Selection::Clipboard, &text, 300000), B_OK);
		EXPECT_EQ(text, "theirs");
	}
	// The holder went away with its window: nobody holds it now.
	EXPECT_EQ(fDisplay->GetSelectionText(Selection::Clipboard, &text, 300000), B_ERROR);
}

}  // namespace
}  // namespace kit
