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
#include "tests/xdnd/PeerAnswer.h"

namespace kit {
namespace {

using test::AnswerSelection;
using test::PeerAnswer;

// Another client that owns CLIPBOARD and answers every request as `holder` says, on a
// thread of its own, until destroyed.
class ClipboardHolder {
public:
	ClipboardHolder(const std::string& server, PeerAnswer holder, std::string text)
		: fHolder(holder), fText(std::move(text))
	{
		fDisplay = XOpenDisplay(server.c_str());
		if (fDisplay == nullptr)
			return;
		fWindow = XCreateSimpleWindow(fDisplay, DefaultRootWindow(fDisplay), 0, 0, 1, 1, 0, 0, 0);
		fClipboard = XInternAtom(fDisplay, "CLIPBOARD", False);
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
					AnswerSelection(fDisplay, event.xselectionrequest, fHolder, 8, fText);
			}
			pollfd fd{ConnectionNumber(fDisplay), POLLIN, 0};
			poll(&fd, 1, 20);
		}
	}

	const PeerAnswer fHolder;
	const std::string fText;
	::Display* fDisplay = nullptr;
	Window fWindow = None;
	Atom fClipboard = None;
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
		PeerAnswer holder;
		std::string sent;
		status_t status;
		std::string expected;
	};
	const Case cases[] = {
		{"UTF-8", PeerAnswer::Normal, "caf\xc3\xa9", B_OK, "caf\xc3\xa9"},
		{"only STRING, in ISO 8859-1", PeerAnswer::OnlyString, "caf\xe9", B_OK, "caf\xc3\xa9"},
		{"INCR is refused", PeerAnswer::Incr, "", B_ERROR, ""},
		{"past the bound is refused", PeerAnswer::Normal, std::string(20000, 'x'), B_ERROR, ""},
		{"a holder that never answers", PeerAnswer::Never, "", B_TIMED_OUT, ""},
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
		ClipboardHolder holder(fServer.Name(), PeerAnswer::Normal, "theirs");
		ASSERT_EQ(fDisplay->GetSelectionText(Selection::Clipboard, &text, 300000), B_OK);
		EXPECT_EQ(text, "theirs");
	}
	// The holder went away with its window: nobody holds it now.
	EXPECT_EQ(fDisplay->GetSelectionText(Selection::Clipboard, &text, 300000), B_ERROR);
}

}  // namespace
}  // namespace kit
