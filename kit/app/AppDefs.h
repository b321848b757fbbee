// The platform's message codes that the kit itself sends or interprets, and the looper
// defaults. Codes starting with '_' are system messages (BMessage::IsSystem()).
#pragma once

#include "kit/support/SupportDefs.h"

enum : uint32 {
	B_QUIT_REQUESTED = '_QRQ',       // ask a looper (or the application) to quit
	B_ABOUT_REQUESTED = '_ABR',      // the application's AboutRequested()
	B_READY_TO_RUN = '_RTR',         // first message of the application's loop
	B_PULSE = '_PUL',                // the application's periodic Pulse()
	B_ARGV_RECEIVED = '_ARG',        // command-line arguments: "argc" int32, "argv" strings
	B_REFS_RECEIVED = '_RRC',        // files to open: "refs"
	B_SILENT_RELAUNCH = 'AREL',      // a single-launch application was started again, bare
	B_APP_ACTIVATED = '_ACT',        // the application comes to the front: "active" bool
	B_MESSAGE_NOT_UNDERSTOOD = '_MNU',   // reply: no handler in the chain took the message
	B_NO_REPLY = '_NRP',             // reply: the target ended or dropped it without answering
	B_REPLY = 'RPLY',                // generic answer (B_QUIT_REQUESTED's reply carries "result")
	B_CANCEL = '_CNC',
	B_CUT = 'CCUT',                  // the Edit menu's commands, for the focused text
	B_COPY = 'COPY',
	B_PASTE = 'PSTE',                // also a dropped colour ("RGBColor")
	B_SELECT_ALL = 'SALL',
	B_SIMPLE_DATA = 'DATA',
	B_ARCHIVED_OBJECT = 'ARCV',      // a dragged archive (BDragger's drag of its target)
};

// Queue length of a looper unless its constructor says otherwise.
inline constexpr int32 B_LOOPER_PORT_DEFAULT_CAPACITY = 200;

// Longest application signature (a MIME type), with its terminating null.
inline constexpr size_t B_MIME_TYPE_LENGTH = 256;
