// The X11 backend against a private Xvfb: what the window manager is told, pixels on the
// server, events from the server, and losing the server. The test reads the server back
// through a connection of its own.
// gtest first: Xlib defines macros (None, Bool) that clash with its names.
#include <gtest/gtest.h>

#include "kit/display/x11/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>


#include "kit/display/x11/X11Open.h"
#include "kit/interface/InterfaceDefs.h"
#include "tests/kit/display/x11/XvfbServer.h"

namespace kit {
namespace {

using namespace std::chrono_literals;

// Records the events of one window; the test waits for them with a deadline.
class RecordingListener : public DisplayListener {
public:
	void DisplayEventArrived(const DisplayEvent& event) override
	{
		std::lock_guard<std::mutex> lock(fLock);
		fEvents.push_back(event);
		fChanged.notify_all();
	}

	// The first event of `type` (removed from the record), or false after 5 seconds.
	bool WaitFor(DisplayEventType type, DisplayEvent* found = nullptr)
	{
		std::unique_lock<std::mutex> lock(fLock);
		bool seen = fChanged.wait_for(lock, 5s, [&] {
			for (auto it = fEvents.begin(); it != fEvents.end(); ++it) {
				if (it->type == type) {
					if (found != nullptr)
						*found = *it;
					fEvents.erase(it);
					return true;
				}
			}
			return false;
		});
		if (!seen) {
			std::string types;
			for (const DisplayEvent& event : fEvents)
				types += std::to_string(int(event.type)) + " ";
			ADD_FAILURE() << "waited for event type " << int(type) << "; queued: " << types;
		}
		return seen;
	}

private:
	std::mutex fLock;
	std::condition_variable fChanged;
	std::vector<DisplayEvent> fEvents;
};

struct ClientDisplayCloser {
	void operator()(::Display* display) const { XCloseDisplay(display); }
};

class X11DisplayTest : public testing::Test {
protected:
	void SetUp() override
	{
		if (fServer.Name().empty())
			GTEST_SKIP() << "Xvfb is not available";
		fDisplay = X11Display::Open(fServer.Name().c_str());
		ASSERT_NE(fDisplay, nullptr);
		fClient.reset(XOpenDisplay(fServer.Name().c_str()));
		ASSERT_NE(fClient, nullptr);
		// The loss test ends the server under this connection too; Xlib must not exit then.
		XSetIOErrorExitHandler(fClient.get(), [](::Display*, void*) {}, nullptr);
	}

	void TearDown() override
	{
		if (fWindow != kNoDisplayWindow)
			fDisplay->DestroyWindow(fWindow);
	}

	// A shown window of 200 x 100 pixels at 50, 60, with its first pixels on the server.
	void OpenWindow(DisplayWindowSpec spec = {})
	{
		if (!spec.frame.IsValid())
			spec.frame = BRect(50, 60, 249, 159);
		if (spec.title.empty())
			spec.title = "Probe";
		ASSERT_EQ(fDisplay->CreateWindow(spec, &fListener, &fWindow), B_OK);
		fDisplay->Show(fWindow);
		fPixels.assign(200 * 100, 0xff102030);
		PresentAll();
		ASSERT_TRUE(WaitForMapped());
	}

	PixelBuffer Buffer() { return PixelBuffer{fPixels.data(), 200, 100, 200 * 4}; }

	void PresentAll()
	{
		BRect all(0, 0, 199, 99);
		fDisplay->Present(fWindow, Buffer(), &all, 1);
		fDisplay->Sync();
	}

	Window Xid()
	{
		return static_cast<X11Display*>(fDisplay.get())->XidForTesting(fWindow);
	}

	bool WaitForMapped()
	{
		auto deadline = std::chrono::steady_clock::now() + 5s;
		while (std::chrono::steady_clock::now() < deadline) {
			fDisplay->Sync();
			XWindowAttributes attributes{};
			Window xid = Xid();
			if (xid != None && XGetWindowAttributes(fClient.get(), xid, &attributes)
				&& attributes.map_state == IsViewable)
				return true;
		}
		return false;
	}

	// The window's pixels as the server has them, as B_RGB32 words without alpha.
	uint32 PixelOnServer(int x, int y)
	{
		XImage* image = XGetImage(fClient.get(), Xid(), x, y, 1, 1, AllPlanes, ZPixmap);
		if (image == nullptr)
			return 0xdeadbeef;
		uint32 pixel = uint32(XGetPixel(image, 0, 0)) & 0xffffff;
		XDestroyImage(image);
		return pixel;
	}

