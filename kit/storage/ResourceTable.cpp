// Resource table parser (see ResourceTable.h). Every offset and length is checked against
// the table's own size, and the table size against the bytes given, in 64-bit arithmetic so
// that no sum can wrap.
#include "kit/storage/ResourceTable.h"

#include <cstring>

namespace kit {

namespace {

uint32 ReadU32(const uint8* bytes)
{
	return uint32(bytes[0]) | uint32(bytes[1]) << 8 | uint32(bytes[2]) << 16
		| uint32(bytes[3]) << 24;
}

bool InRange(uint64 offset, uint64 length, uint64 limit)
{
	return offset <= limit && length <= limit - offset;
}

status_t ParseEntry(const uint8* table, uint32 tableSize, const uint8* entry,
	ResourceItem* item)
{
	uint32 nameOffset = ReadU32(entry + 8);
	uint32 nameLength = ReadU32(entry + 12);
	uint32 dataOffset = ReadU32(entry + 16);
	uint32 dataSize = ReadU32(entry + 20);
	// The name and its NUL must lie in the table, with no NUL inside the name.
	if (!InRange(nameOffset, uint64(nameLength) + 1, tableSize)
		|| table[uint64(nameOffset) + nameLength] != '\0'
		|| memchr(table + nameOffset, '\0', nameLength) != nullptr)
		return B_BAD_DATA;
	if (!InRange(dataOffset, dataSize, tableSize))
		return B_BAD_DATA;
	item->type = ReadU32(entry);
	item->id = int32(ReadU32(entry + 4));
	item->name = std::string_view(reinterpret_cast<const char*>(table + nameOffset), nameLength);
	item->data = table + dataOffset;
	item->size = dataSize;
	return B_OK;
}

// Parses the table at the start of `bytes`; `*tableSize` receives its length.
status_t ParseTable(const uint8* bytes, size_t available, std::vector<ResourceItem>* items,
	uint32* tableSize)
{
	if (available < kResourceHeaderSize)
		return B_BAD_DATA;
	uint32 magic = ReadU32(bytes);
	uint32 version = ReadU32(bytes + 4);
	uint32 count = ReadU32(bytes + 8);
	*tableSize = ReadU32(bytes + 12);
	if (magic != kResourceTableMagic || version != kResourceTableVersion
		|| *tableSize < kResourceHeaderSize || *tableSize > available)
		return B_BAD_DATA;
	if (count > (*tableSize - kResourceHeaderSize) / kResourceEntrySize)
		return B_BAD_DATA;
	for (uint32 i = 0; i < count; i++) {
		ResourceItem item;
		const uint8* entry = bytes + kResourceHeaderSize + size_t(i) * kResourceEntrySize;
		if (ParseEntry(bytes, *tableSize, entry, &item) != B_OK)
			return B_BAD_DATA;
		items->push_back(item);
	}
	return B_OK;
}

}   // namespace

status_t ParseResourceTables(const void* data, size_t size, std::vector<ResourceItem>* items)
{
	items->clear();
	if (size > 0 && data == nullptr)
		return B_BAD_VALUE;
	const uint8* bytes = static_cast<const uint8*>(data);
	size_t offset = 0;
	while (offset < size) {
		uint32 tableSize = 0;
		if (ParseTable(bytes + offset, size - offset, items, &tableSize) != B_OK) {
			items->clear();
			return B_BAD_DATA;
		}
		// The next table starts at the next aligned offset; the padding is part of neither.
		size_t step = (size_t(tableSize) + kResourceTableAlignment - 1)
			& ~(kResourceTableAlignment - 1);
		offset += step;
	}
	return B_OK;
}

}   // namespace kit
