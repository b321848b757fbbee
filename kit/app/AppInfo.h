// app_info: what identifies a running application: its signature, team, main thread,
// looper port and executable. Filled by BApplication::GetAppInfo (and, later, the roster).
#pragma once

#include "kit/app/AppDefs.h"
#include "kit/storage/Entry.h"
#include "kit/support/SupportDefs.h"

// Launch flags of an application (app_info::flags).
enum : uint32 {
	B_SINGLE_LAUNCH = 0x0,
	B_MULTIPLE_LAUNCH = 0x1,
	B_EXCLUSIVE_LAUNCH = 0x2,
};

struct app_info {
	thread_id thread = -1;
	team_id team = -1;
	port_id port = -1;
	uint32 flags = B_SINGLE_LAUNCH;
	entry_ref ref;                            // the executable
	char signature[B_MIME_TYPE_LENGTH] = {};
};