	std::string StringProperty(const char* name)
	{
		Atom atom = XInternAtom(fClient.get(), name, False);
		Atom type = None;
		int format = 0;
		unsigned long count = 0, remaining = 0;
		unsigned char* data = nullptr;
		XGetWindowProperty(fClient.get(), Xid(), atom, 0, 1024, False, AnyPropertyType, &type,
			&format, &count, &remaining, &data);
		std::string value(reinterpret_cast<char*>(data), count);
		XFree(data);
		return value;
	}

	void SendClientMessage(const char* type, const char* protocol)
	{
		XEvent event{};
		event.xclient.type = ClientMessage;
		event.xclient.window = Xid();
		event.xclient.message_type = XInternAtom(fClient.get(), type, False);
		event.xclient.format = 32;
		event.xclient.data.l[0] = long(XInternAtom(fClient.get(), protocol, False));
		XSendEvent(fClient.get(), Xid(), False, 0, &event);
		XFlush(fClient.get());
	}

	test::XvfbServer fServer;
	std::unique_ptr<Display> fDisplay;
	std::unique_ptr<::Display, ClientDisplayCloser> fClient;
	RecordingListener fListener;
	DisplayWindowId fWindow = kNoDisplayWindow;
	std::vector<uint32> fPixels;
};

TEST_F(X11DisplayTest, WindowOpensAtItsFrameWithItsPixels)
{
	OpenWindow();
	Window child = None;
	int x = 0, y = 0;
	XTranslateCoordinates(fClient.get(), Xid(), DefaultRootWindow(fClient.get()), 0, 0, &x, &y,
		&child);
	EXPECT_EQ(x, 50);
	EXPECT_EQ(y, 60);
	XWindowAttributes attributes{};
	XGetWindowAttributes(fClient.get(), Xid(), &attributes);
	EXPECT_EQ(attributes.width, 200);
	EXPECT_EQ(attributes.height, 100);
	EXPECT_EQ(PixelOnServer(0, 0), 0x102030u);
	EXPECT_EQ(PixelOnServer(199, 99), 0x102030u);
	EXPECT_EQ(fDisplay->ScreenFrame(), BRect(0, 0, 639, 479));
}

TEST_F(X11DisplayTest, OnlyPresentedRectanglesReachTheServer)
{
	OpenWindow();
	// Every pixel changes in the buffer, but only one column is presented.
	fPixels.assign(fPixels.size(), 0xff00ff00);
	BRect column(120, 0, 120, 99);
	fDisplay->Present(fWindow, Buffer(), &column, 1);
	// Present has copied what it needs: scribbling afterwards changes nothing on screen.
	fPixels.assign(fPixels.size(), 0xffff0000);
	fDisplay->Sync();
	EXPECT_EQ(PixelOnServer(120, 0), 0x00ff00u);
	EXPECT_EQ(PixelOnServer(120, 99), 0x00ff00u);
	EXPECT_EQ(PixelOnServer(119, 50), 0x102030u);
	EXPECT_EQ(PixelOnServer(121, 50), 0x102030u);
}

TEST_F(X11DisplayTest, OnlyPixelsThatChangedTravel)
{
	OpenWindow();
	// The first present of a size sent the whole window (and the exposes of mapping it
	// theirs).
	EXPECT_GE(fDisplay->Traffic().pixelBytes, 200u * 100 * 4);
	fDisplay->Sync();   // an expose still queued is served now, not in what is measured
	DisplayTraffic before = fDisplay->Traffic();
	PresentAll();   // the same pixels again
	EXPECT_EQ(fDisplay->Traffic().pixelBytes, before.pixelBytes);
	EXPECT_EQ(fDisplay->Traffic().rects, before.rects);
	// A 3 x 2 block changes in a presented column band: that block is all that travels.
	for (int y = 40; y < 42; y++) {
		for (int x = 10; x < 13; x++)
			fPixels[size_t(y) * 200 + size_t(x)] = 0xffff0000;
	}
	PresentAll();
	EXPECT_EQ(fDisplay->Traffic().pixelBytes, before.pixelBytes + 3 * 2 * 4);
	EXPECT_EQ(PixelOnServer(12, 41), 0xff0000u);
	EXPECT_EQ(PixelOnServer(13, 41), 0x102030u);
}

TEST_F(X11DisplayTest, PresentsWhileTheServerReadsTheImageAndAcrossASizeReachItExactly)
{
	OpenWindow();
	auto* x11 = static_cast<X11Display*>(fDisplay.get());
	// Shown and sent: the window's pixels are held once, in its image.
	EXPECT_EQ(x11->OwnCopyForTesting(fWindow), 0u);
	BRect all(0, 0, 199, 99);
	// Back to back, so that most land while the last send is still being read. The
	// background turns each time, so that every present changes the whole window: damage that
	// large is read from the shared memory.
	for (int i = 0; i < 40; i++) {
		uint32 background = i % 2 == 0 ? 0xff405060u : 0xff102030u;
		for (size_t p = 0; p < fPixels.size(); p++) {
			if (fPixels[p] == 0xff405060u || fPixels[p] == 0xff102030u)
				fPixels[p] = background;
		}
		fPixels[size_t(i % 10) * 10 * 200 + size_t(i) * 5] = 0xff000000u | uint32(i + 1);
		fDisplay->Present(fWindow, Buffer(), &all, 1);
	}
	fDisplay->Sync();
	for (int i = 0; i < 40; i++)
		EXPECT_EQ(PixelOnServer(i * 5, (i % 10) * 10), uint32(i + 1)) << i;
	EXPECT_EQ(PixelOnServer(1, 0), 0x102030u);

	// Another size and back: the image of the old size is no base for the new one.
	std::vector<uint32> small(100 * 50, 0xff445566u);
	BRect smallAll(0, 0, 99, 49);
	fDisplay->Present(fWindow, PixelBuffer{small.data(), 100, 50, 100 * 4}, &smallAll, 1);
	fDisplay->Present(fWindow, Buffer(), &all, 1);
	fDisplay->Sync();
	EXPECT_EQ(PixelOnServer(5, 1), 0x102030u);
	EXPECT_EQ(PixelOnServer(195, 90), 40u);

	// What the image holds is the base: presenting it again sends nothing.
	DisplayTraffic before = fDisplay->Traffic();
	PresentAll();
	EXPECT_EQ(fDisplay->Traffic().pixelBytes, before.pixelBytes);
	EXPECT_EQ(x11->OwnCopyForTesting(fWindow), 0u);
}

// Another client grabs the server, so that nothing we send is read until it lets go: a
// present then meets the image still in the server's hands exactly when the last send went
// through the shared memory.
TEST_F(X11DisplayTest, SmallDamageTravelsInTheRequestAndLeavesTheImageFree)
{
	OpenWindow();
	auto* x11 = static_cast<X11Display*>(fDisplay.get());
	BRect all(0, 0, 199, 99);
	auto presentAndAwaitSend = [&](uint32 colour, int columns) {
		uint64 sent = fDisplay->Traffic().pixelBytes;
		for (int y = 0; y < 100; y++)
			std::fill_n(&fPixels[size_t(y) * 200], columns, colour);
		fDisplay->Present(fWindow, Buffer(), &all, 1);
		auto deadline = std::chrono::steady_clock::now() + 5s;
		while (fDisplay->Traffic().pixelBytes == sent && std::chrono::steady_clock::now() < deadline)
			std::this_thread::sleep_for(1ms);
		return fDisplay->Traffic().pixelBytes - sent;
	};
	struct Case {
		int columns;       // changed from the left edge, whole height
		bool keepsCopy;    // the next present finds the image busy
	};
	// 10 columns are 4,000 bytes; 200 are the whole window, 80,000.
	for (Case c : {Case{10, false}, Case{200, true}}) {
		XGrabServer(fClient.get());
		XSync(fClient.get(), False);
		EXPECT_EQ(presentAndAwaitSend(0xff00ff00u, c.columns), uint64(c.columns) * 100 * 4);
		fPixels[size_t(50) * 200 + 150] = 0xff0000ffu;
		fDisplay->Present(fWindow, Buffer(), &all, 1);
		EXPECT_EQ(x11->OwnCopyForTesting(fWindow) > 0, c.keepsCopy) << c.columns << " columns";
		XUngrabServer(fClient.get());
		XSync(fClient.get(), False);
		fDisplay->Sync();
		EXPECT_EQ(PixelOnServer(c.columns - 1, 99), 0x00ff00u) << c.columns << " columns";
		EXPECT_EQ(PixelOnServer(150, 50), 0x0000ffu) << c.columns << " columns";
		fPixels.assign(fPixels.size(), 0xff102030u);
		PresentAll();
	}
}

TEST_F(X11DisplayTest, ExposesAreServedFromTheImageMemory)
{
	OpenWindow();
	// Someone else paints over the window; an expose must bring our pixels back without a
	// new Present.
	GC gc = XCreateGC(fClient.get(), Xid(), 0, nullptr);
	XSetForeground(fClient.get(), gc, 0xffffff);
	XFillRectangle(fClient.get(), Xid(), gc, 0, 0, 200, 100);
	XFreeGC(fClient.get(), gc);
	XSync(fClient.get(), False);
	ASSERT_EQ(PixelOnServer(10, 10), 0xffffffu);
	XClearArea(fClient.get(), Xid(), 0, 0, 200, 100, True);
	XSync(fClient.get(), False);
	bool restored = false;
	for (int i = 0; i < 200 && !restored; i++) {
		fDisplay->Sync();
		restored = PixelOnServer(10, 10) == 0x102030u;
	}
	EXPECT_TRUE(restored);
}

TEST_F(X11DisplayTest, TellsTheWindowManagerTitleClassHintsAndProtocols)
{
	DisplayWindowSpec spec;
	spec.frame = BRect(50, 60, 249, 159);
	spec.title = "Kez \xE2\x80\x94 caf\xC3\xA9";
	spec.sizeLimits = BRect(99, 49, 399, 299);
	OpenWindow(spec);
	EXPECT_EQ(StringProperty("_NET_WM_NAME"), spec.title);

	XClassHint classHint{};
	ASSERT_TRUE(XGetClassHint(fClient.get(), Xid(), &classHint));
	EXPECT_STREQ(classHint.res_name, program_invocation_short_name);
	XFree(classHint.res_name);
	XFree(classHint.res_class);

	XSizeHints hints{};
	long supplied = 0;
	ASSERT_TRUE(XGetWMNormalHints(fClient.get(), Xid(), &hints, &supplied));
	EXPECT_TRUE(hints.flags & PPosition);
	EXPECT_EQ(hints.x, 50);
	EXPECT_EQ(hints.y, 60);
	EXPECT_EQ(hints.min_width, 100);
	EXPECT_EQ(hints.min_height, 50);
	EXPECT_EQ(hints.max_width, 400);
	EXPECT_EQ(hints.max_height, 300);

	Atom* protocols = nullptr;
	int count = 0;
	ASSERT_TRUE(XGetWMProtocols(fClient.get(), Xid(), &protocols, &count));
	Atom deleteWindow = XInternAtom(fClient.get(), "WM_DELETE_WINDOW", False);
	EXPECT_NE(std::find(protocols, protocols + count, deleteWindow), protocols + count);
	XFree(protocols);

	fDisplay->SetTitle(fWindow, "Renamed");
	fDisplay->Sync();
	EXPECT_EQ(StringProperty("_NET_WM_NAME"), "Renamed");
}

// The atoms of a 32-bit property, by name.
std::vector<std::string> AtomNames(::Display* display, Window window, const char* property)
{
	Atom type = None;
	int format = 0;
	unsigned long count = 0, remaining = 0;
	unsigned char* data = nullptr;
	std::vector<std::string> names;
	if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 32, False,
			XA_ATOM, &type, &format, &count, &remaining, &data) != Success || data == nullptr)
		return names;
	for (unsigned long i = 0; i < count; i++) {
		char* name = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]);
		names.emplace_back(name);
		XFree(name);
	}
	XFree(data);
	return names;
}

