// ListsPage: an outline list of a few levels in a scroll view (rows collapsed and expanded)
// and a text view. The list sends its selection and invocation messages to the window.
// Window thread.
#pragma once

#include "tools/kit-gallery/PageView.h"

class BOutlineListView;

class ListsPage : public PageView {
public:
	explicit ListsPage(BRect frame);

private:
	void FillOutline(BOutlineListView* list);
};
