// BMessage's typed accessors: each Add/Find/Replace/Has/Get of a concrete type is the generic
// data call of Message.cpp with the type code and item size of that type. Values are stored
// in the host's (little-endian) layout, which is also the flattened one; a bool is one byte,
// 0 or 1 (any other byte read back from a file counts as true); a messenger is its team, port
// and token; a colour its four bytes red, green, blue, alpha.
#include <cstring>
#include <type_traits>
#include <vector>

#include "kit/app/Message.h"
#include "kit/app/Messenger.h"
#include "kit/support/Flattenable.h"
#include "kit/support/GraphicsDefs.h"

static_assert(sizeof(BPoint) == 8 && std::is_trivially_copyable_v<BPoint>);
static_assert(sizeof(BRect) == 16 && std::is_trivially_copyable_v<BRect>);
static_assert(sizeof(rgb_color) == 4 && std::is_trivially_copyable_v<rgb_color>);

namespace {

template <typename T>
status_t AddValue(BMessage* message, const char* name, type_code type, const T& value)
{
	return message->AddData(name, type, &value, sizeof(T), true);
}

template <typename T>
status_t FindValue(const BMessage& message, const char* name, type_code type, int32 index,
	T* value)
{
	if (value == nullptr)
		return B_BAD_VALUE;
	const void* data = nullptr;
	ssize_t size = 0;
	status_t status = message.FindData(name, type, index, &data, &size);
	if (status != B_OK)
		return status;
	if (size != ssize_t(sizeof(T)))
		return B_BAD_TYPE;
	std::memcpy(value, data, sizeof(T));
	return B_OK;
}

template <typename T>
status_t ReplaceValue(BMessage* message, const char* name, type_code type, int32 index,
	const T& value)
{
	return message->ReplaceData(name, type, index, &value, sizeof(T));
}

template <typename T>
T GetValue(const BMessage& message, const char* name, type_code type, T defaultValue)
{
	T value;
	return FindValue(message, name, type, 0, &value) == B_OK ? value : defaultValue;
}

struct FlatAddress {
	int32 team;
	int32 port;
	int32 token;
};
static_assert(sizeof(FlatAddress) == 12);

FlatAddress ToFlat(const BMessenger& messenger)
{
	const kit::Address& address = kit::MessengerPrivate::GetAddress(messenger);
	return FlatAddress{address.team, address.port, address.token};
}

status_t FlattenObject(const BFlattenable* object, std::vector<char>* bytes)
{
	if (object == nullptr)
		return B_BAD_VALUE;
	ssize_t size = object->FlattenedSize();
	if (size < 0)
		return status_t(size);
	if (size == 0)
		return B_BAD_VALUE;
	bytes->resize(size_t(size));
	return object->Flatten(bytes->data(), size);
}

}  // namespace

// #pragma mark - Adding

status_t BMessage::AddBool(const char* name, bool value)
{
	return AddValue(this, name, B_BOOL_TYPE, uint8(value ? 1 : 0));
}

status_t BMessage::AddInt8(const char* name, int8 value)
{
	return AddValue(this, name, B_INT8_TYPE, value);
}

status_t BMessage::AddUInt8(const char* name, uint8 value)
{
	return AddValue(this, name, B_UINT8_TYPE, value);
}

status_t BMessage::AddInt16(const char* name, int16 value)
{
	return AddValue(this, name, B_INT16_TYPE, value);
}

status_t BMessage::AddUInt16(const char* name, uint16 value)
{
	return AddValue(this, name, B_UINT16_TYPE, value);
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
	return AddValue(this, name, B_INT32_TYPE, value);
}

status_t BMessage::AddUInt32(const char* name, uint32 value)
{
	return AddValue(this, name, B_UINT32_TYPE, value);
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
	return AddValue(this, name, B_INT64_TYPE, value);
}

status_t BMessage::AddUInt64(const char* name, uint64 value)
{
	return AddValue(this, name, B_UINT64_TYPE, value);
}

