// BMessage::Field storage and the item rules shared by BMessage's Add/Replace calls and the
// unflattening parser, so that whatever a message holds can be flattened and read back.
#include "kit/app/MessageField.h"

#include <cstdint>
#include <cstring>

namespace kit {

ssize_t KnownItemSize(type_code type)
{
	switch (type) {
		case B_BOOL_TYPE:
		case B_CHAR_TYPE:
		case B_INT8_TYPE:
		case B_UINT8_TYPE:
		case B_COLOR_8_BIT_TYPE:
			return 1;
		case B_INT16_TYPE:
		case B_UINT16_TYPE:
			return 2;
		case B_INT32_TYPE:
		case B_UINT32_TYPE:
		case B_FLOAT_TYPE:
		case B_RGB_COLOR_TYPE:
			return 4;
		case B_INT64_TYPE:
		case B_UINT64_TYPE:
		case B_DOUBLE_TYPE:
		case B_OFF_T_TYPE:
		case B_SIZE_T_TYPE:
		case B_SSIZE_T_TYPE:
		case B_TIME_TYPE:
		case B_POINT_TYPE:
		case B_POINTER_TYPE:   // pointers are never flattened; 8 bytes on the 64-bit hosts
			return 8;
		case B_MESSENGER_TYPE:   // team, port, token
			return 12;
		case B_RECT_TYPE:
			return 16;
		case B_STRING_TYPE:
		case B_MESSAGE_TYPE:
			return 0;
		default:
			return -1;
	}
}

static_assert(sizeof(void*) == 8, "FIXME: pointer fields assume 64-bit pointers");

status_t CheckItem(type_code type, const void* data, size_t size)
{
	if (data == nullptr || size == 0)
		return B_BAD_VALUE;
	ssize_t known = KnownItemSize(type);
	if (known > 0 && size != size_t(known))
		return B_BAD_VALUE;
	if (type == B_STRING_TYPE && static_cast<const char*>(data)[size - 1] != '\0')
		return B_BAD_VALUE;
	return B_OK;
}

}  // namespace kit

BMessage::Field::Field(std::string name, type_code type, Kind kind, size_t itemSize)
	: name(std::move(name)), type(type), kind(kind), itemSize(itemSize)
{
}

std::unique_ptr<BMessage::Field> BMessage::Field::Clone() const
{
	auto copy = std::make_unique<Field>(name, type, kind, itemSize);
	copy->data = data;
	copy->ends = ends;
	copy->messages.reserve(messages.size());
	for (const auto& message : messages)
		copy->messages.push_back(std::make_unique<BMessage>(*message));
	return copy;
}

int32 BMessage::Field::Count() const
{
	switch (kind) {
		case Kind::Fixed: return int32(data.size() / itemSize);
		case Kind::Variable: return int32(ends.size());
		case Kind::Message: return int32(messages.size());
	}
	return 0;
}

const char* BMessage::Field::ItemData(int32 index, size_t* size) const
{
	size_t i = size_t(index);
	if (kind == Kind::Fixed) {
		*size = itemSize;
		return data.data() + i * itemSize;
	}
	size_t start = i == 0 ? 0 : ends[i - 1];
	*size = ends[i] - start;
	return data.data() + start;
}

// Whether `item` points into this field's own storage (a FindData result given back to
// AddData or ReplaceData), which the insertion below may move.
static bool Aliases(const std::vector<char>& data, const void* item)
{
	auto address = reinterpret_cast<uintptr_t>(item);
	auto begin = reinterpret_cast<uintptr_t>(data.data());
	return address >= begin && address < begin + data.size();
}

void BMessage::Field::Append(const void* item, size_t size)
{
	flatCache.clear();
	if (Aliases(data, item)) {
		std::vector<char> copy(static_cast<const char*>(item), static_cast<const char*>(item) + size);
		Append(copy.data(), size);
		return;
	}
	const char* bytes = static_cast<const char*>(item);
	data.insert(data.end(), bytes, bytes + size);
	if (kind == Kind::Variable)
		ends.push_back(data.size());
}

void BMessage::Field::Replace(int32 index, const void* item, size_t size)
{
	flatCache.clear();
	if (Aliases(data, item)) {
		std::vector<char> copy(static_cast<const char*>(item), static_cast<const char*>(item) + size);
		Replace(index, copy.data(), size);
		return;
	}
	size_t oldSize = 0;
	size_t start = size_t(ItemData(index, &oldSize) - data.data());
	const char* bytes = static_cast<const char*>(item);
	if (size == oldSize) {
		std::memcpy(data.data() + start, bytes, size);
		return;
	}
	// Only variable-size items change size: move the tail and shift the later offsets.
	data.erase(data.begin() + ptrdiff_t(start), data.begin() + ptrdiff_t(start + oldSize));
	data.insert(data.begin() + ptrdiff_t(start), bytes, bytes + size);
	for (size_t i = size_t(index); i < ends.size(); i++)
		ends[i] = ends[i] - oldSize + size;
}

void BMessage::Field::AppendMessage(std::unique_ptr<BMessage> message)
{
	flatCache.clear();
	messages.push_back(std::move(message));
}

void BMessage::Field::ReplaceMessage(int32 index, std::unique_ptr<BMessage> message)
{
	flatCache.clear();
	messages[size_t(index)] = std::move(message);
}

void BMessage::Field::Remove(int32 index)
{
	flatCache.clear();
	if (kind == Kind::Message) {
		messages.erase(messages.begin() + index);
		return;
	}
	size_t size = 0;
	size_t start = size_t(ItemData(index, &size) - data.data());
	data.erase(data.begin() + ptrdiff_t(start), data.begin() + ptrdiff_t(start + size));
	if (kind == Kind::Variable) {
		ends.erase(ends.begin() + index);
		for (size_t i = size_t(index); i < ends.size(); i++)
			ends[i] -= size;
	}
}