TEST_F(X11DisplayTest, DesktopWidgetsAskForEveryWorkspaceBelowAndNoTaskbarEntry)
{
	DisplayWindowSpec spec;
	spec.desktop = true;
	OpenWindow(spec);
	EXPECT_EQ(AtomNames(fClient.get(), Xid(), "_NET_WM_WINDOW_TYPE"),
		std::vector<std::string>{"_NET_WM_WINDOW_TYPE_UTILITY"});
	EXPECT_EQ(AtomNames(fClient.get(), Xid(), "_NET_WM_STATE"),
		(std::vector<std::string>{"_NET_WM_STATE_BELOW", "_NET_WM_STATE_SKIP_TASKBAR",
			"_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_STICKY"}));
	Atom type = None;
	int format = 0;
	unsigned long count = 0, remaining = 0;
	unsigned char* data = nullptr;
	ASSERT_EQ(XGetWindowProperty(fClient.get(), Xid(),
				  XInternAtom(fClient.get(), "_NET_WM_DESKTOP", False), 0, 1, False,
				  XA_CARDINAL, &type, &format, &count, &remaining, &data),
		Success);
	ASSERT_EQ(count, 1u);
	EXPECT_EQ(uint32(reinterpret_cast<long*>(data)[0]), 0xFFFFFFFFu);
	XFree(data);
}

