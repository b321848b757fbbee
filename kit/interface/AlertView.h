// kit::AlertView: the body of a BAlert: the icon stripe on the left, the icon of the alert
// type, and the text wrapped to the width the alert gives it. Plus the wrapping itself, which
// the alert also uses to size itself. Runs in the alert's window thread.
#pragma once

#include <string>
#include <vector>

#include "kit/interface/Alert.h"
#include "kit/interface/View.h"

class BFont;

namespace kit {

// Lines of `text` no wider than `width` pixels in `font`: breaks at '\n', then between
// words; a word wider than the line is cut between characters.
std::vector<std::string> WrapText(const BFont& font, const std::string& text, float width);

class AlertView : public BView {
public:
	AlertView(BRect frame, alert_type type, const char* text);

	void Draw(BRect updateRect) override;

	const std::string& Text() const { return fText; }
	// Where the text starts (left of it: the stripe and icon).
	float TextLeft() const;
	// Wraps the text for a text column `width` pixels wide; returns the height it needs.
	float SetTextWidth(float width);
	// The bottom of the icon (0 without one), for the alert's height.
	float IconBottom() const;

private:
	void DrawIcon(BRect rect);   // AlertIcons.cpp

	alert_type fType;
	std::string fText;
	std::vector<std::string> fLines;
};

}  // namespace kit
