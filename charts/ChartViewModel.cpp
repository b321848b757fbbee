// ChartView: construction, destruction, archiving and the plain setters. Both constructors
// end in initialise(), which gives every field its default; the archive constructor then
// applies the stored settings (ChartViewSettings.cpp).
#include "charts/ChartView.h"

#include <algorithm>
#include <cmath>

#include "app/Globals.h"
#include "charts/ChartLink.h"
#include "charts/ChartViewLock.h"
#include "kit/interface/Bitmap.h"
#include "kit/interface/Dragger.h"
#include "kit/interface/PopUpMenu.h"
#include "kit/interface/Window.h"
#include "kit/kernel/OS.h"
#include "kit/support/Archivable.h"
#include "sampler/PeriodicThreadControl.h"
#include "sampler/SysinfoSnapshot.h"
#include "sources/ValueProvider.h"

namespace {

constexpr rgb_color kDefaultChartColor = {100, 100, 220, 0};
constexpr rgb_color kDefaultBackgroundColor = {0, 0, 0, 0};
constexpr rgb_color kDefaultTextColor = {216, 216, 216, 0};
constexpr rgb_color kDefaultBorderColor = {255, 255, 255, 0};
constexpr float kDefaultFontSize = 15;

// Slot i adds 8 * i to each channel of the first colour (wrapping), opaque.
void DefaultChartColors(rgb_color* colors)
{
	colors[0] = kDefaultChartColor;
	for (int32 i = 1; i < ChartView::kMaxSources; i++) {
		uint8 step = uint8(8 * i);
		colors[i] = {uint8(kDefaultChartColor.red + step), uint8(kDefaultChartColor.green + step),
			uint8(kDefaultChartColor.blue + step), 255};
	}
}

// Whether an image of `bounds` may be made: a side of at most kMaxImageSide pixels and at
// most kMaxImageBytes in all, whatever size an archive gave the view.
bool ImageFits(BRect bounds)
{
	if (!std::isfinite(bounds.Width()) || !std::isfinite(bounds.Height()))
		return false;
	if (bounds.Width() < 0 || bounds.Height() < 0)
		return false;
	double columns = std::floor(bounds.Width()) + 1;
	double rows = std::floor(bounds.Height()) + 1;
	if (columns > ChartView::kMaxImageSide || rows > ChartView::kMaxImageSide)
		return false;
	return columns * rows * 4 <= double(ChartView::kMaxImageBytes);
}

}  // namespace

ChartView::ChartView() : BView(BRect(0, 0, 100, 30), "ChartView", B_FOLLOW_NONE, B_WILL_DRAW)
{
	initialise();
}

ChartView::ChartView(BMessage* archive) : BView(archive)
{
	// The dragger is made anew and nothing else belongs inside a chart: views an untrusted
	// archive smuggled in are dropped.
	while (CountChildren() > 0) {
		BView* child = ChildAt(0);
		RemoveChild(child);
		delete child;
	}
	SetFlags(Flags() | B_WILL_DRAW);
	SetName("ChartView");
	initialise();
	LoadPrefsFrom(archive);
	// The first column then lies inside the border.
	if (showBorder) {
		currentX = 1;
		for (BPoint& point : lastPoints)
			point.x = 1;
	}
}

