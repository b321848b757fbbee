// ChartView: drops onto a chart (sources, settings pages, colours, fonts and text), each
// applied according to where it lands: the title, the value text, one source's line or gauge
// segment, or the background. Runs in the chart's window thread; MessageReceived hands every
// message here that the connection and the commands did not take.
//
// Drops are untrusted: any kit process can send one, and XDND data comes from any X client.
// So a drop counts only when the kit marked it dropped, a colour's point must lie on a pixel
// of the chart, texts are measured before anything is copied, a font record goes through the
// bounded font reader, a settings page through the same LoadPrefsFrom as a settings file,
// and the work and alerts one message can cause are bounded.
#include <cmath>
#include <cstring>

#include "app/KezMessages.h"
#include "charts/ChartView.h"
#include "kit/interface/Alert.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/InterfaceDefs.h"
#include "kit/support/TypeConstants.h"
#include "sources/ValueProvider.h"

namespace {

constexpr uint32 kFontDrop = '!FNT';
constexpr const char* kTextField = "text/plain";
// A longer text is not a title.
constexpr ssize_t kMaxTitleBytes = 999;
// The largest group the source list drags: two rows for each of 1024 processors. Entries past
// it are ignored, so that no message keeps the window busy redrawing a title.
constexpr int32 kMaxDroppedSources = 2048;

// Whether `point` lies on one of the pixels of `area`, x and y each floored to its pixel.
bool OnAPixel(BPoint point, BRect area)
{
	const double x = std::floor(double(point.x));
	const double y = std::floor(double(point.y));
	return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

}  // namespace

bool ChartView::HandleDrop(BMessage* message, BPoint dropPoint)
{
	switch (message->what) {
		case MSG_DRAG_SOURCE:
		case MSG_DRAG_PREFS:
		case B_PASTE:
		case kFontDrop:
		case B_MIME_TYPE:
		case B_SIMPLE_DATA:
			break;
		default:
			return false;
	}
	// Where it landed decides what changes, and a message that was only posted has landed
	// nowhere: it is taken and ignored.
	if (!message->WasDropped())
		return true;
	switch (message->what) {
		case MSG_DRAG_SOURCE:
			SourcesDropped(message, dropPoint);
			break;
		case MSG_DRAG_PREFS:
			LoadPrefsFrom(message);
			break;
		case B_PASTE:
		{
			const void* data = nullptr;
			ssize_t size = 0;
			if (message->FindData("RGBColor", B_RGB_COLOR_TYPE, &data, &size) == B_OK
				&& size >= 4) {
				const auto* bytes = static_cast<const uint8*>(data);
				ColorDropped(dropPoint, rgb_color{bytes[0], bytes[1], bytes[2], bytes[3]});
			}
			break;
		}
		case kFontDrop:
			FontDropped(message);
			break;
		default:
			TextDropped(message, dropPoint);
			break;
	}
	return true;
}

void ChartView::SourcesDropped(BMessage* message, BPoint where)
{
	const bool locked = LockLooper();
	bool refused = false;
	BMessage entry;
	for (int32 i = 0; i < kMaxDroppedSources
		 && message->FindMessage("ValueProvider", i, &entry) == B_OK; i++) {
		if (showTitle && titleRect.Contains(where)) {
			ValueProvider source(&entry);
			title = ValueProvider::Name(source.Target(), source.Flags()).get();
			DrawTitle(true);
			continue;
		}
		if (showValue && valueRect.Contains(where)) {
			valueProvider = std::make_unique<ValueProvider>(&entry);
			continue;
		}
		// On the chart itself: a chart that prints nothing as its value prints this source.
		if (valueProvider->Target() == VPT_NONE)
			valueProvider = std::make_unique<ValueProvider>(&entry);
		if (CountSources() >= kMaxSources) {
			refused = true;
			continue;
		}
		const int32 slot = CountSources();
		if (mode == MODE_CHART) {
			// The new line starts where the previous source's ended, the first at the bottom.
			const float bottom = Bounds().Height() - (showBorder ? 1 : 0);
			lastPoints[slot].Set(currentX, slot > 0 ? lastPoints[slot - 1].y : bottom);
		}
		AddValueProvider(&entry, -1);
	}
	if (locked)
		UnlockLooper();
	// One alert says it all, however many entries found the chart full.
	if (refused)
		AlertTooManySources();
}

void ChartView::AlertTooManySources()
{
	// A peer that sends drop after drop gets no pile of windows: while this chart's alert is
	// open, it stands for the new refusal too.
	if (sourcesAlert.IsValid())
		return;
	auto* alert = new BAlert("Kez alert",
		"The maximal number of sources\nreached. Mail me if you need more !\n"
		"(Because of your 16-way SMP box or sg. ;)",
		"OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_WARNING_ALERT);
	sourcesAlert = BMessenger(alert);
	alert->Go(nullptr);   // not waited for; the alert deletes itself once answered
}

void ChartView::ColorDropped(BPoint where, rgb_color color)
{
	if (showValue && valueRect.Contains(where)) {
		valueColor = color;
		valueAAColor = CalcAA(color, valueAATarget, valueAAValue);
		DrawValue(true);
		return;
	}
	if (showTitle && titleRect.Contains(where)) {
		titleColor = color;
		titleAAColor = CalcAA(color, titleAATarget, titleAAValue);
		DrawTitle(true);
		return;
	}
	if (mode == MODE_CHART)
		ColorDroppedOnStrip(where, color);
	else if (mode == MODE_GAUGE)
		ColorDroppedOnGauge(where, color);
}

bool ChartView::ColorTaken(rgb_color color, int32 except) const
{
	for (int32 j = 0; j < CountSources(); j++) {
		if (j != except && chartColors[j] == color)
			return true;
	}
	return false;
}

void ChartView::ColorDroppedOnStrip(BPoint where, rgb_color color)
{
	if (bitmap == nullptr || bitmap->Bits() == nullptr)
		return;
	// Each coordinate on its own pixel, and only a pixel that exists is read.
	const BRect image = bitmap->Bounds();
	if (!OnAPixel(where, BRect(0, 0, image.IntegerWidth(), image.IntegerHeight()))
		|| !bitmap->Lock())
		return;
	const auto x = int64(std::floor(double(where.x)));
	const auto y = int64(std::floor(double(where.y)));
	const auto* pixel = static_cast<const uint8*>(bitmap->Bits()) + y * bitmap->BytesPerRow()
		+ x * 4;
	// Bytes blue, green, red, alpha.
	const rgb_color under = {pixel[2], pixel[1], pixel[0], pixel[3]};
	bitmap->Unlock();

	bool onLine = false;
	for (int32 i = 0; i < CountSources(); i++) {
		if (chartColors[i] != under)
			continue;
		onLine = true;
		if (color == lowColor || ColorTaken(color, i))
			beep();
		else
			SetChartColor(color, i);
	}
	// Anything else but the background (text, border) takes no colour.
	if (onLine || under != lowColor)
		return;
	if (ColorTaken(color, -1)) {
		beep();
		return;
	}
	// A colour dropped on the background is a colour chosen: it no longer follows the desktop.
	if (lockBgColor && !transparent)
		SetLockBgColor(false);
	SetBackgroundColor(color);
}

void ChartView::ColorDroppedOnGauge(BPoint where, rgb_color color)
{
	// Off the gauge (only a forged drop lands there) the point is beyond no segment.
	if (!OnAPixel(where, Bounds()))
		return;
	int32 segment = -1;
	for (int32 i = 0; i < CountSources() && segment < 0; i++) {
		if (vertical ? where.y >= gaugeEdges[i] : where.x <= gaugeEdges[i])
			segment = i;
	}
	if (segment >= 0) {
		if (color == lowColor || ColorTaken(color, segment))
			beep();
		else
			SetChartColor(color, segment);
		return;
	}
	// Beyond the last segment: the background colour is stored; a gauge that follows the
	// desktop keeps following it.
	if (ColorTaken(color, -1))
		beep();
	else
		SetBackgroundColor(color);
}

void ChartView::FontDropped(BMessage* message)
{
	const BPoint where = ConvertFromScreen(message->DropPoint());
	bool toValue = true;
	bool toTitle = true;
	if (valueRect.Contains(where))
		toTitle = false;
	else if (titleRect.Contains(where))
		toValue = false;
	// The record reader keeps every attribute in range and refuses a short or foreign record.
	if (toValue) {
		FFont font(valueFont);
		if (FindMessageFont(message, "font", 0, &font) == B_OK)
			SetValueFont(&font);
	}
	if (toTitle) {
		FFont font(titleFont);
		if (FindMessageFont(message, "font", 0, &font) == B_OK)
			SetTitleFont(&font);
	}
}

void ChartView::TextDropped(BMessage* message, BPoint where)
{
	if (!showTitle || !titleRect.Contains(where))
		return;
	// Measured where it lies: a long text is refused before a byte of it is copied.
	const void* data = nullptr;
	ssize_t size = 0;
	if (message->FindData(kTextField, B_MIME_TYPE, &data, &size) != B_OK || size < 0
		|| size > kMaxTitleBytes)
		return;
	const bool locked = LockLooper();
	// The title is a C string: it ends at the first NUL, as it would when saved and read back.
	const auto* text = static_cast<const char*>(data);
	title.assign(text, strnlen(text, size_t(size)));
	if (locked)
		UnlockLooper();
	DrawTitle(true);
}