// A shape's rectangles (ShapeBounding or ShapeInput), as x,y,w,h strings.
std::vector<std::string> ShapeOf(::Display* display, Window window, int kind = ShapeBounding)
{
	int count = 0, ordering = 0;
	XRectangle* rects = XShapeGetRectangles(display, window, kind, &count, &ordering);
	std::vector<std::string> out;
	for (int i = 0; i < count; i++) {
		out.push_back(std::to_string(rects[i].x) + "," + std::to_string(rects[i].y) + ","
			+ std::to_string(rects[i].width) + "," + std::to_string(rects[i].height));
	}
	if (rects != nullptr)
		XFree(rects);
	return out;
}

TEST_F(X11DisplayTest, SeeThroughWindowsAreShapedToTheirDrawnPixelsOnlyWhenTheShapeChanges)
{
	DisplayWindowSpec spec;
	spec.seeThrough = true;
	OpenWindow(spec);
	// Drawn all over at first: one rectangle.
	EXPECT_EQ(ShapeOf(fClient.get(), Xid()), std::vector<std::string>{"0,0,200,100"});
	uint64 shapes = fDisplay->Traffic().shapes;

	// A see-through background with a drawn bar 10..29 wide on rows 5..6, and one pixel.
	fPixels.assign(200 * 100, B_TRANSPARENT_MAGIC_RGBA32);
	for (int y = 5; y <= 6; y++) {
		for (int x = 10; x < 30; x++)
			fPixels[size_t(y) * 200 + x] = 0xffffffff;
	}
	fPixels[size_t(50) * 200 + 199] = 0xff000000;
	PresentAll();
	EXPECT_EQ(ShapeOf(fClient.get(), Xid()),
		(std::vector<std::string>{"10,5,20,2", "199,50,1,1"}));
	EXPECT_EQ(fDisplay->Traffic().shapes, shapes + 1);

	// New colours in the same places: no new shape.
	for (int y = 5; y <= 6; y++) {
		for (int x = 10; x < 30; x++)
			fPixels[size_t(y) * 200 + x] = 0xff00ff00;
	}
	PresentAll();
	EXPECT_EQ(fDisplay->Traffic().shapes, shapes + 1);
	EXPECT_EQ(PixelOnServer(12, 5), 0x00ff00u);
}

