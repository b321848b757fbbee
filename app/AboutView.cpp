// AboutView: drawing, the address drags and the double clicks that open them.
#include "app/AboutView.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/DesktopOpener.h"
#include "app/ProgramInfo.h"
#include "app/TemporaryFiles.h"
#include "kit/app/Message.h"
#include "kit/interface/Button.h"
#include "kit/interface/Window.h"
#include "kit/storage/File.h"

namespace {

constexpr rgb_color kBandColor = {140, 140, 150, 255};
constexpr rgb_color kBandText = {170, 250, 210, 255};
constexpr rgb_color kBandTextLow = {150, 160, 160, 255};
constexpr rgb_color kLowerColor = {200, 200, 200, 255};
constexpr rgb_color kLowerTextLow = {190, 190, 190, 255};
constexpr rgb_color kAddressText = {0, 0, 100, 255};
constexpr rgb_color kAddressOutline = {180, 180, 180, 255};

// Attributes are a courtesy to programs that read them: each value keeps its terminating zero,
// and a file system without attributes simply has none.
void WriteStringAttr(BFile& file, const char* name, type_code type, const std::string& value)
{
	file.WriteAttr(name, type, 0, value.c_str(), value.size() + 1);
}

// The address's rectangle: the text's line, a little below its baseline, with a margin.
BRect AddressRect(float left, float width, float top, float bottom)
{
	BRect rect(left - 3, top, left + width + 3, bottom);
	rect.OffsetBy(0, 0.18f * rect.Height());
	return rect;
}

}  // namespace

AboutView::AboutView(BRect frame, BWindow* window, TemporaryFiles* files)
	:
	BView(frame, "AboutView", B_FOLLOW_NONE, B_WILL_DRAW),
	fEmail(kAuthorEmail),
	fHomePage(kHomePage),
	fFiles(files)
{
	SetViewColor(B_TRANSPARENT_32_BIT);
	const float width = frame.Width(), height = frame.Height();
	fButton = new BButton(BRect(0, 0, 10, 10), "", "Allright", new BMessage(B_QUIT_REQUESTED),
		B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE);
	fButton->SetTarget(window);
	float buttonWidth, buttonHeight;
	fButton->GetPreferredSize(&buttonWidth, &buttonHeight);
	fButton->ResizeTo(buttonWidth, buttonHeight);
	fButton->MoveTo(width - buttonWidth - width / 20, height - buttonHeight - height / 20);
	AddChild(fButton);   // owned by this view from here on
}

void AboutView::AllAttached()
{
	BView::AllAttached();
	fButton->SetViewColor(kLowerColor);
	fButton->MakeDefault(true);
}

void AboutView::Draw(BRect update)
{
	BRect bounds = Bounds();
	const float width = bounds.Width(), height = bounds.Height(), band = height / 3;
	SetFont(be_plain_font);
	if (update.Intersects(BRect(0, 0, width, band)))
		DrawBand(width, height, band);
	if (update.Intersects(BRect(0, band, width, height)))
		DrawLower(width, height, band);
}

void AboutView::DrawBand(float width, float height, float band)
{
	SetHighColor(kBandColor);
	FillRect(BRect(0, 0, width, band));
	SetHighColor(kBandText);
	SetLowColor(kBandTextLow);
	SetFontSize(height / 5);
	DrawCentred(kProgramName, width, 0.18f * height);
	SetFontSize(height / 16);
	font_height fh;
	GetFontHeight(&fh);
	DrawCentred(VersionLine(), width, band - 0.45f * (fh.ascent + fh.descent));
}

