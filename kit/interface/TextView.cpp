// BTextView: line layout (newlines, tab stops, word wrap) and drawing. Window thread.
#include "kit/interface/TextView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kit/interface/ControlLook.h"

BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
	uint32 flags)
	: BView(frame, name, resizingMode, flags | B_WILL_DRAW)
{
	Init(textRect, nullptr, nullptr);
}

BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* font,
	const rgb_color* color, uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags | B_WILL_DRAW)
{
	Init(textRect, font, color);
}

BTextView::~BTextView() = default;

void BTextView::Init(BRect textRect, const BFont* font, const rgb_color* color)
{
	fTextRect = textRect;
	SetFont(font != nullptr ? font : be_plain_font);
	fTextColor = color != nullptr ? *color : ui_color(B_DOCUMENT_TEXT_COLOR);
	SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
	// Four wide letters, as terminals and editors space their default tab stops.
	fTabWidth = std::max(1.0f, std::floor(StringWidth("WWWW")));
	Relayout();
}

void BTextView::AttachedToWindow()
{
	BView::AttachedToWindow();
	Relayout();
}

void BTextView::SetText(const char* text)
{
	SetText(text, text != nullptr ? int32(strlen(text)) : 0);
}

void BTextView::SetText(const char* text, int32 length)
{
	std::string next;
	if (text != nullptr && length > 0)
		next.assign(text, strnlen(text, size_t(length)));
	if (next == fText)
		return;
	fText = std::move(next);
	Relayout();
	Invalidate();
}

void BTextView::SetTextRect(BRect rect)
{
	if (rect == fTextRect)
		return;
	fTextRect = rect;
	Relayout();
	Invalidate();
}

void BTextView::SetTabWidth(float width)
{
	if (!std::isfinite(width))
		return;
	width = std::max(1.0f, width);
	if (width == fTabWidth)
		return;
	fTabWidth = width;
	Relayout();
	Invalidate();
}

void BTextView::SetWordWrap(bool wrap)
{
	if (wrap == fWordWrap)
		return;
	fWordWrap = wrap;
	Relayout();
	Invalidate();
}

void BTextView::SetFontAndColor(const BFont* font, uint32 mask, const rgb_color* color)
{
	if (font != nullptr)
		SetFont(font, mask);
	if (color != nullptr)
		fTextColor = *color;
	Relayout();
	Invalidate();
}

int32 BTextView::CountLines() const
{
	return int32(fLines.size());
}

float BTextView::LineHeight() const
{
	font_height height;
	GetFontHeight(&height);
	return std::ceil(height.ascent) + std::ceil(height.descent) + std::ceil(height.leading);
}

float BTextView::MeasureRun(int32 start, int32 length, float startX) const
{
	float x = startX;
	int32 end = start + length;
	int32 runStart = start;
	for (int32 i = start; i <= end; i++) {
		if (i < end && fText[size_t(i)] != '\t')
			continue;
		x += StringWidth(fText.c_str() + runStart, i - runStart);
		if (i < end)   // a tab: on to the next stop past x
			x = (std::floor(x / fTabWidth) + 1) * fTabWidth;
		runStart = i + 1;
	}
	return x - startX;
}

void BTextView::LayoutParagraph(int32 start, int32 end)
{
	float maxWidth = fTextRect.Width() + 1;
	if (!fWordWrap || maxWidth <= 0) {
		fLines.push_back({start, end - start});
		return;
	}
	int32 lineStart = start;
	while (true) {
		if (MeasureRun(lineStart, end - lineStart, 0) <= maxWidth) {
			fLines.push_back({lineStart, end - lineStart});
			return;
		}
		// Break after the last space that still fits; a single long word is cut where it
		// overflows, at a character boundary.
		int32 breakAt = -1;
		int32 fits = lineStart;
		for (int32 i = lineStart + 1; i <= end; i++) {
			if (i < end && (uint8(fText[size_t(i)]) & 0xc0) == 0x80)
				continue;
			if (MeasureRun(lineStart, i - lineStart, 0) > maxWidth)
				break;
			fits = i;
			char c = fText[size_t(i - 1)];
			if (c == ' ' || c == '\t')
				breakAt = i;
		}
		if (breakAt <= lineStart)
			breakAt = std::max(fits, lineStart + 1);
		while (breakAt < end && (uint8(fText[size_t(breakAt)]) & 0xc0) == 0x80)
			breakAt++;
		fLines.push_back({lineStart, breakAt - lineStart});
		lineStart = breakAt;
		if (lineStart >= end)
			return;
	}
}

void BTextView::Relayout()
{
	fLines.clear();
	int32 length = int32(fText.size());
	int32 start = 0;
	for (int32 i = 0; i <= length; i++) {
		if (i < length && fText[size_t(i)] != '\n')
			continue;
		LayoutParagraph(start, i);
		start = i + 1;
	}
}

void BTextView::Draw(BRect updateRect)
{
	font_height height;
	GetFontHeight(&height);
	float lineHeight = LineHeight();
	float baseline = fTextRect.top + std::ceil(height.ascent);
	SetHighColor(fTextColor);
	SetLowColor(ViewColor());
	for (const Line& line : fLines) {
		if (baseline - height.ascent > updateRect.bottom)
			break;
		if (baseline + height.descent >= updateRect.top) {
			float x = fTextRect.left;
			int32 end = line.start + line.length;
			int32 runStart = line.start;
			for (int32 i = line.start; i <= end; i++) {
				if (i < end && fText[size_t(i)] != '\t')
					continue;
				if (i > runStart)
					DrawString(fText.c_str() + runStart, i - runStart, BPoint(x, baseline));
				x += StringWidth(fText.c_str() + runStart, i - runStart);
				if (i < end) {
					float offset = x - fTextRect.left;
					x = fTextRect.left + (std::floor(offset / fTabWidth) + 1) * fTabWidth;
				}
				runStart = i + 1;
			}
		}
		baseline += lineHeight;
	}
}