// The test's connection plays the compositing manager: it owns the screen's selection while
// its window exists.
class FakeCompositor {
public:
	explicit FakeCompositor(::Display* display)
		:
		fDisplay(display),
		fWindow(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0))
	{
		std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
		XSetSelectionOwner(display, XInternAtom(display, selection.c_str(), False), fWindow,
			CurrentTime);
		XSync(display, False);
	}
	// As a manager that quits: its window goes, and the selection with it.
	~FakeCompositor()
	{
		XDestroyWindow(fDisplay, fWindow);
		XSync(fDisplay, False);
	}

private:
	::Display* fDisplay;
	Window fWindow;
};

TEST_F(X11DisplayTest, SeeThroughWindowsFollowACompositingManagerThatComesAndGoes)
{
	::Display* client = fClient.get();
	XVisualInfo info{};
	if (!XMatchVisualInfo(client, DefaultScreen(client), 32, TrueColor, &info))
		GTEST_SKIP() << "the server has no 32-bit visual";
	auto compositor = std::make_unique<FakeCompositor>(client);
	DisplayWindowSpec spec;
	spec.seeThrough = true;
	OpenWindow(spec);
	fPixels.assign(200 * 100, B_TRANSPARENT_MAGIC_RGBA32);
	fPixels[size_t(10) * 200 + 20] = 0x00123456;   // drawn, whatever its alpha byte
	for (int x = 30; x < 40; x++)
		fPixels[size_t(11) * 200 + x] = 0xffffffff;
	PresentAll();
	const std::vector<std::string> drawn{"20,10,1,1", "30,11,10,1"};
	const std::vector<std::string> whole{"0,0,200,100"};

	XWindowAttributes attributes{};
	ASSERT_TRUE(XGetWindowAttributes(client, Xid(), &attributes));
	EXPECT_EQ(attributes.depth, 32);
	// Blended: the alpha shows the desktop, and clicks on it go through to the desktop.
	EXPECT_EQ(ShapeOf(client, Xid()), whole);
	EXPECT_EQ(ShapeOf(client, Xid(), ShapeInput), drawn);
	XImage* image = XGetImage(client, Xid(), 0, 0, 200, 100, AllPlanes, ZPixmap);
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(uint32(XGetPixel(image, 20, 10)), 0xff123456u);
	EXPECT_EQ(uint32(XGetPixel(image, 21, 10)), 0u);
	XDestroyImage(image);

	// The manager quits while the window stays: the bounding shape cuts the pixels away.
	auto shapes = [&](const std::vector<std::string>& bounding,
					  const std::vector<std::string>& input) {
		auto deadline = std::chrono::steady_clock::now() + 5s;
		while (std::chrono::steady_clock::now() < deadline) {
			fDisplay->Sync();
			if (ShapeOf(client, Xid()) == bounding
				&& ShapeOf(client, Xid(), ShapeInput) == input)
				return true;
		}
		return false;
	};
	compositor.reset();
	EXPECT_TRUE(shapes(drawn, whole)) << "not shaped once the compositing manager quit";
	// One starts again: blended again.
	compositor = std::make_unique<FakeCompositor>(client);
	EXPECT_TRUE(shapes(whole, drawn)) << "still shaped under a new compositing manager";
	// The shape follows new pixels in the new way too.
	fPixels[size_t(10) * 200 + 20] = B_TRANSPARENT_MAGIC_RGBA32;
	PresentAll();
	EXPECT_TRUE(shapes(whole, {"30,11,10,1"}));
}