status_t BMessage::AddFloat(const char* name, float value)
{
	return AddValue(this, name, B_FLOAT_TYPE, value);
}

status_t BMessage::AddDouble(const char* name, double value)
{
	return AddValue(this, name, B_DOUBLE_TYPE, value);
}

status_t BMessage::AddString(const char* name, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	return AddData(name, B_STRING_TYPE, string, ssize_t(std::strlen(string) + 1), false);
}

status_t BMessage::AddString(const char* name, const std::string& string)
{
	return AddData(name, B_STRING_TYPE, string.c_str(), ssize_t(string.size() + 1), false);
}

status_t BMessage::AddPoint(const char* name, BPoint point)
{
	return AddValue(this, name, B_POINT_TYPE, point);
}

status_t BMessage::AddRect(const char* name, BRect rect)
{
	return AddValue(this, name, B_RECT_TYPE, rect);
}

status_t BMessage::AddColor(const char* name, rgb_color color)
{
	return AddValue(this, name, B_RGB_COLOR_TYPE, color);
}

status_t BMessage::AddPointer(const char* name, const void* pointer)
{
	return AddValue(this, name, B_POINTER_TYPE, pointer);
}

status_t BMessage::AddMessenger(const char* name, const BMessenger& messenger)
{
	return AddValue(this, name, B_MESSENGER_TYPE, ToFlat(messenger));
}

status_t BMessage::AddFlat(const char* name, const BFlattenable* object, int32 count)
{
	std::vector<char> bytes;
	status_t status = FlattenObject(object, &bytes);
	if (status != B_OK)
		return status;
	return AddData(name, object->TypeCode(), bytes.data(), ssize_t(bytes.size()),
		object->IsFixedSize(), count);
}

// #pragma mark - Finding

status_t BMessage::FindBool(const char* name, int32 index, bool* value) const
{
	if (value == nullptr)
		return B_BAD_VALUE;
	uint8 byte = 0;
	status_t status = FindValue(*this, name, B_BOOL_TYPE, index, &byte);
	if (status == B_OK)
		*value = byte != 0;
	return status;
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
	return FindBool(name, 0, value);
}

status_t BMessage::FindInt8(const char* name, int32 index, int8* value) const
{
	return FindValue(*this, name, B_INT8_TYPE, index, value);
}

status_t BMessage::FindInt8(const char* name, int8* value) const
{
	return FindInt8(name, 0, value);
}

status_t BMessage::FindUInt8(const char* name, int32 index, uint8* value) const
{
	return FindValue(*this, name, B_UINT8_TYPE, index, value);
}

status_t BMessage::FindUInt8(const char* name, uint8* value) const
{
	return FindUInt8(name, 0, value);
}

status_t BMessage::FindInt16(const char* name, int32 index, int16* value) const
{
	return FindValue(*this, name, B_INT16_TYPE, index, value);
}

status_t BMessage::FindInt16(const char* name, int16* value) const
{
	return FindInt16(name, 0, value);
}

status_t BMessage::FindUInt16(const char* name, int32 index, uint16* value) const
{
	return FindValue(*this, name, B_UINT16_TYPE, index, value);
}

status_t BMessage::FindUInt16(const char* name, uint16* value) const
{
	return FindUInt16(name, 0, value);
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
	return FindValue(*this, name, B_INT32_TYPE, index, value);
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
	return FindInt32(name, 0, value);
}

status_t BMessage::FindUInt32(const char* name, int32 index, uint32* value) const
{
	return FindValue(*this, name, B_UINT32_TYPE, index, value);
}

status_t BMessage::FindUInt32(const char* name, uint32* value) const
{
	return FindUInt32(name, 0, value);
}

status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
	return FindValue(*this, name, B_INT64_TYPE, index, value);
}

status_t BMessage::FindInt64(const char* name, int64* value) const
{
	return FindInt64(name, 0, value);
}

status_t BMessage::FindUInt64(const char* name, int32 index, uint64* value) const
{
	return FindValue(*this, name, B_UINT64_TYPE, index, value);
}

