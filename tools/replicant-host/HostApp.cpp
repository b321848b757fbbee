#include "tools/replicant-host/HostApp.h"

#include <algorithm>

#include "kit/interface/View.h"
#include "kit/interface/Window.h"

namespace {

class HostWindow : public BWindow {
public:
	explicit HostWindow(BRect frame)
		:
		BWindow(frame, "replicant-host", B_TITLED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE)
	{
	}

	bool QuitRequested() override
	{
		be_app->PostMessage(B_QUIT_REQUESTED);
		return true;
	}
};

}  // namespace

HostApp::HostApp() : BApplication("application/x-vnd.ovu-replicant-host") {}

void HostApp::SetReplicants(std::vector<std::unique_ptr<BView>> views)
{
	replicants = std::move(views);
}

void HostApp::ReadyToRun()
{
	// The archive's frame may lie anywhere in its old parent: each replicant starts at the
	// left edge, below the one before.
	float width = 0;
	float height = 0;
	for (const auto& view : replicants) {
		view->MoveTo(0, height);
		width = std::max(width, view->Frame().Width() + 1);
		height += view->Frame().Height() + 1;
	}
	auto* window = new HostWindow(BRect(100, 100, 100 + std::max(width, 1.0f) - 1,
		100 + std::max(height, 1.0f) - 1));   // deletes itself when it quits
	for (auto& view : replicants)
		window->AddChild(view.release());   // owned by the window from here on
	replicants.clear();
	window->Show();
}
