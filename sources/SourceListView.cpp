// SourceListView: the rows, and the drag of one source or a group.
#include "sources/SourceListView.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/KezMessages.h"
#include "kit/app/Message.h"
#include "kit/kernel/OS.h"
#include "sources/SourceListItem.h"

namespace {

struct Row {
	vptarget_t target;
	int32 flags;
};

// The whole-machine rows, in the order they are shown.
constexpr Row kTopRows[] = {
	{VPT_ALL_CPUS_LOAD, 0}, {VPT_ALL_CPUS_LOAD, VPF_EXP_AVERAGE}, {VPT_ALL_CPUS_LOAD, VPF_AVERAGE},
	{VPT_ALL_CPUS_LOAD, VPF_AVERAGE | VPF_EXP_AVERAGE},
	{VPT_ALL_CPUS_IDLE, 0}, {VPT_ALL_CPUS_IDLE, VPF_EXP_AVERAGE}, {VPT_ALL_CPUS_IDLE, VPF_AVERAGE},
	{VPT_ALL_CPUS_IDLE, VPF_AVERAGE | VPF_EXP_AVERAGE},
	{VPT_FREE_MEMORY, 0}, {VPT_FREE_MEMORY, VPF_EXP_AVERAGE},
	{VPT_USED_MEMORY, 0}, {VPT_USED_MEMORY, VPF_EXP_AVERAGE},
	{VPT_AVAILABLE_TEAMS, 0}, {VPT_ALLOCATED_TEAMS, 0},
	{VPT_AVAILABLE_THREADS, 0}, {VPT_ALLOCATED_THREADS, 0},
	{VPT_AVAILABLE_SEMS, 0}, {VPT_ALLOCATED_SEMS, 0},
	{VPT_AVAILABLE_PORTS, 0}, {VPT_ALLOCATED_PORTS, 0},
};

// A group of per-processor rows: processor c's target is 2c + offset, with the unsmoothed
// flags given; each processor shows its smoothed row first.
struct Group {
	const char* text;
	vptarget_t offset;
	int32 flags;
	int32 maxRows;
};

constexpr Group kGroups[] = {
	{"CPUs", VPT_CPU_LOAD, 0, SourceListView::kMaxBusyRows},
	{"CPU averages", VPT_CPU_LOAD, VPF_AVERAGE, SourceListView::kMaxBusyRows},
	{"CPU idles", VPT_CPU_IDLE, 0, SourceListView::kMaxIdleRows},
	{"CPU average idles", VPT_CPU_IDLE, VPF_AVERAGE, SourceListView::kMaxIdleRows},
};

int32 MachineCpuCount()
{
	system_info info;
	if (get_system_info(&info) != B_OK)
		return 1;
	return int32(info.cpu_count);
}

void AddSource(BMessage* message, const SourceListItem* row)
{
	BMessage archive;
	ValueProvider(row->Target(), row->Flags()).Archive(&archive);
	message->AddMessage("ValueProvider", &archive);
}

}  // namespace

SourceListView::SourceListView() : SourceListView(MachineCpuCount()) {}

SourceListView::SourceListView(int32 cpuCount)
	:
	BOutlineListView(BRect(0, 0, 100, 100), "", B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL)
{
	BuildRows(cpuCount);
}

SourceListView::~SourceListView() = default;

void SourceListView::BuildRows(int32 cpuCount)
{
	// Every row in the order shown, added at once: a big machine has thousands of them.
	std::vector<BListItem*> rows;
	for (const Row& row : kTopRows)
		rows.push_back(new SourceListItem(row.target, row.flags));   // the list owns its rows
	for (const Group& group : kGroups) {
		auto* groupRow = new SourceListItem(VPT_NONE, 0);
		groupRow->SetText(group.text);
		rows.push_back(groupRow);
		const int32 processors = std::clamp(cpuCount, 0, group.maxRows);
		for (int32 c = 0; c < processors; c++) {
			const vptarget_t target = 2 * c + group.offset;
			rows.push_back(new SourceListItem(target, group.flags | VPF_EXP_AVERAGE, 1));
			rows.push_back(new SourceListItem(target, group.flags, 1));
		}
	}
	AddList(rows);
}

bool SourceListView::MakeDragMessage(int32 index, BMessage* message) const
{
	auto* row = dynamic_cast<SourceListItem*>(ItemAt(index));
	if (row == nullptr)
		return false;
	message->what = MSG_DRAG_SOURCE;
	if (row->Target() != VPT_NONE) {
		AddSource(message, row);
		return true;
	}
	// A group, collapsed or not, drags every row directly under it: thousands on a big
	// machine, so in one pass.
	EachItemUnder(row, true, [](BListItem* item, void* data) -> BListItem* {
		auto* under = dynamic_cast<SourceListItem*>(item);
		if (under == nullptr)
			return item;   // not a source row: the group ends here
		AddSource(static_cast<BMessage*>(data), under);
		return nullptr;
	}, message);
	return true;
}

bool SourceListView::InitiateDrag(BPoint, int32 index, bool)
{
	BMessage drag;
	if (!MakeDragMessage(index, &drag))
		return false;
	BPoint pointer;
	uint32 buttons = 0;
	GetMouse(&pointer, &buttons, false);
	BRect rect = ItemFrame(index);
	rect.right = pointer.x;
	DragMessage(&drag, rect, nullptr);
	return true;
}
