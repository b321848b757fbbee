// The message codes of the whole program: one run of 79 consecutive codes starting at
// 0x3F62129A. Detached charts in other processes speak the same codes, so the values are part
// of the interface and must never move. Positions without a name are assigned to no message:
// nothing sends them and every handler passes them to its base class.
#pragma once

#include <cstdint>

enum : uint32_t {
	MSG_FIRST_CODE = 0x3F62129A,

	// Application, sampler and charts; these may cross process boundaries.
	MSG_SAMPLE = MSG_FIRST_CODE,
	MSG_SET_SAMPLING_DELAY,
	MSG_SET_NODES_TO_KEEP,
	MSG_START_MINIMIZED,
	MSG_ADD_MESSENGER,
	MSG_REMOVE_MESSENGER,
	MSG_SYSINFO_GONE,
	MSG_OPEN_GLOBAL_PREFS,
	MSG_NO_SUBSCRIBERS = MSG_OPEN_GLOBAL_PREFS + 2,   // one unassigned code before it

	// Drag and drop.
	MSG_DRAG_SOURCE,
	MSG_DRAG_PREFS,

	MSG_STORE_ARCHIVE,

	// Chart commands.
	MSG_PAUSE,
	MSG_DELETE_CHART,
	MSG_ADD_CHART,
	MSG_OPEN_CHART_PREFS,
	MSG_DISTRIBUTE_VALUE_POS = MSG_OPEN_CHART_PREFS + 4,   // three unassigned
	MSG_DISTRIBUTE_TITLE_POS,
	MSG_SYNC_SCROLL = MSG_DISTRIBUTE_TITLE_POS + 3,        // two unassigned
	MSG_RECONNECT,
	MSG_SYNC_OTHERS,
	MSG_SET_VALUE_POS,
	MSG_SET_TITLE_POS,
	MSG_SET_SCROLL_POS = MSG_SET_TITLE_POS + 2,            // one unassigned

	// Settings window and pages.
	MSG_REVERT_PAGE,
	MSG_REVERT_ALL_PAGES,
	MSG_CANCEL_PREFS = MSG_REVERT_ALL_PAGES + 2,           // one unassigned
	MSG_COLOR_CHANGED,
	MSG_AA_TARGET_CHART,
	MSG_AA_TARGET_BACKGROUND,
	MSG_AA_TARGET_AVERAGE,
	MSG_COLOR_TARGET_CHART,
	MSG_COLOR_TARGET_BACKGROUND,
	MSG_COLOR_TARGET_VALUE,
	MSG_COLOR_TARGET_TITLE,
	MSG_COLOR_TARGET_BORDER,
	MSG_COLOR_TARGET_NONE,
	MSG_SET_CHART_TYPE = MSG_COLOR_TARGET_NONE + 3,        // two unassigned
	MSG_SET_GAUGE,
	MSG_PAGE_SIZE_CHANGED = MSG_SET_GAUGE + 13,            // twelve unassigned
	MSG_AA_VALUE_CHANGED,
	MSG_REFRESH_SKIP_CHANGED,
	MSG_VALUE_SKIP_CHANGED,
	MSG_PICK_DESKTOP,
	MSG_TEST_ON_DESKTOP,
	MSG_TOGGLE_SHOW_VALUE,
	MSG_TOGGLE_SHOW_TITLE,
	MSG_TOGGLE_BORDER,
	MSG_TOGGLE_DESKTOP_BG,
	MSG_TOGGLE_TRANSPARENT = MSG_TOGGLE_DESKTOP_BG + 4,    // three unassigned
	MSG_TITLE_EDITED,
	MSG_SAMPLES_CHANGED,
	MSG_DELAY_CHANGED,
	MSG_REMOVE_SOURCE,

	MSG_LAST_CODE = MSG_REMOVE_SOURCE,
	MSG_CODE_COUNT = MSG_LAST_CODE - MSG_FIRST_CODE + 1,
};

static_assert(MSG_CODE_COUNT == 79 && MSG_REMOVE_SOURCE == 0x3F6212E8,
	"the message codes are an interface between processes and must not move");