TEST_F(X11DisplayTest, MonitorsAreTheServersOwnPrimaryFirstAndFollowItsChanges)
{
	EXPECT_EQ(fDisplay->MonitorFrames(), std::vector<BRect>{BRect(0, 0, 639, 479)});
	// Two monitors side by side, the right one primary, as a user's layout could be.
	::Display* client = fClient.get();
	Window root = DefaultRootWindow(client);
	auto add = [&](const char* name, int x, int width, bool primary) {
		XRRMonitorInfo monitor{};
		monitor.name = XInternAtom(client, name, False);
		monitor.primary = primary;
		monitor.x = x;
		monitor.width = width;
		monitor.height = 480;
		monitor.noutput = 0;
		XRRSetMonitor(client, root, &monitor);
		return monitor.name;
	};
	// The server's own monitor covers the screen; these two replace it in the answer only
	// where they are new, so the test leaves it out of its comparison.
	Atom left = add("KEZ-LEFT", 0, 320, false);
	Atom right = add("KEZ-RIGHT", 320, 320, true);
	XSync(client, False);
	std::vector<BRect> frames = fDisplay->MonitorFrames();
	ASSERT_GE(frames.size(), 2u);
	EXPECT_EQ(frames.front(), BRect(320, 0, 639, 479));
	EXPECT_NE(std::find(frames.begin(), frames.end(), BRect(0, 0, 319, 479)), frames.end());

	XRRDeleteMonitor(client, root, left);
	XRRDeleteMonitor(client, root, right);
	XSync(client, False);
	frames = fDisplay->MonitorFrames();
	EXPECT_EQ(std::find(frames.begin(), frames.end(), BRect(0, 0, 319, 479)), frames.end());
}

TEST_F(X11DisplayTest, CloseRequestArrives)
{
	OpenWindow();
	SendClientMessage("WM_PROTOCOLS", "WM_DELETE_WINDOW");
	EXPECT_TRUE(fListener.WaitFor(DisplayEventType::CloseRequested));
}

