// ChartView: the three groups of settings keys (general, colours, sources) a chart writes
// into a message and reads back. The keys, their types and their order are the settings
// file's format and what drops between charts carry; they must not change.
//
// Loading is lenient (a missing key keeps the current value; several keys treat a stored 0
// as missing) and defensive: the message comes from a file, an archive or a drop, so every
// value that could hurt is brought into range here (see the header).
#include <algorithm>
#include <cmath>

#include "charts/ChartView.h"
#include "charts/ChartViewLock.h"
#include "kit/interface/Window.h"
#include "settings_ui/PrefsWindow.h"
#include "kit/support/TypeConstants.h"
#include "sources/ValueProvider.h"

namespace {

constexpr const char* kChartColor = "ChartColor";

status_t AddColorItem(BMessage* message, const char* name, rgb_color color)
{
	const uint8 bytes[4] = {color.red, color.green, color.blue, color.alpha};
	return message->AddData(name, B_RAW_TYPE, bytes, sizeof bytes, true);
}

// Item `index` of a colour entry: 4 raw bytes red, green, blue, alpha. A shorter item is
// damaged and ignored; longer ones give their first four bytes.
bool FindColorItem(const BMessage* message, const char* name, int32 index, rgb_color* color)
{
	const void* data = nullptr;
	ssize_t size = 0;
	if (message->FindData(name, B_RAW_TYPE, index, &data, &size) != B_OK || size < 4)
		return false;
	const auto* bytes = static_cast<const uint8*>(data);
	*color = {bytes[0], bytes[1], bytes[2], bytes[3]};
	return true;
}

// The int16 keys that treat 0 as missing.
bool FindNonZero(const BMessage* message, const char* name, int16* value)
{
	int16 stored = 0;
	if (message->FindInt16(name, &stored) != B_OK || stored == 0)
		return false;
	*value = stored;
	return true;
}

// A float key that treats 0 as missing; NaN counts as missing too.
bool FindNonZero(const BMessage* message, const char* name, float* value)
{
	float stored = 0;
	if (message->FindFloat(name, &stored) != B_OK || stored == 0 || std::isnan(stored))
		return false;
	*value = stored;
	return true;
}

void FindBool(const BMessage* message, const char* name, bool* value)
{
	message->FindBool(name, value);
}

// A text position: a non-finite one is damaged and ignored; whatever the position, it ends
// up inside the view's extent.
void FindPosition(const BMessage* message, const char* name, BRect bounds, BPoint* point)
{
	BPoint stored;
	if (message->FindPoint(name, &stored) == B_OK && std::isfinite(stored.x)
		&& std::isfinite(stored.y))
		*point = stored;
	point->x = std::clamp(point->x, 0.0f, std::max(bounds.Width(), 0.0f));
	point->y = std::clamp(point->y, 0.0f, std::max(bounds.Height(), 0.0f));
}

// The skip counters: a negative count of samples to skip means none.
void FindSkip(const BMessage* message, const char* name, int16* value, int16* counter)
{
	int16 stored = 0;
	if (message->FindInt16(name, &stored) != B_OK)
		return;
	*value = *counter = std::max<int16>(stored, 0);
}

}  // namespace

status_t ChartView::SavePrefsTo(BMessage* message) const
{
	status_t status = SaveGeneralPrefsTo(message);
	status |= SaveColorPrefsTo(message);
	status |= SaveProviderPrefsTo(message);
	return status;
}

status_t ChartView::SaveGeneralPrefsTo(BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	status_t status = message->AddInt16("SkipValue", skipValue);
	status |= message->AddInt16("ValueSkipValue", valueSkipValue);
	status |= message->AddInt16("ChartType", chartType);
	status |= message->AddFloat("PageSize", pageSize);
	status |= message->AddBool("ShowValue", showValue);
	status |= message->AddBool("ShowTitle", showTitle);
	status |= message->AddBool("ShowBorder", showBorder);
	status |= message->AddPoint("ValueCoord", valuePos);
	status |= message->AddPoint("TitleCoord", titlePos);
	AskPrefsWindowForArchive();
	status |= message->AddMessage("PrefsWindowArchive", &prefsWindowArchive);
	status |= message->AddBool("LockBgColor", lockBgColor);
	status |= message->AddString("Title", title.c_str());
	status |= message->AddInt16("Mode", mode);
	status |= message->AddBool("Transparent", transparent);
	status |= message->AddBool("Vertical", vertical);
	status |= AddMessageFont(message, "ValueFont", &valueFont);
	status |= AddMessageFont(message, "TitleFont", &titleFont);
	return status;
}

void ChartView::AskPrefsWindowForArchive() const
{
	// An open settings window posts its current archive when asked; that arrives later, so
	// what is written is the archive the chart holds now. The window is asked by a message,
	// never locked: its thread may be waiting for this chart's window. Only in the window's
	// own thread (a page saving the chart's settings) is it asked directly.
	if (prefsWindow == nullptr)
		return;
	if (BLooper::LooperForThread(find_thread(nullptr)) == prefsWindow) {
		prefsWindow->PostArchive();
		return;
	}
	BMessage ask(kMsgSendArchive);
	prefsWindowMessenger.SendMessage(&ask, static_cast<BHandler*>(nullptr), 0);
}

