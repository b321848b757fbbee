// kit-dnd-probe: a test tool for drag and drop between processes. Two modes:
//   kit-dnd-probe source [--bitmap | --replicant]
//                                     a window "dnd source" whose view starts a drag of a
//                                     'prob' message on a press (an outline, or an image)
//   kit-dnd-probe target              a window "dnd target" whose view prints each drop
// Each prints one line per event on stdout, flushed at once, for scripts to wait on:
//   source: "ready", "drag started", "mouse up", "reply <what>";
//   target: "ready", "enter"/"exit" (a drag passing over), "drop what=... text=... number=...
//   bytes=... point=X,Y offset=X,Y remote=0|1", then for a drop of "text/plain" or
//   "RGBColor" (another program's text or colour) "data text=..." or "data color=R,G,B,A". Ends on SIGTERM or the window's close button.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/app/AppDefs.h"
#include "kit/app/Application.h"
#include "kit/app/Message.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/View.h"
#include "kit/interface/Window.h"

namespace {

constexpr uint32 kProbeWhat = 'prob';
constexpr int32 kPayloadBytes = 4000;   // big enough to need more than one small read
// --replicant: the drag is a replicant archive of a class no Kez program links, as another
// program's replicant would be.
bool sReplicant = false;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	vprintf(format, args);
	va_end(args);
	printf("\n");
	fflush(stdout);
}

std::string Code(uint32 what)
{
	char text[5] = {char(what >> 24), char(what >> 16), char(what >> 8), char(what), 0};
	return text;
}

class SourceView : public BView {
public:
	SourceView(BRect frame, bool bitmap)
		: BView(frame, "source", B_FOLLOW_ALL, B_WILL_DRAW), fBitmap(bitmap)
	{
		SetViewColor(96, 144, 208);
	}

	void Draw(BRect) override
	{
		SetHighColor(255, 255, 255);
		DrawString("drag me", BPoint(10, 20));
	}

	void MouseDown(BPoint where) override
	{
		BMessage message(kProbeWhat);
		if (sReplicant) {
			message.what = B_ARCHIVED_OBJECT;
			message.AddString("class", "SomeoneElsesView");
		}
		message.AddString("text", "hello from the source");
		message.AddInt32("number", 42);
		std::string payload(size_t(kPayloadBytes), 'k');
		message.AddData("payload", B_RAW_TYPE, payload.data(), kPayloadBytes);
		if (fBitmap) {
			auto* image = new BBitmap(BRect(0, 0, 63, 31), B_RGBA32);
			auto* bits = static_cast<uint32*>(image->Bits());
			for (int32 i = 0; i < 64 * 32; i++)
				bits[i] = (i % 64 < 32) ? 0xffd03030u : 0x80303030u;
			DragMessage(&message, image, BPoint(32, 16));
		} else {
			DragMessage(&message, BRect(where.x - 20, where.y - 10, where.x + 79, where.y + 39));
		}
		Say("drag started");
	}

	void MouseUp(BPoint) override { Say("mouse up"); }

	void MessageReceived(BMessage* message) override
	{
		if (message->what == 'thnx') {
			Say("reply %s", Code(message->what).c_str());
			return;
		}
		BView::MessageReceived(message);
	}

private:
	bool fBitmap;
};

// What other programs drop (their text and colours arrive as kit drops of those fields).
void SayForeignData(const BMessage& message)
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (message.FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
		Say("data text=%.*s", int(size), static_cast<const char*>(data));
	if (message.FindData("RGBColor", B_RGB_COLOR_TYPE, &data, &size) == B_OK && size == 4) {
		const auto* c = static_cast<const uint8*>(data);
		Say("data color=%d,%d,%d,%d", c[0], c[1], c[2], c[3]);
	}
}

class TargetView : public BView {
public:
	explicit TargetView(BRect frame) : BView(frame, "target", B_FOLLOW_ALL, B_WILL_DRAW)
	{
		SetViewColor(208, 208, 160);
	}

	void MouseMoved(BPoint, uint32 transit, const BMessage* drag) override
	{
		if (drag == nullptr)
			return;
		if (transit == B_ENTERED_VIEW)
			Say("enter");
		else if (transit == B_EXITED_VIEW)
			Say("exit");
	}

	void MessageReceived(BMessage* message) override
	{
		if (!message->WasDropped()) {
			BView::MessageReceived(message);
			return;
		}
		const void* data = nullptr;
		ssize_t size = 0;
		message->FindData("payload", B_RAW_TYPE, &data, &size);
		bool intact = size == kPayloadBytes
			&& std::string(static_cast<const char*>(data), size_t(size))
				== std::string(size_t(kPayloadBytes), 'k');
		BPoint offset;
		BPoint point = message->DropPoint(&offset);
		Say("drop what=%s text=%s number=%d bytes=%zd%s point=%g,%g offset=%g,%g remote=%d",
			Code(message->what).c_str(), message->GetString("text", "-"),
			int(message->GetInt32("number", -1)), size, intact ? "" : " (damaged)",
			double(point.x), double(point.y), double(offset.x), double(offset.y),
			message->IsSourceRemote() ? 1 : 0);
		BMessage reply('thnx');
		message->SendReply(&reply);
		SayForeignData(*message);
	}
};

class ProbeWindow : public BWindow {
public:
	ProbeWindow(BRect frame, const char* title) : BWindow(frame, title, B_TITLED_WINDOW, 0) {}
	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

class Probe : public BApplication {
public:
	Probe(const char* signature, bool source, bool bitmap)
		: BApplication(signature), fSource(source), fBitmap(bitmap) {}

	void ReadyToRun() override
	{
		BRect frame = fSource ? BRect(60, 60, 259, 209) : BRect(460, 260, 659, 409);
		auto* window = new ProbeWindow(frame, fSource ? "dnd source" : "dnd target");
		BRect bounds = window->Bounds();
		if (fSource)
			window->AddChild(new SourceView(bounds, fBitmap));
		else
			window->AddChild(new TargetView(bounds));
		window->Show();
		Say("ready");
	}

private:
	bool fSource;
	bool fBitmap;
};

}  // namespace

int main(int argc, char** argv)
{
	bool source = argc >= 2 && strcmp(argv[1], "source") == 0;
	bool target = argc >= 2 && strcmp(argv[1], "target") == 0;
	if (!source && !target) {
		fprintf(stderr, "usage: kit-dnd-probe source [--bitmap | --replicant] | target\n");
		return 2;
	}
	bool bitmap = argc >= 3 && strcmp(argv[2], "--bitmap") == 0;
	sReplicant = argc >= 3 && strcmp(argv[2], "--replicant") == 0;
	Probe probe(source ? "application/x-vnd.kit-dnd-probe-source"
		: "application/x-vnd.kit-dnd-probe-target", source, bitmap);
	if (probe.InitCheck() != B_OK) {
		fprintf(stderr, "kit-dnd-probe: cannot start the application\n");
		return 1;
	}
	probe.Run();
	return 0;
}