status_t BMessage::FindUInt64(const char* name, uint64* value) const
{
	return FindUInt64(name, 0, value);
}

status_t BMessage::FindFloat(const char* name, int32 index, float* value) const
{
	return FindValue(*this, name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
	return FindFloat(name, 0, value);
}

status_t BMessage::FindDouble(const char* name, int32 index, double* value) const
{
	return FindValue(*this, name, B_DOUBLE_TYPE, index, value);
}

status_t BMessage::FindDouble(const char* name, double* value) const
{
	return FindDouble(name, 0, value);
}

status_t BMessage::FindString(const char* name, int32 index, const char** string) const
{
	if (string == nullptr)
		return B_BAD_VALUE;
	const void* data = nullptr;
	status_t status = FindData(name, B_STRING_TYPE, index, &data, nullptr);
	if (status == B_OK)
		*string = static_cast<const char*>(data);
	return status;
}

status_t BMessage::FindString(const char* name, const char** string) const
{
	return FindString(name, 0, string);
}

status_t BMessage::FindString(const char* name, int32 index, std::string* string) const
{
	if (string == nullptr)
		return B_BAD_VALUE;
	const void* data = nullptr;
	ssize_t size = 0;
	status_t status = FindData(name, B_STRING_TYPE, index, &data, &size);
	if (status == B_OK)
		string->assign(static_cast<const char*>(data), size_t(size) - 1);   // without the NUL
	return status;
}

status_t BMessage::FindString(const char* name, std::string* string) const
{
	return FindString(name, 0, string);
}

status_t BMessage::FindPoint(const char* name, int32 index, BPoint* point) const
{
	return FindValue(*this, name, B_POINT_TYPE, index, point);
}

status_t BMessage::FindPoint(const char* name, BPoint* point) const
{
	return FindPoint(name, 0, point);
}

status_t BMessage::FindRect(const char* name, int32 index, BRect* rect) const
{
	return FindValue(*this, name, B_RECT_TYPE, index, rect);
}

status_t BMessage::FindRect(const char* name, BRect* rect) const
{
	return FindRect(name, 0, rect);
}

status_t BMessage::FindColor(const char* name, int32 index, rgb_color* color) const
{
	return FindValue(*this, name, B_RGB_COLOR_TYPE, index, color);
}

status_t BMessage::FindColor(const char* name, rgb_color* color) const
{
	return FindColor(name, 0, color);
}

status_t BMessage::FindPointer(const char* name, int32 index, void** pointer) const
{
	return FindValue(*this, name, B_POINTER_TYPE, index, pointer);
}

status_t BMessage::FindPointer(const char* name, void** pointer) const
{
	return FindPointer(name, 0, pointer);
}

status_t BMessage::FindMessenger(const char* name, int32 index, BMessenger* messenger) const
{
	if (messenger == nullptr)
		return B_BAD_VALUE;
	FlatAddress flat;
	status_t status = FindValue(*this, name, B_MESSENGER_TYPE, index, &flat);
	if (status == B_OK)
		*messenger = kit::MessengerPrivate::FromAddress({flat.team, flat.port, flat.token});
	return status;
}

status_t BMessage::FindMessenger(const char* name, BMessenger* messenger) const
{
	return FindMessenger(name, 0, messenger);
}

status_t BMessage::FindFlat(const char* name, int32 index, BFlattenable* object) const
{
	if (object == nullptr)
		return B_BAD_VALUE;
	type_code type = 0;
	status_t status = GetInfo(name, &type, static_cast<int32*>(nullptr));
	if (status != B_OK)
		return status;
	if (!object->AllowsTypeCode(type))
		return B_BAD_TYPE;
	const void* data = nullptr;
	ssize_t size = 0;
	if ((status = FindData(name, type, index, &data, &size)) != B_OK)
		return status;
	return object->Unflatten(type, data, size);
}

status_t BMessage::FindFlat(const char* name, BFlattenable* object) const
{
	return FindFlat(name, 0, object);
}

// #pragma mark - Replacing

status_t BMessage::ReplaceBool(const char* name, bool value)
{
	return ReplaceBool(name, 0, value);
}

status_t BMessage::ReplaceBool(const char* name, int32 index, bool value)
{
	return ReplaceValue(this, name, B_BOOL_TYPE, index, uint8(value ? 1 : 0));
}

status_t BMessage::ReplaceInt8(const char* name, int8 value)
{
	return ReplaceInt8(name, 0, value);
}

status_t BMessage::ReplaceInt8(const char* name, int32 index, int8 value)
{
	return ReplaceValue(this, name, B_INT8_TYPE, index, value);
}

status_t BMessage::ReplaceInt16(const char* name, int16 value)
{
	return ReplaceInt16(name, 0, value);
}

status_t BMessage::ReplaceInt16(const char* name, int32 index, int16 value)
{
	return ReplaceValue(this, name, B_INT16_TYPE, index, value);
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
	return ReplaceInt32(name, 0, value);
}

status_t BMessage::ReplaceInt32(const char* name, int32 index, int32 value)
{
	return ReplaceValue(this, name, B_INT32_TYPE, index, value);
}

status_t BMessage::ReplaceInt64(const char* name, int64 value)
{
	return ReplaceInt64(name, 0, value);
}

status_t BMessage::ReplaceInt64(const char* name, int32 index, int64 value)
{
	return ReplaceValue(this, name, B_INT64_TYPE, index, value);
}

status_t BMessage::ReplaceFloat(const char* name, float value)
{
	return ReplaceFloat(name, 0, value);
}

status_t BMessage::ReplaceFloat(const char* name, int32 index, float value)
{
	return ReplaceValue(this, name, B_FLOAT_TYPE, index, value);
}

status_t BMessage::ReplaceDouble(const char* name, double value)
{
	return ReplaceDouble(name, 0, value);
}

status_t BMessage::ReplaceDouble(const char* name, int32 index, double value)
{
	return ReplaceValue(this, name, B_DOUBLE_TYPE, index, value);
}

status_t BMessage::ReplaceString(const char* name, const char* string)
{
	return ReplaceString(name, 0, string);
}

status_t BMessage::ReplaceString(const char* name, int32 index, const char* string)
{
	if (string == nullptr)
		return B_BAD_VALUE;
	return ReplaceData(name, B_STRING_TYPE, index, string, ssize_t(std::strlen(string) + 1));
}

status_t BMessage::ReplacePoint(const char* name, BPoint point)
{
	return ReplacePoint(name, 0, point);
}

status_t BMessage::ReplacePoint(const char* name, int32 index, BPoint point)
{
	return ReplaceValue(this, name, B_POINT_TYPE, index, point);
}

status_t BMessage::ReplaceRect(const char* name, BRect rect)
{
	return ReplaceRect(name, 0, rect);
}

status_t BMessage::ReplaceRect(const char* name, int32 index, BRect rect)
{
	return ReplaceValue(this, name, B_RECT_TYPE, index, rect);
}

status_t BMessage::ReplaceColor(const char* name, rgb_color color)
{
	return ReplaceColor(name, 0, color);
}

status_t BMessage::ReplaceColor(const char* name, int32 index, rgb_color color)
{
	return ReplaceValue(this, name, B_RGB_COLOR_TYPE, index, color);
}

status_t BMessage::ReplacePointer(const char* name, const void* pointer)
{
	return ReplacePointer(name, 0, pointer);
}

status_t BMessage::ReplacePointer(const char* name, int32 index, const void* pointer)
{
	return ReplaceValue(this, name, B_POINTER_TYPE, index, pointer);
}

status_t BMessage::ReplaceMessenger(const char* name, const BMessenger& messenger)
{
	return ReplaceMessenger(name, 0, messenger);
}

status_t BMessage::ReplaceMessenger(const char* name, int32 index, const BMessenger& messenger)
{
	return ReplaceValue(this, name, B_MESSENGER_TYPE, index, ToFlat(messenger));
}

status_t BMessage::ReplaceFlat(const char* name, const BFlattenable* object)
{
	return ReplaceFlat(name, 0, object);
}

status_t BMessage::ReplaceFlat(const char* name, int32 index, const BFlattenable* object)
{
	std::vector<char> bytes;
	status_t status = FlattenObject(object, &bytes);
	if (status != B_OK)
		return status;
	return ReplaceData(name, object->TypeCode(), index, bytes.data(), ssize_t(bytes.size()));
}

// #pragma mark - Testing

bool BMessage::HasBool(const char* name, int32 index) const
{
	return HasData(name, B_BOOL_TYPE, index);
}

bool BMessage::HasInt8(const char* name, int32 index) const
{
	return HasData(name, B_INT8_TYPE, index);
}

bool BMessage::HasInt16(const char* name, int32 index) const
{
	return HasData(name, B_INT16_TYPE, index);
}

bool BMessage::HasInt32(const char* name, int32 index) const
{
	return HasData(name, B_INT32_TYPE, index);
}

bool BMessage::HasInt64(const char* name, int32 index) const
{
	return HasData(name, B_INT64_TYPE, index);
}

bool BMessage::HasFloat(const char* name, int32 index) const
{
	return HasData(name, B_FLOAT_TYPE, index);
}

bool BMessage::HasDouble(const char* name, int32 index) const
{
	return HasData(name, B_DOUBLE_TYPE, index);
}

bool BMessage::HasString(const char* name, int32 index) const
{
	return HasData(name, B_STRING_TYPE, index);
}

bool BMessage::HasPoint(const char* name, int32 index) const
{
	return HasData(name, B_POINT_TYPE, index);
}

bool BMessage::HasRect(const char* name, int32 index) const
{
	return HasData(name, B_RECT_TYPE, index);
}

bool BMessage::HasColor(const char* name, int32 index) const
{
	return HasData(name, B_RGB_COLOR_TYPE, index);
}

bool BMessage::HasPointer(const char* name, int32 index) const
{
	return HasData(name, B_POINTER_TYPE, index);
}

bool BMessage::HasMessenger(const char* name, int32 index) const
{
	return HasData(name, B_MESSENGER_TYPE, index);
}

bool BMessage::HasMessage(const char* name, int32 index) const
{
	return HasData(name, B_MESSAGE_TYPE, index);
}

bool BMessage::HasFlat(const char* name, const BFlattenable* object) const
{
	return HasFlat(name, 0, object);
}

bool BMessage::HasFlat(const char* name, int32 index, const BFlattenable* object) const
{
	type_code type = 0;
	if (object == nullptr || GetInfo(name, &type, static_cast<int32*>(nullptr)) != B_OK)
		return false;
	return object->AllowsTypeCode(type) && HasData(name, type, index);
}

// #pragma mark - Lenient reads

bool BMessage::GetBool(const char* name, bool defaultValue) const
{
	bool value;
	return FindBool(name, &value) == B_OK ? value : defaultValue;
}

int8 BMessage::GetInt8(const char* name, int8 defaultValue) const
{
	return GetValue(*this, name, B_INT8_TYPE, defaultValue);
}

int16 BMessage::GetInt16(const char* name, int16 defaultValue) const
{
	return GetValue(*this, name, B_INT16_TYPE, defaultValue);
}

int32 BMessage::GetInt32(const char* name, int32 defaultValue) const
{
	return GetValue(*this, name, B_INT32_TYPE, defaultValue);
}

int64 BMessage::GetInt64(const char* name, int64 defaultValue) const
{
	return GetValue(*this, name, B_INT64_TYPE, defaultValue);
}

float BMessage::GetFloat(const char* name, float defaultValue) const
{
	return GetValue(*this, name, B_FLOAT_TYPE, defaultValue);
}

const char* BMessage::GetString(const char* name, const char* defaultValue) const
{
	const char* value;
	return FindString(name, &value) == B_OK ? value : defaultValue;
}
