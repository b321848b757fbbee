// kit::AlertView: the icons of the alert types, drawn from plain shapes into a 32 x 32 square
// so they stay crisp with aliased drawing. Runs in the alert's window thread.
#include "kit/interface/AlertView.h"

namespace kit {

namespace {

constexpr rgb_color kInk = {0, 0, 0, 255};
constexpr rgb_color kWhite = {255, 255, 255, 255};

// An exclamation mark in `color`, centred on column `cx`, from `top` to `bottom`.
void DrawExclamation(BView* view, float cx, float top, float bottom, rgb_color color)
{
	view->SetHighColor(color);
	view->FillRect(BRect(cx - 1, top, cx + 2, bottom - 6));
	view->FillRect(BRect(cx - 1, bottom - 3, cx + 2, bottom));
}

void DrawInfo(BView* view, BRect r)
{
	view->SetHighColor(make_color(40, 90, 190));
	view->FillEllipse(r);
	view->SetHighColor(make_color(20, 50, 120));
	view->StrokeEllipse(r);
	view->SetHighColor(kWhite);
	float cx = r.left + 15;
	view->FillRect(BRect(cx - 1, r.top + 6, cx + 2, r.top + 9));
	view->FillRect(BRect(cx - 1, r.top + 12, cx + 2, r.top + 24));
	view->FillRect(BRect(cx - 4, r.top + 12, cx + 2, r.top + 13));
	view->FillRect(BRect(cx - 4, r.top + 24, cx + 5, r.top + 25));
}

void DrawIdea(BView* view, BRect r)
{
	// A bulb: glass, a screwed base, and a few rays.
	BRect glass(r.left + 7, r.top + 3, r.left + 24, r.top + 20);
	view->SetHighColor(make_color(255, 220, 60));
	view->FillEllipse(glass);
	view->FillRect(BRect(r.left + 11, r.top + 17, r.left + 20, r.top + 23));
	view->SetHighColor(make_color(150, 110, 0));
	view->StrokeEllipse(glass);
	view->SetHighColor(make_color(128, 128, 128));
	view->FillRect(BRect(r.left + 11, r.top + 24, r.left + 20, r.top + 28));
	view->SetHighColor(make_color(80, 80, 80));
	view->StrokeLine(BPoint(r.left + 11, r.top + 26), BPoint(r.left + 20, r.top + 26));
	view->FillRect(BRect(r.left + 13, r.top + 29, r.left + 18, r.top + 30));
	view->SetHighColor(make_color(230, 170, 0));
	view->StrokeLine(BPoint(r.left + 1, r.top + 11), BPoint(r.left + 4, r.top + 11));
	view->StrokeLine(BPoint(r.left + 27, r.top + 11), BPoint(r.left + 30, r.top + 11));
	view->StrokeLine(BPoint(r.left + 3, r.top + 2), BPoint(r.left + 5, r.top + 4));
	view->StrokeLine(BPoint(r.left + 28, r.top + 2), BPoint(r.left + 26, r.top + 4));
}

void DrawWarning(BView* view, BRect r)
{
	BPoint top(r.left + 15, r.top + 1);
	BPoint left(r.left, r.bottom - 1);
	BPoint right(r.right - 1, r.bottom - 1);
	view->SetHighColor(make_color(255, 204, 0));
	view->FillTriangle(top, left, right);
	view->SetHighColor(make_color(120, 90, 0));
	view->StrokeLine(top, left);
	view->StrokeLine(top, right);
	view->StrokeLine(left, right);
	DrawExclamation(view, r.left + 15, r.top + 10, r.bottom - 5, kInk);
}

void DrawStop(BView* view, BRect r)
{
	// An octagon: two crossing bands and four corner triangles.
	constexpr float cut = 9;
	float l = r.left, t = r.top, rr = r.right, b = r.bottom;
	view->SetHighColor(make_color(210, 30, 30));
	view->FillRect(BRect(l + cut, t, rr - cut, b));
	view->FillRect(BRect(l, t + cut, rr, b - cut));
	view->FillTriangle(BPoint(l, t + cut), BPoint(l + cut, t), BPoint(l + cut, t + cut));
	view->FillTriangle(BPoint(rr - cut, t), BPoint(rr, t + cut), BPoint(rr - cut, t + cut));
	view->FillTriangle(BPoint(l, b - cut), BPoint(l + cut, b), BPoint(l + cut, b - cut));
	view->FillTriangle(BPoint(rr, b - cut), BPoint(rr - cut, b), BPoint(rr - cut, b - cut));
	view->SetHighColor(make_color(120, 0, 0));
	BPoint corners[8] = {{l + cut, t}, {rr - cut, t}, {rr, t + cut}, {rr, b - cut},
		{rr - cut, b}, {l + cut, b}, {l, b - cut}, {l, t + cut}};
	for (int i = 0; i < 8; i++)
		view->StrokeLine(corners[i], corners[(i + 1) % 8]);
	DrawExclamation(view, l + 15, t + 6, b - 6, kWhite);
}

}  // namespace

void AlertView::DrawIcon(BRect rect)
{
	switch (fType) {
		case B_INFO_ALERT:
			DrawInfo(this, rect);
			break;
		case B_IDEA_ALERT:
			DrawIdea(this, rect);
			break;
		case B_WARNING_ALERT:
			DrawWarning(this, rect);
			break;
		case B_STOP_ALERT:
			DrawStop(this, rect);
			break;
		case B_EMPTY_ALERT:
			break;
	}
}

}  // namespace kit