TEST_F(X11DisplayTest, PointerAndKeyEventsAreTranslated)
{
	OpenWindow();
	auto send = [&](int type, unsigned int detail, unsigned int state) {
		XEvent event{};
		event.xbutton.type = type;
		event.xbutton.window = Xid();
		event.xbutton.root = DefaultRootWindow(fClient.get());
		event.xbutton.x = 12;
		event.xbutton.y = 34;
		event.xbutton.x_root = 62;
		event.xbutton.y_root = 94;
		event.xbutton.state = state;
		event.xbutton.button = detail;
		event.xbutton.same_screen = True;
		long mask = type == KeyPress ? KeyPressMask : ButtonPressMask | ButtonReleaseMask;
		XSendEvent(fClient.get(), Xid(), False, mask, &event);
		XFlush(fClient.get());
	};
	struct Case {
		unsigned int button;
		unsigned int state;
		uint32 buttons;
		uint32 modifier;
	};
	const Case cases[] = {
		{Button1, 0, B_PRIMARY_MOUSE_BUTTON, 0},
		{Button3, ShiftMask, B_SECONDARY_MOUSE_BUTTON, B_SHIFT_KEY},
		{Button2, Button1Mask | ControlMask, B_PRIMARY_MOUSE_BUTTON | B_TERTIARY_MOUSE_BUTTON,
			B_COMMAND_KEY},
	};
	for (const Case& c : cases) {
		send(ButtonPress, c.button, c.state);
		DisplayEvent event;
		ASSERT_TRUE(fListener.WaitFor(DisplayEventType::MouseDown, &event)) << c.button;
		EXPECT_EQ(event.buttons, c.buttons) << c.button;
		EXPECT_EQ(event.modifiers & c.modifier, c.modifier) << c.button;
		EXPECT_EQ(event.where, BPoint(12, 34));
		EXPECT_EQ(event.screenWhere, BPoint(62, 94));
	}
	send(ButtonRelease, Button1, Button1Mask | Button3Mask);
	DisplayEvent up;
	ASSERT_TRUE(fListener.WaitFor(DisplayEventType::MouseUp, &up));
	EXPECT_EQ(up.buttons, B_SECONDARY_MOUSE_BUTTON);

	for (unsigned int button = 4; button <= 7; button++)
		send(ButtonPress, button, 0);
	float wheel[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
	for (auto& expected : wheel) {
		DisplayEvent event;
		ASSERT_TRUE(fListener.WaitFor(DisplayEventType::MouseWheel, &event));
		EXPECT_EQ(event.wheelX, expected[0]);
		EXPECT_EQ(event.wheelY, expected[1]);
	}

	// Keys: 'a', Ctrl+a (the command key: still "a") and an arrow.
	struct Key {
		KeySym keysym;
		unsigned int state;
		std::string bytes;
	};
	const Key keys[] = {
		{XK_a, 0, "a"}, {XK_a, ShiftMask, "A"}, {XK_a, ControlMask, "a"},
		{XK_Left, 0, std::string(1, char(B_LEFT_ARROW))},
	};
	for (const Key& key : keys) {
		send(KeyPress, XKeysymToKeycode(fClient.get(), key.keysym), key.state);
		DisplayEvent event;
		ASSERT_TRUE(fListener.WaitFor(DisplayEventType::KeyDown, &event));
		EXPECT_EQ(event.bytes, key.bytes);
	}
}

TEST_F(X11DisplayTest, LosingTheServerTellsEveryWindowAndLeavesCallsHarmless)
{
	OpenWindow();
	RecordingListener second;
	DisplayWindowId other = kNoDisplayWindow;
	DisplayWindowSpec spec;
	spec.frame = BRect(300, 300, 339, 339);
	// See-through, as a desktop chart's: it has a graphics context of its own to let go.
	spec.seeThrough = true;
	ASSERT_EQ(fDisplay->CreateWindow(spec, &second, &other), B_OK);
	fDisplay->Sync();

	fServer.Stop();
	EXPECT_TRUE(fListener.WaitFor(DisplayEventType::DisplayLost));
	EXPECT_TRUE(second.WaitFor(DisplayEventType::DisplayLost));
	// Every call returns without the server, and a window can still be made and destroyed.
	PresentAll();
	fDisplay->SetTitle(fWindow, "gone");
	BPoint where;
	EXPECT_NE(fDisplay->GetMouse(&where, nullptr), B_OK);
	fDisplay->DestroyWindow(other);
	DisplayWindowId late = kNoDisplayWindow;
	RecordingListener third;
	if (fDisplay->CreateWindow(spec, &third, &late) == B_OK)
		fDisplay->DestroyWindow(late);
}

// A menu: no window manager may frame it (override-redirect), it says it is a menu, and
// while it is up the keyboard is its own: another client cannot take it, and keys pressed
// anywhere come to it. Hiding it gives the keyboard back.
TEST_F(X11DisplayTest, PopUpsAreUnmanagedAndTakeTheKeyboardWhileShown)
{
	DisplayWindowSpec spec;
	spec.frame = BRect(50, 60, 249, 159);
	spec.title = "menu";
	spec.bordered = false;
	spec.popUp = true;
	OpenWindow(spec);
	XWindowAttributes attributes{};
	ASSERT_TRUE(XGetWindowAttributes(fClient.get(), Xid(), &attributes));
	EXPECT_TRUE(attributes.override_redirect);
	Atom type = None;
	int format = 0;
	unsigned long count = 0, remaining = 0;
	unsigned char* data = nullptr;
	XGetWindowProperty(fClient.get(), Xid(), XInternAtom(fClient.get(), "_NET_WM_WINDOW_TYPE",
		False), 0, 1, False, XA_ATOM, &type, &format, &count, &remaining, &data);
	ASSERT_EQ(count, 1u);
	EXPECT_EQ(*reinterpret_cast<Atom*>(data),
		XInternAtom(fClient.get(), "_NET_WM_WINDOW_TYPE_POPUP_MENU", False));
	XFree(data);

	Window other = XCreateSimpleWindow(fClient.get(), DefaultRootWindow(fClient.get()), 300,
		300, 20, 20, 0, 0, 0);
	XMapWindow(fClient.get(), other);
	XSync(fClient.get(), False);
	EXPECT_EQ(XGrabKeyboard(fClient.get(), other, False, GrabModeAsync, GrabModeAsync,
		CurrentTime), AlreadyGrabbed);

	fDisplay->Hide(fWindow);
	fDisplay->Sync();
	EXPECT_EQ(XGrabKeyboard(fClient.get(), other, False, GrabModeAsync, GrabModeAsync,
		CurrentTime), GrabSuccess);
	XUngrabKeyboard(fClient.get(), CurrentTime);
	XDestroyWindow(fClient.get(), other);
	XSync(fClient.get(), False);
}

// The desktop's colour comes from the background pixmap a desktop publishes on the root
// (_XROOTPMAP_ID), under the point asked; black without one. A test colour paints the root
// window's own background and leaves the published pixmap alone; restoring puts it back.
TEST_F(X11DisplayTest, DesktopColorIsThePublishedBackgroundAndATestColourIsUndone)
{
	::Display* client = fClient.get();
	Window root = DefaultRootWindow(client);
	EXPECT_EQ(fDisplay->DesktopColorAt(BPoint(10, 10)), make_color(0, 0, 0));

	// A wallpaper 64 x 32: the left half 0x336699, the right half 0xcc8844; it tiles.
	int depth = DefaultDepth(client, DefaultScreen(client));
	Pixmap wallpaper = XCreatePixmap(client, root, 64, 32, unsigned(depth));
	GC gc = XCreateGC(client, wallpaper, 0, nullptr);
	XSetForeground(client, gc, 0x336699);
	XFillRectangle(client, wallpaper, gc, 0, 0, 32, 32);
	XSetForeground(client, gc, 0xcc8844);
	XFillRectangle(client, wallpaper, gc, 32, 0, 32, 32);
	XFreeGC(client, gc);
	Atom property = XInternAtom(client, "_XROOTPMAP_ID", False);
	XChangeProperty(client, root, property, XA_PIXMAP, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&wallpaper), 1);
	XSetWindowBackgroundPixmap(client, root, wallpaper);
	XClearWindow(client, root);
	XSync(client, False);
	// The change reaches the display as a property event; ask until it has been heard.
	auto settles = [&](BPoint where, rgb_color expected) {
		auto deadline = std::chrono::steady_clock::now() + 5s;
		while (std::chrono::steady_clock::now() < deadline) {
			fDisplay->Sync();
			if (fDisplay->DesktopColorAt(where) == expected)
				return true;
		}
		return false;
	};
	EXPECT_TRUE(settles(BPoint(10, 10), make_color(0x33, 0x66, 0x99)));
	EXPECT_EQ(fDisplay->DesktopColorAt(BPoint(40, 5)), make_color(0xcc, 0x88, 0x44));
	EXPECT_EQ(fDisplay->DesktopColorAt(BPoint(64 * 3 + 10, 32 * 2 + 5)),
		make_color(0x33, 0x66, 0x99));

	auto rootPixel = [&](int x, int y) {
		XImage* image = XGetImage(client, root, x, y, 1, 1, AllPlanes, ZPixmap);
		uint32 pixel = image != nullptr ? uint32(XGetPixel(image, 0, 0)) & 0xffffff : 0;
		if (image != nullptr)
			XDestroyImage(image);
		return pixel;
	};
	fDisplay->SetDesktopColor(make_color(0x10, 0xa0, 0x20));
	fDisplay->Sync();
	EXPECT_EQ(rootPixel(10, 10), 0x10a020u);
	EXPECT_EQ(fDisplay->DesktopColorAt(BPoint(40, 5)), make_color(0x10, 0xa0, 0x20));
	fDisplay->RestoreDesktopColor();
	fDisplay->Sync();
	EXPECT_EQ(rootPixel(10, 10), 0x336699u);
	EXPECT_EQ(rootPixel(40, 10), 0xcc8844u);
	EXPECT_EQ(fDisplay->DesktopColorAt(BPoint(40, 5)), make_color(0xcc, 0x88, 0x44));

	// A published pixmap that is gone reads as no background at all.
	XFreePixmap(client, wallpaper);
	XChangeProperty(client, root, property, XA_PIXMAP, 32, PropModeReplace,
		reinterpret_cast<unsigned char*>(&wallpaper), 1);
	XSync(client, False);
	EXPECT_TRUE(settles(BPoint(10, 10), make_color(0, 0, 0)));
}

TEST(X11DisplayOpenTest, UnreachableServerGivesNull)
{
	EXPECT_EQ(OpenX11Display(":4093"), nullptr);
}

}  // namespace
}  // namespace kit
