// The resource table: the byte format in which resources travel inside an executable (see
// docs/resource-format.md). Tables are written at build time by cmake/KezResources.cmake and
// parsed here; the bytes are checked in full before any entry is used, because a damaged
// executable must give errors, not a crash. Pure functions, callable from any thread.
#pragma once

#include <string_view>
#include <vector>

#include "kit/support/SupportDefs.h"

namespace kit {

inline constexpr uint32 kResourceTableMagic = 0x5345524B;   // "KRES" as little-endian bytes
inline constexpr uint32 kResourceTableVersion = 1;
inline constexpr size_t kResourceHeaderSize = 16;
inline constexpr size_t kResourceEntrySize = 24;
inline constexpr size_t kResourceTableAlignment = 8;

// One resource, pointing into the parsed bytes; `name` is NUL-terminated there.
struct ResourceItem {
	type_code type;
	int32 id;
	std::string_view name;
	const void* data;
	size_t size;
};

// Parses one or more tables laid back to back (each padded to kResourceTableAlignment), as
// the linker gathers them from several objects. All or nothing: on B_BAD_DATA `items` is
// left empty. Empty input is B_OK with no items.
[[nodiscard]] status_t ParseResourceTables(const void* data, size_t size,
	std::vector<ResourceItem>* items);

}   // namespace kit