void AboutView::DrawLower(float width, float height, float band)
{
	SetHighColor(kLowerColor);
	FillRect(BRect(0, band, width, height));
	SetHighColor(0, 0, 0);
	SetLowColor(kLowerTextLow);

	SetFontSize(height / 18);
	font_height fh;
	GetFontHeight(&fh);
	float lineHeight = fh.ascent + fh.descent + fh.leading;
	float x = (width - StringWidth(BuildLine())) / 10;
	DrawString(BuildLine(), BPoint(x, height - 1.5f * lineHeight));
	DrawString(kNoticeLine, BPoint(x, height - 0.5f * lineHeight));

	SetFontSize(std::ceil(height / 14));
	GetFontHeight(&fh);
	const float h = fh.ascent + fh.descent;
	const float y1 = band + 1.2f * h;
	const float y2 = y1 + h;
	const float y3 = y2 + 1.3f * h;
	const float y4 = y3 + 1.5f * h;
	DrawCentred(kCreditLine, width, y1);
	DrawCentred("Send your bug reports & comments to:", width, y2);

	std::string email = std::string("E-mail: ") + fEmail;
	SetHighColor(kAddressText);
	float left = DrawCentred(email.c_str(), width, y3);
	fEmailRect = AddressRect(left, StringWidth(email.c_str()), y2 + 0.3f * h, y2 + 1.3f * h);
	SetHighColor(kAddressOutline);
	StrokeRect(fEmailRect);

	std::string home = std::string("Home: ") + fHomePage;
	SetHighColor(kAddressText);
	left = DrawCentred(home.c_str(), width, y4);
	fHomePageRect = AddressRect(left, StringWidth(home.c_str()), y3 + 0.5f * h, y3 + 1.5f * h);
	SetHighColor(kAddressOutline);
	StrokeRect(fHomePageRect);
}

float AboutView::DrawCentred(const char* text, float width, float baseline)
{
	float left = (width - StringWidth(text)) / 2;
	DrawString(text, BPoint(left, baseline));
	return left;
}

void AboutView::MouseDown(BPoint where)
{
	int32 clicks = 1;
	if (BMessage* message = Window()->CurrentMessage())
		clicks = message->GetInt32("clicks", 1);
	if (clicks <= 1) {
		if (fEmailRect.Contains(where))
			StartDrag(fEmail, fEmailRect);
		else if (fHomePageRect.Contains(where))
			StartDrag(fHomePage, fHomePageRect);
		return;
	}
	if (fEmailRect.Contains(where))
		OpenMail();
	else if (fHomePageRect.Contains(where))
		OpenHomePage();
}

void AboutView::MessageReceived(BMessage* message)
{
	if (message->what == kOpenerFailed) {
		beep();
		return;
	}
	BView::MessageReceived(message);
}

void AboutView::StartDrag(const char* address, BRect outline)
{
	// Plain text, the bare address without a terminating zero, as text fields take it.
	BMessage drag(B_MIME_TYPE);
	drag.AddData("text/plain", B_MIME_TYPE, address, ssize_t(strlen(address)), true, 1);
	DragMessage(&drag, outline);
}

void AboutView::OpenMail()
{
	BFile file;
	if (fFiles != nullptr && fFiles->Create("keztempemail", &file) == B_OK) {
		std::string from = std::string("\"") + kAuthorName + "\" <" + fEmail + ">";
		WriteStringAttr(file, "MAIL:from", B_STRING_TYPE, from);
		WriteStringAttr(file, "MAIL:subject", B_STRING_TYPE, kMailSubject);
		WriteStringAttr(file, "BEOS:TYPE", B_MIME_STRING_TYPE, "text/x-email");
		std::string content = std::string("Subject: ") + kMailSubject + "\n\r" + "From: " + from
			+ "\n\r\n" + kMailNote;
		if (file.WriteExactly(content.data(), content.size()) == B_OK)
			file.SetSize(file.Position());
	}
	Open(MailtoLink(fEmail, kMailSubject).c_str());
}

void AboutView::OpenHomePage()
{
	BFile file;
	if (fFiles != nullptr && fFiles->Create("keztempbookmark", &file) == B_OK) {
		WriteStringAttr(file, "META:url", B_STRING_TYPE, fHomePage);
		WriteStringAttr(file, "META:title", B_STRING_TYPE, kBookmarkTitle);
		WriteStringAttr(file, "BEOS:TYPE", B_MIME_STRING_TYPE, "application/x-vnd.Be-bookmark");
	}
	Open(fHomePage);
}

void AboutView::Open(const char* link)
{
	if (OpenWithDesktop(link, BMessenger(this), kOpenerFailed) != B_OK)
		beep();
}
