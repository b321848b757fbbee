// TestWindow and its drawing view.
#include "app/TestWindow.h"

#include "kit/app/Application.h"
#include "kit/interface/View.h"

namespace {

// Three bars in the charts' colours above a line of text; the view follows the window's size.
class TestView : public BView {
public:
	explicit TestView(BRect frame)
		:
		BView(frame, "test", B_FOLLOW_ALL, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE)
	{
		SetViewColor(216, 216, 216);
	}

	void Draw(BRect) override
	{
		const rgb_color colours[] = {
			{0xd0, 0x30, 0x30, 255}, {0x30, 0xa0, 0x40, 255}, {0x30, 0x60, 0xd0, 255}};
		BRect bounds = Bounds();
		float width = (bounds.Width() - 40) / 3;
		for (int i = 0; i < 3; i++) {
			SetHighColor(colours[i]);
			float left = 10 + i * (width + 10);
			FillRect(BRect(left, 10, left + width, bounds.bottom - 40));
		}
		SetHighColor(0, 0, 0);
		DrawString("Kez is running; its main window is on the way.",
			BPoint(10, bounds.bottom - 15));
	}
};

}  // namespace

TestWindow::TestWindow(BRect frame)
	:
	BWindow(frame, "Kez", B_TITLED_WINDOW, 0)
{
	// The view is owned by the window from here on.
	AddChild(new TestView(Bounds()));
}

bool TestWindow::QuitRequested()
{
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}
