// PageView: the top view of one page of the gallery's tab view. It prints "attached <page>"
// and "detached <page>" as the tab view puts the page into the window and takes it out, and,
// before "attached", the screen frames of the views the tests click ("frame <name> l t r b"),
// since those are only known while the page is in the window. Window thread.
#pragma once

#include <string>
#include <vector>

#include "kit/interface/View.h"

class PageView : public BView {
public:
	// `name` is the page's name and its tab's label. The frame is in the tab view's container.
	PageView(BRect frame, const char* name);
	~PageView() override;

	void AllAttached() override;
	void AllDetached() override;

protected:
	// Adds `view` to the frames printed on attaching, under `name` (null: the view's name).
	// `view` is not owned: it must be a descendant of this page.
	void Report(BView* view, const char* name = nullptr);

private:
	struct Reported {
		BView* view;   // not owned: a descendant
		std::string name;
	};
	std::vector<Reported> fReported;
};
