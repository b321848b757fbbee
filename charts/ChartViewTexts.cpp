// ChartView: the title and value texts, their fonts and antialiasing colours, and the
// border. Drawing runs in the chart's window thread; the setters also come from the settings
// windows.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "charts/ChartView.h"
#include "charts/ChartViewLock.h"
#include "kit/interface/Bitmap.h"

rgb_color ChartView::CalcAA(rgb_color color, int16 target, float value) const
{
	rgb_color to;
	switch (target) {
	case AA_TARGET_CHART:
		to = chartColors[0];
		break;
	case AA_TARGET_BACKGROUND:
		to = backgroundColor;
		break;
	default:
		// The average, also for targets only damaged or newer settings hold.
		to = {uint8((chartColors[0].red + backgroundColor.red) / 2),
			uint8((chartColors[0].green + backgroundColor.green) / 2),
			uint8((chartColors[0].blue + backgroundColor.blue) / 2), 0};
		break;
	}
	if (!(value >= 0))
		value = 0;
	value = std::min(value, 1.0f);
	const float k = 1 - value;
	auto channel = [k](uint8 from, uint8 toward) {
		long double mixed = from - static_cast<long double>(k) * (from - toward);
		return uint8(int64(mixed) & 0xFF);
	};
	return {channel(color.red, to.red), channel(color.green, to.green),
		channel(color.blue, to.blue), 0};
}

void ChartView::ModerateStringCoord(BPoint& point, float width, const font_height* height) const
{
	// The far limits first, then the near ones: a text wider or taller than the view keeps
	// its start and its top inside. Tested the other way round, such a text would jump to the
	// other end at every clamp (each layout of the holder clamps again).
	BRect bounds = Bounds();
	point.x = std::max(std::min(point.x, bounds.right - width - 1), 1.0f);
	point.y = std::max(std::min(point.y, bounds.bottom - height->descent - 1), height->ascent + 1);
}

void ChartView::SetTitle(const char* text, int32 length)
{
	SetterLock lock(this);
	if (!lock || text == nullptr)
		return;
	if (length > 0)
		title.assign(text, strnlen(text, size_t(length)));
	else
		title = text;
	DrawTitle(true);
}

void ChartView::SetShowTitle(bool show)
{
	SetterLock lock(this);
	if (!lock || show == showTitle)
		return;
	showTitle = show;
	DrawTitle(true);   // erases the old text, draws nothing when hidden
	if (!show)
		titleRect.Set(1, 1, 0, 0);
}

void ChartView::SetShowValue(bool show)
{
	SetterLock lock(this);
	if (!lock || show == showValue)
		return;
	showValue = show;
	DrawValue(true);
	if (!show)
		valueRect.Set(1, 1, 0, 0);
}

void ChartView::SetTitleFont(const FFont* font)
{
	SetterLock lock(this);
	if (!lock || font == nullptr)
		return;
	titleFont = *font;
	titleFont.GetHeight(&titleFontHeight);
	ModerateStringCoord(titlePos, titleFont.StringWidth(title.c_str()), &titleFontHeight);
	DrawTitle(true);
	if (titleRect.IsValid() && (Bounds() | titleRect) != Bounds())
		DrawBorder();
}

void ChartView::SetValueFont(const FFont* font)
{
	SetterLock lock(this);
	if (!lock || font == nullptr)
		return;
	valueFont = *font;
	valueFont.GetHeight(&valueFontHeight);
	ModerateStringCoord(valuePos, valueFont.StringWidth(valueText), &valueFontHeight);
	DrawValue(true);
	if (valueRect.IsValid() && (Bounds() | valueRect) != Bounds())
		DrawBorder();
}

void ChartView::SetTitleColor(rgb_color color)
{
	SetterLock lock(this);
	if (!lock)
		return;
	titleColor = color;
	titleAAColor = CalcAA(color, titleAATarget, titleAAValue);
	DrawTitle(true);
}

void ChartView::SetValueColor(rgb_color color)
{
	SetterLock lock(this);
	if (!lock)
		return;
	valueColor = color;
	valueAAColor = CalcAA(color, valueAATarget, valueAAValue);
	DrawValue(true);
}

