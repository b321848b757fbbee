// BMessage: a 32-bit `what` code and named, typed fields, each holding one or more items.
// Messages are the kit's one container: looper traffic, settings files, built-in defaults,
// drags and messages between processes. The byte format of Flatten/Unflatten is described
// in docs/message-format.md and must stay stable once files exist.
//
// A message is not thread-safe; it belongs to whoever holds it. Delivery state (the reply
// address, the drop point, whether it was delivered) lives in its header, reached by the
// looper and messenger code through kit::MessagePrivate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/app/MessageAddress.h"
#include "kit/support/Point.h"
#include "kit/support/Rect.h"
#include "kit/support/SupportDefs.h"

class BDataIO;
class BFlattenable;
class BHandler;
class BMessenger;
struct rgb_color;

namespace kit {
class MessagePrivate;
}

// Limits applied to every message that is unflattened: untrusted bytes cannot make the
// kit allocate or recurse without bound.
inline constexpr int32 B_MESSAGE_MAX_DEPTH = 64;            // nested messages
inline constexpr ssize_t B_MESSAGE_MAX_FLAT_SIZE = 64 << 20;  // bytes of one flat message

class BMessage {
public:
	uint32 what = 0;

	BMessage();
	explicit BMessage(uint32 what);
	BMessage(const BMessage& other);
	BMessage& operator=(const BMessage& other);
	virtual ~BMessage();

	// Field information. GetInfo by index walks the fields of `type` (B_ANY_TYPE: all) in
	// insertion order; the name pointer stays valid until the field is removed.
	status_t GetInfo(type_code type, int32 index, const char** nameFound,
		type_code* typeFound, int32* countFound = nullptr) const;
	status_t GetInfo(const char* name, type_code* typeFound, int32* countFound = nullptr) const;
	status_t GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const;
	int32 CountNames(type_code type) const;   // B_ANY_TYPE counts every field
	bool IsEmpty() const;
	void PrintToStream() const;

	// Delivery state.
	bool IsSystem() const;              // `what` is a platform code ('_' first)
	bool IsReply() const;
	bool WasDelivered() const;
	bool IsSourceWaiting() const;       // the sender blocks for a reply not yet sent
	bool IsSourceRemote() const;        // sent from another team
	team_id SourceTeam() const;         // the team that sent it (for a remote one, as the
	                                    // transport saw it; this team for a local one)
	BMessenger ReturnAddress() const;
	const BMessage* Previous() const;   // for a reply: the message it answers, if kept
	bool WasDropped() const;
	BPoint DropPoint(BPoint* offset = nullptr) const;   // screen coordinates

	// Replies go to the sender's reply address; a message can be answered once.
	status_t SendReply(uint32 command, BHandler* replyTo = nullptr);
	status_t SendReply(BMessage* reply, BHandler* replyTo = nullptr,
		bigtime_t timeout = B_INFINITE_TIMEOUT);
	status_t SendReply(BMessage* reply, BMessenger replyTo,
		bigtime_t timeout = B_INFINITE_TIMEOUT);
	status_t SendReply(uint32 command, BMessage* replyToReply);
	status_t SendReply(BMessage* reply, BMessage* replyToReply,
		bigtime_t sendTimeout = B_INFINITE_TIMEOUT, bigtime_t replyTimeout = B_INFINITE_TIMEOUT);

	// Flattening. Pointer fields are never written. Unflatten replaces the whole content
	// (what, fields, drop point) only on success; on any error the message is unchanged.
	ssize_t FlattenedSize() const;
	status_t Flatten(char* buffer, ssize_t size) const;
	status_t Flatten(BDataIO* stream, ssize_t* size = nullptr) const;
	status_t Unflatten(const char* flatBuffer, ssize_t size);
	status_t Unflatten(BDataIO* stream);

