// BBox: a group frame around other views, with an optional label set into its top edge.
// B_FANCY_BORDER is an etched groove, B_PLAIN_BORDER a dark line, B_NO_BORDER nothing. The
// inside shows the box's view colour. Window thread.
#pragma once

#include <string>

#include "kit/interface/ControlLook.h"
#include "kit/interface/View.h"

class BBox : public BView {
public:
	BBox(BRect frame, const char* name = nullptr,
		uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
		uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE_JUMP,
		border_style border = B_FANCY_BORDER);
	~BBox() override;

	void Draw(BRect updateRect) override;
	void FrameResized(float newWidth, float newHeight) override;

	void SetBorder(border_style border);
	border_style Border() const { return fBorder; }
	// Null or empty removes the label.
	void SetLabel(const char* label);
	const char* Label() const { return fLabel.empty() ? nullptr : fLabel.c_str(); }
	// The area inside the border and below the label, for laying children out.
	BRect InnerFrame() const;

private:
	float TopInset() const;   // where the top border line runs

	border_style fBorder;
	std::string fLabel;
};
