// BMessage::Field: how a message stores one named field in memory, and the item rules that
// adding and unflattening share (which type codes have a fixed item size, what a valid string
// item is). Only the kit's message code (Message*.cpp) includes this header.
//
// A field has one type and one or more items, in one of three layouts:
// - Fixed: every item has `itemSize` bytes, stored back to back in `data`;
// - Variable: items of any size (at least one byte) back to back in `data`, `ends[i]` being
//   the offset just past item i;
// - Message: nested messages, each owned by the field (B_MESSAGE_TYPE only).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/app/Message.h"

namespace kit {

// The item size the kit requires for `type`: a positive size for the fixed-size types it
// knows (int32: 4, rect: 16, ...), 0 for the variable-size types it knows (strings, nested
// messages) and -1 for every other type, whose fields choose for themselves.
ssize_t KnownItemSize(type_code type);

// Checks the content of one item of `type`: at least one byte, the known size for known
// fixed-size types, a terminating NUL for strings. B_OK or B_BAD_VALUE. Nested messages are
// checked by the parser, not here.
status_t CheckItem(type_code type, const void* data, size_t size);

}  // namespace kit

struct BMessage::Field {
	enum class Kind : uint8 { Fixed, Variable, Message };

	std::string name;
	type_code type = 0;
	Kind kind = Kind::Fixed;
	size_t itemSize = 0;                              // Fixed only
	std::vector<char> data;                           // Fixed and Variable
	std::vector<size_t> ends;                         // Variable only
	std::vector<std::unique_ptr<BMessage>> messages;  // Message only
	// Flattened copies of nested messages made by FindData, one slot per item (empty until
	// asked for); dropped whenever the field changes.
	mutable std::vector<std::vector<char>> flatCache;

	Field(std::string name, type_code type, Kind kind, size_t itemSize = 0);
	std::unique_ptr<Field> Clone() const;

	int32 Count() const;
	bool HasIndex(int32 index) const { return index >= 0 && index < Count(); }

	// Bytes of item `index` (Fixed and Variable; the index must be valid).
	const char* ItemData(int32 index, size_t* size) const;
	// Appends or overwrites one item of a Fixed or Variable field; the caller has checked
	// the size against the layout.
	void Append(const void* item, size_t size);
	void Replace(int32 index, const void* item, size_t size);
	// Appends or overwrites one nested message of a Message field.
	void AppendMessage(std::unique_ptr<BMessage> message);
	void ReplaceMessage(int32 index, std::unique_ptr<BMessage> message);
	// Removes item `index` of any layout.
	void Remove(int32 index);

	// The field list of a message, for the kit's message code outside Message.cpp (a nested
	// class has the access of a member).
	static std::vector<std::unique_ptr<Field>>& FieldsOf(BMessage& message)
	{
		return message.fFields;
	}
	static const std::vector<std::unique_ptr<Field>>& FieldsOf(const BMessage& message)
	{
		return message.fFields;
	}
};