void ChartView::initialise()
{
	owner = nullptr;
	prefsWindow = nullptr;
	popUpMenu.reset();
	bitmap.reset();
	bitmapView = nullptr;
	mode = MODE_CHART;
	vertical = false;
	isReplicant = false;
	showValue = true;
	showTitle = true;
	showBorder = false;
	pageSize = 0.75f;
	currentX = 0;

	lastRefreshTime = system_time();

	valueAATarget = titleAATarget = AA_TARGET_AVERAGE;
	skipValue = skipCounter = valueSkipValue = valueSkipCounter = 0;
	chartType = TYPE_SOLID;
	titleAAValue = valueAAValue = 0.25f;

	title = kDefaultTitle;
	valueText[0] = '\0';

	DefaultChartColors(chartColors);
	BRect bounds = Bounds();
	for (BPoint& point : lastPoints)
		point.Set(bounds.left, bounds.bottom);

	SetValueColor(kDefaultTextColor);
	SetTitleColor(kDefaultTextColor);
	SetBorderColor(kDefaultBorderColor);
	lockBgColor = false;

	FFont plain(be_plain_font);
	plain.SetSize(kDefaultFontSize);
	valueFont = plain;
	titleFont = plain;
	valueFont.GetHeight(&valueFontHeight);
	titleFont.GetHeight(&titleFontHeight);
	valuePos.Set(50, valueFontHeight.ascent + valueFontHeight.descent);
	titlePos.Set(0, titleFontHeight.ascent + titleFontHeight.descent);
	valueRect = titleRect = kNoText;

	// The chart paints all of itself.
	SetViewColor(B_TRANSPARENT_COLOR);

	MakeImage(kDefaultBackgroundColor);

	dragger = new BDragger(BRect(0, 0, 7, 7), this, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
	AddChild(dragger);   // owned by the chart from here on

	SetChartColor(kDefaultChartColor, 0);
	SetBackgroundColor(kDefaultBackgroundColor);

	valueProvider = std::make_unique<ValueProvider>(VPT_CPU_LOAD, 0);

	transparent = false;
	lowColor = backgroundColor;
	paused = false;
}

void ChartView::MakeImage(rgb_color fill)
{
	bitmap.reset();
	bitmapView = nullptr;
	BRect bounds = Bounds();
	if (!ImageFits(bounds))
		return;
	auto image = std::make_unique<BBitmap>(bounds, B_RGB32, true);
	if (image->InitCheck() != B_OK)
		return;
	auto* view = new BView(bounds, "", B_FOLLOW_NONE, B_WILL_DRAW);
	image->Lock();
	image->AddChild(view);   // owned by the image from here on
	view->SetViewColor(B_TRANSPARENT_COLOR);
	view->SetLowColor(fill);
	view->FillRect(view->Bounds(), B_SOLID_LOW);
	view->Sync();
	image->Unlock();
	bitmap = std::move(image);
	bitmapView = view;
}

ChartView::~ChartView()
{
	// The flag first: a connector attempt that ends after it takes its subscription back.
	if (chartGone != nullptr)
		chartGone->store(true);
	StopConnector();
	Connect(false, false);
	valueProvider.reset();
	// This runs with the chart's window locked (or in no window): no page of the settings
	// window is using the chart now, and none will after this. The window is told to close,
	// never locked: its thread may be waiting for this chart's window right now.
	if (settingsLink != nullptr)
		settingsLink->Clear();
	if (prefsWindow != nullptr) {
		BMessage quit(B_QUIT_REQUESTED);
		prefsWindowMessenger.SendMessage(&quit, static_cast<BHandler*>(nullptr), 0);
	}
	prefsWindow = nullptr;
	popUpMenu.reset();
	bitmapView = nullptr;
	bitmap.reset();
	providers.clear();
}

status_t ChartView::Archive(BMessage* into, bool deep) const
{
	// The dragger and other children are never archived: the chart makes its own.
	status_t status = BView::Archive(into, false);
	if (status != B_OK)
		return status;
	// The view's pen colours are whatever was drawn last (a column, a text), which changes with
	// every sample; the chart sets them before each drawing. Its own text and background
	// colours stand there instead, so that saving unchanged settings gives the same bytes.
	status |= into->ReplaceColor("_hcolor", valueColor);
	status |= into->ReplaceColor("_lcolor", lowColor);
	status |= into->AddString(B_ADD_ON_FIELD, signature);
	status |= into->AddString(B_CLASS_FIELD, "ChartView");
	status |= SavePrefsTo(into);
	return status;
}

BArchivable* ChartView::Instantiate(BMessage* archive)
{
	// Only the chart linked into this program is built; "add_on" never loads code.
	if (!validate_instantiation(archive, "ChartView"))
		return nullptr;
	auto* chart = new ChartView(archive);
	chart->isReplicant = true;
	return chart;
}

void ChartView::SetOwner(ChartViewHolder* holder)
{
	AttachedLock lock(this);   // no setting: the holder is not archived
	if (!lock)
		return;
	owner = holder;
}

void ChartView::SetPageSize(float size)
{
	SetterLock lock(this);
	if (!lock || !std::isfinite(size) || size < 0)
		return;
	pageSize = std::min(size, 1.0f);
}

void ChartView::SetValueAATarget(int16 target)
{
	SetterLock lock(this);
	if (!lock)
		return;
	valueAATarget = target;
	SetValueColor(valueColor);
}

void ChartView::SetTitleAATarget(int16 target)
{
	SetterLock lock(this);
	if (!lock)
		return;
	titleAATarget = target;
	SetTitleColor(titleColor);
}

void ChartView::SetChartType(int16 type)
{
	SetterLock lock(this);
	if (!lock || type == 0)
		return;
	chartType = type;
}

void ChartView::SetVertical(bool on)
{
	SetterLock lock(this);
	if (!lock || vertical == on)
		return;
	vertical = on;
	if (mode == MODE_GAUGE)
		Invalidate();
}

void ChartView::SetSkipValue(int16 skip)
{
	SetterLock lock(this);
	if (!lock)
		return;
	skipValue = std::max<int16>(skip, 0);
}

void ChartView::SetValueSkipValue(int16 skip)
{
	SetterLock lock(this);
	if (!lock)
		return;
	valueSkipValue = std::max<int16>(skip, 0);
}

void ChartView::SetSettingsObserver(const BMessenger& observer, const BMessage& notice)
{
	settingsObserver = observer;
	settingsNotice = notice;
}

void ChartView::SettingsChanged()
{
	if (settersAtWork > 0 || !settingsObserver.IsValid())
		return;
	// Never waits: a setter holds the chart's looper, which the observer may want next.
	BMessage notice(settingsNotice);
	(void)settingsObserver.SendMessage(&notice, static_cast<BHandler*>(nullptr), 0);
}

std::shared_ptr<ChartLink> ChartView::SettingsLink()
{
	if (settingsLink == nullptr)
		settingsLink = std::make_shared<ChartLink>(this);
	return settingsLink;
}

rgb_color ChartView::ChartColor(int32 slot) const
{
	if (slot < 0 || slot >= kMaxSources)
		return rgb_color{};
	return chartColors[slot];
}

BPoint ChartView::LastPoint(int32 slot) const
{
	if (slot < 0 || slot >= kMaxSources)
		return BPoint();
	return lastPoints[slot];
}

float ChartView::GaugeEdge(int32 slot) const
{
	if (slot < 0 || slot >= kMaxSources)
		return 0;
	return gaugeEdges[slot];
}