void ChartView::SetBorderColor(rgb_color color)
{
	SetterLock lock(this);
	if (!lock)
		return;
	borderColor = color;
	if (showBorder)
		DrawBorder();
}

void ChartView::SetTitleAAValue(float value)
{
	SetterLock lock(this);
	if (!lock || std::isnan(value))
		return;
	titleAAValue = std::clamp(value, 0.0f, 1.0f);
	uint32 flags = titleFont.Flags() & ~uint32(B_DISABLE_ANTIALIASING);
	titleFont.SetFlags(titleAAValue == 0 ? flags | B_DISABLE_ANTIALIASING : flags);
	SetTitleColor(titleColor);
}

void ChartView::SetValueAAValue(float value)
{
	SetterLock lock(this);
	if (!lock || std::isnan(value))
		return;
	valueAAValue = std::clamp(value, 0.0f, 1.0f);
	uint32 flags = valueFont.Flags() & ~uint32(B_DISABLE_ANTIALIASING);
	valueFont.SetFlags(valueAAValue == 0 ? flags | B_DISABLE_ANTIALIASING : flags);
	SetValueColor(valueColor);
}

BRect ChartView::InkArea(BRect rect, const FFont& font) const
{
	// A text's rectangle runs from its ascent to its descent, but glyphs may ink a pixel or
	// two beyond it (a '%' above the ascent of some faces, edges blended into the next row):
	// what erases a text takes a margin of an eighth of its size, in whole pixels.
	const float margin = std::ceil(std::max(font.Size(), 0.0f) / 8);
	BRect area(std::floor(rect.left) - margin, std::floor(rect.top) - margin,
		std::ceil(rect.right) + margin, std::ceil(rect.bottom) + margin);
	return area & Bounds();
}

void ChartView::DrawText(bool erase, bool show, const char* text, const FFont& font,
	const font_height& height, rgb_color color, rgb_color aaColor, BPoint where, BRect& rect)
{
	if (HasNoHeight() || !LockLooper())
		return;
	if (erase && rect.IsValid()) {
		const BRect erased = InkArea(rect, font);
		if (mode == MODE_CHART) {
			if (bitmap != nullptr && bitmap->Lock()) {
				DrawBitmap(bitmap.get(), erased, erased);
				bitmap->Unlock();
			}
		} else if (mode == MODE_GAUGE) {
			DrawGauge(erased);
		}
		// The texts may overlap (a title across the whole chart, a value moved onto it): the
		// other one comes back where the erasing covered it, or it stays lost until it
		// changes.
		if (&rect == &valueRect) {
			if (showTitle && titleRect.Intersects(erased))
				DrawTitle(false);
		} else if (showValue && valueRect.Intersects(erased)) {
			DrawValue(false);
		}
		// Reaching the edge, the erasing took the border's pixels there.
		if (showBorder && !Bounds().InsetByCopy(1, 1).Contains(erased))
			DrawBorder();
	}
	if (show) {
		SetDrawingMode(B_OP_COPY);
		SetFont(&font);
		SetHighColor(color);
		// The glyphs' edges blend from the text colour toward this one.
		SetLowColor(aaColor);
		MovePenTo(where);
		DrawString(text);
		// The pen stops where the text ends: its width without laying it out a second time.
		rect.Set(where.x, where.y - height.ascent, PenLocation().x, where.y + height.descent);
	}
	// Hidden, the rectangle stays as it was: the callers reset it.
	UnlockLooper();
}

void ChartView::DrawValue(bool erase)
{
	DrawText(erase, showValue, valueText, valueFont, valueFontHeight, valueColor, valueAAColor,
		valuePos, valueRect);
}

void ChartView::DrawTitle(bool erase)
{
	DrawText(erase, showTitle, title.c_str(), titleFont, titleFontHeight, titleColor,
		titleAAColor, titlePos, titleRect);
}

void ChartView::DrawBorder()
{
	if (!showBorder || HasNoHeight() || !LockLooper())
		return;
	SetDrawingMode(B_OP_COPY);
	SetHighColor(borderColor);
	StrokeRect(Bounds());
	UnlockLooper();
}
