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
	kit::TextSelection before = fSelection;
	fSelection.MoveTo(int32(fText.size()), false);
	Relayout();
	Invalidate();
	SelectionChanged(before);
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
	float top = fTextRect.top;
	bool showSelection = IsFocus() && !fSelection.IsEmpty();
	for (const Line& line : fLines) {
		if (top > updateRect.bottom)
			break;
		float baseline = top + std::ceil(height.ascent);
		if (top + lineHeight > updateRect.top) {
			SetHighColor(fTextColor);
			SetLowColor(ViewColor());
			DrawSegment(line.start, line.start + line.length, fTextRect.left, baseline);
			if (showSelection)
				DrawSelection(line, top, baseline);
		}
		top += lineHeight;
	}
	if (IsFocus() && fEditable && fSelection.IsEmpty()) {
		BPoint caret = PointAt(fSelection.caret);
		SetHighColor(fTextColor);
		StrokeLine(BPoint(std::floor(caret.x), caret.y),
			BPoint(std::floor(caret.x), caret.y + lineHeight - 1));
	}
}

void BTextView::DrawSegment(int32 from, int32 to, float x, float baseline)
{
	int32 runStart = from;
	for (int32 i = from; i <= to; i++) {
		if (i < to && fText[size_t(i)] != '\t')
			continue;
		if (i > runStart)
			DrawString(fText.c_str() + runStart, i - runStart, BPoint(x, baseline));
		x += StringWidth(fText.c_str() + runStart, i - runStart);
		if (i < to) {
			float offset = x - fTextRect.left;
			x = fTextRect.left + (std::floor(offset / fTabWidth) + 1) * fTabWidth;
		}
		runStart = i + 1;
	}
}

// The selected part of a line over the selection colour; a selection that goes on past the
// line's end (its newline, or the rest of a wrapped paragraph) is shown to the text's right.
void BTextView::DrawSelection(const Line& line, float top, float baseline)
{
	int32 lineEnd = line.start + line.length;
	int32 from = std::max(fSelection.Start(), line.start);
	int32 to = std::min(fSelection.End(), lineEnd);
	bool pastEnd = fSelection.End() > lineEnd && fSelection.Start() <= lineEnd;
	if (from > to || (from == to && !pastEnd))
		return;
	float left = fTextRect.left + MeasureRun(line.start, from - line.start, 0);
	float right = fTextRect.left + MeasureRun(line.start, to - line.start, 0);
	if (pastEnd)
		right = std::max(right + 4, fTextRect.right + 1);
	rgb_color highlight = kit::ControlLook::SelectionColor();
	SetHighColor(highlight);
	FillRect(BRect(std::floor(left), top, std::ceil(right) - 1, top + LineHeight() - 1));
	SetHighColor(fTextColor);
	SetLowColor(highlight);
	DrawSegment(from, to, left, baseline);
}
