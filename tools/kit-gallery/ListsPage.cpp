// ListsPage: the list on the left, the text on the right, each in its own frame.
#include "tools/kit-gallery/ListsPage.h"

#include <cmath>

#include "kit/app/Message.h"
#include "kit/interface/OutlineListView.h"
#include "kit/interface/ScrollBar.h"
#include "kit/interface/ScrollView.h"
#include "kit/interface/StringItem.h"
#include "kit/interface/TextView.h"
#include "tools/kit-gallery/GalleryMessages.h"

namespace {

const char kAboutText[] =
	"Kez shows what the machine is doing: processors, memory, processes, threads and files, "
	"each in a chart of its own.\n\n"
	"Drag a chart out of the window to keep it on the desktop.\tTabs line up.";

}  // namespace

ListsPage::ListsPage(BRect frame)
	:
	PageView(frame, "Lists")
{
	float middle = std::floor(Bounds().Width() / 2);
	BRect listFrame(12, 12, middle - 8 - B_V_SCROLL_BAR_WIDTH, Bounds().bottom - 12);
	// The list belongs to the scroll view, which belongs to the page.
	auto* list = new BOutlineListView(listFrame, "outline");
	list->SetSelectionMessage(new BMessage(kMsgListSelection));
	list->SetInvocationMessage(new BMessage(kMsgListInvoked));
	FillOutline(list);
	auto* scroll = new BScrollView("outline-scroll", list, B_FOLLOW_LEFT | B_FOLLOW_TOP, 0,
		false, true);
	AddChild(scroll);
	Report(list);

	BRect textFrame(middle + 6, 12, Bounds().right - 12, Bounds().bottom - 12);
	BRect textRect = textFrame.OffsetToCopy(0, 0).InsetByCopy(4, 4);
	// Owned by its scroll view (a frame without bars), which the page owns.
	auto* text = new BTextView(textFrame, "text", textRect, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW);
	text->SetText(kAboutText);
	text->MakeEditable(false);
	AddChild(new BScrollView("text-frame", text));
}

void ListsPage::FillOutline(BOutlineListView* list)
{
	struct Row {
		const char* text;
		uint32 level;
		bool expanded;
	};
	static const Row kRows[] = {
		{"Processors", 0, true},
		{"CPU 0", 1, true},
		{"CPU 1", 1, true},
		{"Memory", 0, true},
		{"Used", 1, true},
		{"Cached", 1, true},
		{"Page cache", 2, true},
		{"Slab", 2, true},
		{"Swap", 1, true},
		{"Network", 0, false},
		{"eth0", 1, true},
		{"lo", 1, true},
		{"Disks", 0, true},
		{"sda", 1, true},
		{"sda1", 2, true},
		{"sda2", 2, true},
		{"nvme0n1", 1, true},
		{"Threads", 0, true},
		{"Semaphores", 0, true},
		{"Ports", 0, true},
		{"Teams", 0, true},
	};
	for (const Row& row : kRows)
		list->AddItem(new BStringItem(row.text, row.level, row.expanded));   // owned by the list
}
