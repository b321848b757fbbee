// kit::AlertView: wrapping the alert's text and drawing the stripe, icon and lines. Runs in the
// alert's window thread.
#include "kit/interface/AlertView.h"

#include <cmath>

#include "kit/interface/ControlLook.h"
#include "kit/interface/Font.h"

namespace kit {

namespace {

constexpr float kStripeWidth = 30;
constexpr BRect kIconRect(18, 6, 49, 37);   // 32 x 32
constexpr float kMargin = 10;
constexpr float kIconGap = 12;

float LineHeight(const BFont& font)
{
	font_height height;
	font.GetHeight(&height);
	return std::ceil(height.ascent) + std::ceil(height.descent) + std::ceil(height.leading);
}

// Length of the UTF-8 sequence that starts with `byte`; stray bytes count as one.
size_t SequenceLength(unsigned char byte)
{
	if (byte >= 0xf0)
		return 4;
	if (byte >= 0xe0)
		return 3;
	if (byte >= 0xc0)
		return 2;
	return 1;
}

// Cuts `word` into pieces no wider than `width` (at least one character each).
void CutWord(const BFont& font, const std::string& word, float width,
	std::vector<std::string>* lines)
{
	std::string piece;
	for (size_t i = 0; i < word.size();) {
		size_t length = std::min(SequenceLength(uint8(word[i])), word.size() - i);
		std::string next = piece + word.substr(i, length);
		if (!piece.empty() && font.StringWidth(next.c_str()) > width) {
			lines->push_back(piece);
			next = word.substr(i, length);
		}
		piece = next;
		i += length;
	}
	if (!piece.empty())
		lines->push_back(piece);
}

void WrapParagraph(const BFont& font, const std::string& paragraph, float width,
	std::vector<std::string>* lines)
{
	std::string line;
	size_t start = 0;
	while (start <= paragraph.size()) {
		size_t end = paragraph.find(' ', start);
		if (end == std::string::npos)
			end = paragraph.size();
		std::string word = paragraph.substr(start, end - start);
		start = end + 1;
		std::string candidate = line.empty() ? word : line + " " + word;
		if (font.StringWidth(candidate.c_str()) <= width) {
			line = candidate;
			continue;
		}
		if (!line.empty())
			lines->push_back(line);
		line.clear();
		if (font.StringWidth(word.c_str()) <= width) {
			line = word;
			continue;
		}
		CutWord(font, word, width, lines);
		// The last piece of a cut word starts the next line.
		if (!lines->empty()) {
			line = lines->back();
			lines->pop_back();
		}
	}
	lines->push_back(line);
}

}  // namespace

std::vector<std::string> WrapText(const BFont& font, const std::string& text, float width)
{
	std::vector<std::string> lines;
	size_t start = 0;
	while (true) {
		size_t end = text.find('\n', start);
		WrapParagraph(font, text.substr(start, end == std::string::npos ? end : end - start),
			width, &lines);
		if (end == std::string::npos)
			break;
		start = end + 1;
	}
	return lines;
}

AlertView::AlertView(BRect frame, alert_type type, const char* text)
	: BView(frame, "TextView", B_FOLLOW_ALL, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
	  fType(type),
	  fText(text != nullptr ? text : "")
{
	SetViewColor(ControlLook::PanelColor());
}

float AlertView::TextLeft() const
{
	return fType == B_EMPTY_ALERT ? kMargin : kIconRect.right + kIconGap;
}

float AlertView::IconBottom() const
{
	return fType == B_EMPTY_ALERT ? 0 : kIconRect.bottom;
}

float AlertView::SetTextWidth(float width)
{
	BFont font;
	GetFont(&font);
	fLines = WrapText(font, fText, std::max(width, 20.0f));
	Invalidate();
	return kMargin + fLines.size() * LineHeight(font);
}

void AlertView::Draw(BRect)
{
	BRect bounds = Bounds();
	if (fType != B_EMPTY_ALERT) {
		SetHighColor(tint_color(ControlLook::PanelColor(), B_DARKEN_1_TINT));
		FillRect(BRect(bounds.left, bounds.top, bounds.left + kStripeWidth - 1, bounds.bottom));
		DrawIcon(kIconRect);
	}
	BFont font;
	GetFont(&font);
	font_height height;
	font.GetHeight(&height);
	float lineHeight = LineHeight(font);
	float baseline = bounds.top + kMargin + std::ceil(height.ascent);
	SetHighColor(ControlLook::LabelColor(true));
	SetLowColor(ControlLook::PanelColor());
	for (const std::string& line : fLines) {
		DrawString(line.c_str(), BPoint(TextLeft(), baseline));
		baseline += lineHeight;
	}
}

}  // namespace kit
