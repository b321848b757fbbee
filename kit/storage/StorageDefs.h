// Limits and open modes shared by the storage classes. The open-mode values are the kit's
// own and are translated to open(2) flags by BFile; they are never stored in files.
#pragma once

#include <climits>

#include "kit/support/SupportDefs.h"

inline constexpr int B_FILE_NAME_LENGTH = NAME_MAX + 1;   // a leaf name with its NUL
inline constexpr int B_PATH_NAME_LENGTH = PATH_MAX;       // a whole path with its NUL

// Open modes: one access mode, OR'ed with any of the flags after it.
enum : uint32 {
	B_READ_ONLY = 0x0000,
	B_WRITE_ONLY = 0x0001,
	B_READ_WRITE = 0x0002,
	B_ACCESS_MODE_MASK = 0x0003,

	B_FAIL_IF_EXISTS = 0x0100,   // create the file, failing if the entry exists (implies create)
	B_CREATE_FILE = 0x0200,      // create the file when it is missing
	B_ERASE_FILE = 0x0400,       // truncate to zero bytes on open
	B_OPEN_AT_END = 0x0800,      // every Write appends
};

// Node kinds, for BDirectory::Contains.
enum node_flavor : uint32 {
	B_FILE_NODE = 0x01,
	B_SYMLINK_NODE = 0x02,
	B_DIRECTORY_NODE = 0x04,
	B_ANY_NODE = 0x07,
};