status_t ChartView::SaveColorPrefsTo(BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	status_t status = message->AddInt16("ValueAATarget", valueAATarget);
	status |= message->AddInt16("TitleAATarget", titleAATarget);
	status |= message->AddFloat("ValueAAValue", valueAAValue);
	status |= message->AddFloat("TitleAAValue", titleAAValue);
	for (const rgb_color& color : chartColors)
		status |= AddColorItem(message, kChartColor, color);
	status |= AddColorItem(message, "BackgroundColor", backgroundColor);
	status |= AddColorItem(message, "ValueColor", valueColor);
	status |= AddColorItem(message, "TitleColor", titleColor);
	status |= AddColorItem(message, "BorderColor", borderColor);
	return status;
}

status_t ChartView::SaveProviderPrefsTo(BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	// The value source's status is not part of the result (the sources' are).
	BMessage valueArchive;
	valueProvider->Archive(&valueArchive);
	message->AddMessage("ValueVP", &valueArchive);
	for (const auto& provider : providers) {
		BMessage archive;
		status_t status = provider->Archive(&archive);
		if (status == B_OK)
			status = message->AddMessage("ValueProviders", &archive);
		if (status != B_OK)
			return status;
	}
	return B_OK;
}

status_t ChartView::LoadPrefsFrom(BMessage* message)
{
	SetterLock lock(this);
	if (!lock || message == nullptr)
		return B_OK;
	LoadFonts(message);
	// Targets other than the three known ones are kept as they are (and saved back), so a
	// newer program's setting survives; they draw as the average.
	FindNonZero(message, "ValueAATarget", &valueAATarget);
	FindNonZero(message, "TitleAATarget", &titleAATarget);
	LoadGeneralPrefs(message);
	LoadProviderPrefs(message);
	LoadColorPrefs(message);
	return B_OK;
}

void ChartView::LoadFonts(BMessage* message)
{
	FFont font;
	if (FindMessageFont(message, "ValueFont", 0, &font) == B_OK)
		SetValueFont(&font);
	if (FindMessageFont(message, "TitleFont", 0, &font) == B_OK)
		SetTitleFont(&font);
}

void ChartView::LoadGeneralPrefs(BMessage* message)
{
	FindSkip(message, "SkipValue", &skipValue, &skipCounter);
	FindSkip(message, "ValueSkipValue", &valueSkipValue, &valueSkipCounter);
	FindNonZero(message, "ChartType", &chartType);
	float weight = 0;
	if (FindNonZero(message, "ValueAAValue", &weight))
		valueAAValue = std::clamp(weight, 0.0f, 1.0f);
	if (FindNonZero(message, "TitleAAValue", &weight))
		titleAAValue = std::clamp(weight, 0.0f, 1.0f);
	float page = 0;
	if (FindNonZero(message, "PageSize", &page) && std::isfinite(page) && page > 0)
		pageSize = std::min(page, 1.0f);
	FindBool(message, "ShowBorder", &showBorder);
	FindBool(message, "ShowTitle", &showTitle);
	FindBool(message, "ShowValue", &showValue);
	FindPosition(message, "ValueCoord", Bounds(), &valuePos);
	FindPosition(message, "TitleCoord", Bounds(), &titlePos);
	if (message->FindMessage("PrefsWindowArchive", &prefsWindowArchive) != B_OK)
		prefsWindowArchive.MakeEmpty();
	const char* text = nullptr;
	if (message->FindString("Title", &text) == B_OK)
		SetTitle(text, 0);
	int16 newMode = 0;
	if (FindNonZero(message, "Mode", &newMode))
		SetMode(newMode);
	bool flag = false;
	if (message->FindBool("Transparent", &flag) == B_OK)
		SetTransparent(flag);
	FindBool(message, "Vertical", &vertical);
}

void ChartView::LoadProviderPrefs(BMessage* message)
{
	BMessage archive;
	if (message->FindMessage("ValueVP", &archive) == B_OK)
		valueProvider = std::make_unique<ValueProvider>(&archive);
	if (message->FindMessage("ValueProviders", 0, &archive) != B_OK)
		return;
	RemoveValueProvider(-1);
	// A chart has eight slots: further stored sources are ignored.
	for (int32 i = 0; i < kMaxSources && message->FindMessage("ValueProviders", i, &archive) == B_OK;
		 i++)
		AddValueProvider(&archive, -1);
}

void ChartView::LoadColorPrefs(BMessage* message)
{
	rgb_color color;
	for (int32 i = 0; i < kMaxSources; i++) {
		if (FindColorItem(message, kChartColor, i, &color))
			SetChartColor(color, i);
	}
	if (FindColorItem(message, "BackgroundColor", 0, &color))
		SetBackgroundColor(color);
	if (FindColorItem(message, "ValueColor", 0, &color))
		SetValueColor(color);
	if (FindColorItem(message, "TitleColor", 0, &color))
		SetTitleColor(color);
	if (FindColorItem(message, "BorderColor", 0, &color))
		SetBorderColor(color);
	bool lock = false;
	if (message->FindBool("LockBgColor", &lock) == B_OK)
		SetLockBgColor(lock);
	// Weights and targets may have come without colours: the antialiasing colours follow
	// them all the same.
	UpdateAAColors();
}