	// Adding. A field keeps the type and (for fixed-size data) the item size of its first
	// item; adding another type or size under the same name fails with B_BAD_TYPE.
	status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes,
		bool isFixedSize = true, int32 count = 1);
	status_t AddBool(const char* name, bool value);
	status_t AddInt8(const char* name, int8 value);
	status_t AddUInt8(const char* name, uint8 value);
	status_t AddInt16(const char* name, int16 value);
	status_t AddUInt16(const char* name, uint16 value);
	status_t AddInt32(const char* name, int32 value);
	status_t AddUInt32(const char* name, uint32 value);
	status_t AddInt64(const char* name, int64 value);
	status_t AddUInt64(const char* name, uint64 value);
	status_t AddFloat(const char* name, float value);
	status_t AddDouble(const char* name, double value);
	status_t AddString(const char* name, const char* string);
	status_t AddString(const char* name, const std::string& string);
	status_t AddPoint(const char* name, BPoint point);
	status_t AddRect(const char* name, BRect rect);
	status_t AddColor(const char* name, rgb_color color);
	status_t AddPointer(const char* name, const void* pointer);
	status_t AddMessenger(const char* name, const BMessenger& messenger);
	status_t AddMessage(const char* name, const BMessage* message);
	status_t AddFlat(const char* name, const BFlattenable* object, int32 count = 1);

	// Removing.
	status_t RemoveData(const char* name, int32 index = 0);
	status_t RemoveName(const char* name);
	status_t MakeEmpty();

	// Finding. Each fails with B_NAME_NOT_FOUND when no field has the name, B_BAD_TYPE when
	// it has another type, B_BAD_INDEX when the item is missing; outputs are then untouched.
	// FindData's pointer stays valid until the field changes.
	status_t FindData(const char* name, type_code type, int32 index, const void** data,
		ssize_t* numBytes) const;
	status_t FindData(const char* name, type_code type, const void** data,
		ssize_t* numBytes) const;
	status_t FindBool(const char* name, int32 index, bool* value) const;
	status_t FindBool(const char* name, bool* value) const;
	status_t FindInt8(const char* name, int32 index, int8* value) const;
	status_t FindInt8(const char* name, int8* value) const;
	status_t FindUInt8(const char* name, int32 index, uint8* value) const;
	status_t FindUInt8(const char* name, uint8* value) const;
	status_t FindInt16(const char* name, int32 index, int16* value) const;
	status_t FindInt16(const char* name, int16* value) const;
	status_t FindUInt16(const char* name, int32 index, uint16* value) const;
	status_t FindUInt16(const char* name, uint16* value) const;
	status_t FindInt32(const char* name, int32 index, int32* value) const;
	status_t FindInt32(const char* name, int32* value) const;
	status_t FindUInt32(const char* name, int32 index, uint32* value) const;
	status_t FindUInt32(const char* name, uint32* value) const;
	status_t FindInt64(const char* name, int32 index, int64* value) const;
	status_t FindInt64(const char* name, int64* value) const;
	status_t FindUInt64(const char* name, int32 index, uint64* value) const;
	status_t FindUInt64(const char* name, uint64* value) const;
	status_t FindFloat(const char* name, int32 index, float* value) const;
	status_t FindFloat(const char* name, float* value) const;
	status_t FindDouble(const char* name, int32 index, double* value) const;
	status_t FindDouble(const char* name, double* value) const;
	status_t FindString(const char* name, int32 index, const char** string) const;
	status_t FindString(const char* name, const char** string) const;
	status_t FindString(const char* name, int32 index, std::string* string) const;
	status_t FindString(const char* name, std::string* string) const;
	status_t FindPoint(const char* name, int32 index, BPoint* point) const;
	status_t FindPoint(const char* name, BPoint* point) const;
	status_t FindRect(const char* name, int32 index, BRect* rect) const;
	status_t FindRect(const char* name, BRect* rect) const;
	status_t FindColor(const char* name, int32 index, rgb_color* color) const;
	status_t FindColor(const char* name, rgb_color* color) const;
	status_t FindPointer(const char* name, int32 index, void** pointer) const;
	status_t FindPointer(const char* name, void** pointer) const;
	status_t FindMessenger(const char* name, int32 index, BMessenger* messenger) const;
	status_t FindMessenger(const char* name, BMessenger* messenger) const;
	status_t FindMessage(const char* name, int32 index, BMessage* message) const;
	status_t FindMessage(const char* name, BMessage* message) const;
	status_t FindFlat(const char* name, int32 index, BFlattenable* object) const;
	status_t FindFlat(const char* name, BFlattenable* object) const;

	// Replacing an existing item (same type; for fixed-size fields, same size).
	status_t ReplaceData(const char* name, type_code type, int32 index, const void* data,
		ssize_t numBytes);
	status_t ReplaceData(const char* name, type_code type, const void* data, ssize_t numBytes);
	status_t ReplaceBool(const char* name, bool value);
	status_t ReplaceBool(const char* name, int32 index, bool value);
	status_t ReplaceInt8(const char* name, int8 value);
	status_t ReplaceInt8(const char* name, int32 index, int8 value);
	status_t ReplaceInt16(const char* name, int16 value);
	status_t ReplaceInt16(const char* name, int32 index, int16 value);
	status_t ReplaceInt32(const char* name, int32 value);
	status_t ReplaceInt32(const char* name, int32 index, int32 value);
	status_t ReplaceInt64(const char* name, int64 value);
	status_t ReplaceInt64(const char* name, int32 index, int64 value);
	status_t ReplaceFloat(const char* name, float value);
	status_t ReplaceFloat(const char* name, int32 index, float value);
	status_t ReplaceDouble(const char* name, double value);
	status_t ReplaceDouble(const char* name, int32 index, double value);
	status_t ReplaceString(const char* name, const char* string);
	status_t ReplaceString(const char* name, int32 index, const char* string);
	status_t ReplacePoint(const char* name, BPoint point);
	status_t ReplacePoint(const char* name, int32 index, BPoint point);
	status_t ReplaceRect(const char* name, BRect rect);
	status_t ReplaceRect(const char* name, int32 index, BRect rect);
	status_t ReplaceColor(const char* name, rgb_color color);
	status_t ReplaceColor(const char* name, int32 index, rgb_color color);
	status_t ReplacePointer(const char* name, const void* pointer);
	status_t ReplacePointer(const char* name, int32 index, const void* pointer);
	status_t ReplaceMessenger(const char* name, const BMessenger& messenger);
	status_t ReplaceMessenger(const char* name, int32 index, const BMessenger& messenger);
	status_t ReplaceMessage(const char* name, const BMessage* message);
	status_t ReplaceMessage(const char* name, int32 index, const BMessage* message);
	status_t ReplaceFlat(const char* name, const BFlattenable* object);
	status_t ReplaceFlat(const char* name, int32 index, const BFlattenable* object);

	// Testing for an item of the given type at the index.
	bool HasData(const char* name, type_code type, int32 index = 0) const;
	bool HasBool(const char* name, int32 index = 0) const;
	bool HasInt8(const char* name, int32 index = 0) const;
	bool HasInt16(const char* name, int32 index = 0) const;
	bool HasInt32(const char* name, int32 index = 0) const;
	bool HasInt64(const char* name, int32 index = 0) const;
	bool HasFloat(const char* name, int32 index = 0) const;
	bool HasDouble(const char* name, int32 index = 0) const;
	bool HasString(const char* name, int32 index = 0) const;
	bool HasPoint(const char* name, int32 index = 0) const;
	bool HasRect(const char* name, int32 index = 0) const;
	bool HasColor(const char* name, int32 index = 0) const;
	bool HasPointer(const char* name, int32 index = 0) const;
	bool HasMessenger(const char* name, int32 index = 0) const;
	bool HasMessage(const char* name, int32 index = 0) const;
	bool HasFlat(const char* name, const BFlattenable* object) const;
	bool HasFlat(const char* name, int32 index, const BFlattenable* object) const;

	// Lenient reads: the value at index 0, or `defaultValue` when it is missing.
	bool GetBool(const char* name, bool defaultValue) const;
	int8 GetInt8(const char* name, int8 defaultValue) const;
	int16 GetInt16(const char* name, int16 defaultValue) const;
	int32 GetInt32(const char* name, int32 defaultValue) const;
	int64 GetInt64(const char* name, int64 defaultValue) const;
	float GetFloat(const char* name, float defaultValue) const;
	const char* GetString(const char* name, const char* defaultValue) const;

	struct Field;

private:
	friend class kit::MessagePrivate;

	Field* FindField(const char* name, type_code type, status_t* status) const;
	void CopyFrom(const BMessage& other);

	std::vector<std::unique_ptr<Field>> fFields;
	kit::MessageHeader fHeader;
};
