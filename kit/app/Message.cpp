// BMessage: construction, copying, field information, the generic Add/Find/Replace/Has/Remove
// calls that every typed accessor (MessageTyped.cpp) goes through, and the delivery state read
// from the header. Flattening is in MessageFlatten.cpp, printing in MessagePrint.cpp, the
// field storage in MessageField.cpp.
//
// Copying (copy constructor and assignment) copies `what`, every field (nested messages
// deeply), and from the header the reply address, the reply mark and the drop point with its
// offset: a copied drop is still a drop, and a copy can be answered. It does not copy the
// delivery bookkeeping (target token, delivered, remote, waiting sender, already answered,
// previous message): a copy is a new message that nobody is waiting on yet.
#include "kit/app/Message.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "kit/app/Delivery.h"
#include "kit/app/MessageField.h"
#include "kit/app/MessageFlatten.h"
#include "kit/app/Messenger.h"

using Field = BMessage::Field;

namespace {

// Names are written with a 16-bit length.
constexpr size_t kMaxNameLength = 0xFFFF;

status_t CheckName(const char* name)
{
	if (name == nullptr || std::strlen(name) > kMaxNameLength)
		return B_BAD_VALUE;
	return B_OK;
}

// Builds the nested message that flattened bytes given to AddData/ReplaceData stand for.
status_t ParseNested(const void* data, ssize_t numBytes, std::unique_ptr<BMessage>* out)
{
	auto message = std::make_unique<BMessage>();
	size_t used = 0;
	status_t status = kit::UnflattenMessage(data, size_t(numBytes), message.get(), &used);
	if (status != B_OK)
		return status;
	if (used != size_t(numBytes))
		return B_BAD_DATA;
	*out = std::move(message);
	return B_OK;
}

}  // namespace

BMessage::BMessage() = default;

BMessage::BMessage(uint32 what) : what(what) {}

BMessage::BMessage(const BMessage& other)
{
	CopyFrom(other);
}

BMessage& BMessage::operator=(const BMessage& other)
{
	if (this == &other)
		return *this;
	// Copy first: `other` may live inside this message's fields.
	BMessage copy(other);
	what = copy.what;
	fFields = std::move(copy.fFields);
	fHeader = std::move(copy.fHeader);
	return *this;
}

BMessage::~BMessage() = default;

void BMessage::CopyFrom(const BMessage& other)
{
	what = other.what;
	fFields.clear();
	fFields.reserve(other.fFields.size());
	for (const auto& field : other.fFields)
		fFields.push_back(field->Clone());

	fHeader = kit::MessageHeader();
	fHeader.replyTo = other.fHeader.replyTo;
	fHeader.isReply = other.fHeader.isReply;
	fHeader.wasDropped = other.fHeader.wasDropped;
	fHeader.dropPoint = other.fHeader.dropPoint;
	fHeader.dropOffset = other.fHeader.dropOffset;
}

BMessage::Field* BMessage::FindField(const char* name, type_code type, status_t* status) const
{
	if (name == nullptr) {
		*status = B_BAD_VALUE;
		return nullptr;
	}
	for (const auto& field : fFields) {
		if (field->name != name)
			continue;
		if (type != B_ANY_TYPE && field->type != type) {
			*status = B_BAD_TYPE;
			return nullptr;
		}
		*status = B_OK;
		return field.get();
	}
	*status = B_NAME_NOT_FOUND;
	return nullptr;
}

// #pragma mark - Field information

status_t BMessage::GetInfo(type_code type, int32 index, const char** nameFound,
	type_code* typeFound, int32* countFound) const
{
	if (index < 0)
		return B_BAD_INDEX;
	bool anyOfType = false;
	int32 seen = 0;
	for (const auto& field : fFields) {
		if (type != B_ANY_TYPE && field->type != type)
			continue;
		anyOfType = true;
		if (seen++ != index)
			continue;
		if (nameFound != nullptr)
			*nameFound = field->name.c_str();
		if (typeFound != nullptr)
			*typeFound = field->type;
		if (countFound != nullptr)
			*countFound = field->Count();
		return B_OK;
	}
	return anyOfType ? B_BAD_INDEX : B_BAD_TYPE;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, int32* countFound) const
{
	status_t status;
	Field* field = FindField(name, B_ANY_TYPE, &status);
	if (field == nullptr)
		return status;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (countFound != nullptr)
		*countFound = field->Count();
	return B_OK;
}

status_t BMessage::GetInfo(const char* name, type_code* typeFound, bool* fixedSize) const
{
	status_t status;
	Field* field = FindField(name, B_ANY_TYPE, &status);
	if (field == nullptr)
		return status;
	if (typeFound != nullptr)
		*typeFound = field->type;
	if (fixedSize != nullptr)
		*fixedSize = field->kind == Field::Kind::Fixed;
	return B_OK;
}

int32 BMessage::CountNames(type_code type) const
{
	if (type == B_ANY_TYPE)
		return int32(fFields.size());
	int32 count = 0;
	for (const auto& field : fFields)
		count += field->type == type ? 1 : 0;
	return count;
}

bool BMessage::IsEmpty() const
{
	return fFields.empty();
}

// #pragma mark - Delivery state

bool BMessage::IsSystem() const
{
	// The platform's own codes: '_' and three capitals, such as '_QRQ'.
	char a = char(what >> 24), b = char(what >> 16), c = char(what >> 8), d = char(what);
	return a == '_' && std::isupper(uint8(b)) && std::isupper(uint8(c))
		&& std::isupper(uint8(d));
}

bool BMessage::IsReply() const
{
	return fHeader.isReply;
}

bool BMessage::WasDelivered() const
{
	return fHeader.wasDelivered;
}

bool BMessage::IsSourceWaiting() const
{
	return fHeader.sourceWaiting && !fHeader.replyDone;
}

bool BMessage::IsSourceRemote() const
{
	return fHeader.isRemote;
}

team_id BMessage::SourceTeam() const
{
	return fHeader.isRemote ? fHeader.sourceTeam : kit::CurrentTeam();
}

BMessenger BMessage::ReturnAddress() const
{
	return kit::MessengerPrivate::FromAddress(fHeader.replyTo);
}

const BMessage* BMessage::Previous() const
{
	return fHeader.previous.get();
}

bool BMessage::WasDropped() const
{
	return fHeader.wasDropped;
}

BPoint BMessage::DropPoint(BPoint* offset) const
{
	if (offset != nullptr)
		*offset = fHeader.dropOffset;
	return fHeader.dropPoint;
}

// #pragma mark - Adding

status_t BMessage::AddData(const char* name, type_code type, const void* data,
	ssize_t numBytes, bool isFixedSize, int32 count)
{
	if (CheckName(name) != B_OK || data == nullptr || numBytes <= 0)
		return B_BAD_VALUE;
	if (type == B_ANY_TYPE)
		return B_BAD_TYPE;
	size_t size = size_t(numBytes);

	status_t status;
	Field* field = FindField(name, B_ANY_TYPE, &status);
	if (field != nullptr && field->type != type)
		return B_BAD_TYPE;
	if (field != nullptr && field->kind == Field::Kind::Fixed && field->itemSize != size)
		return B_BAD_TYPE;

	if (type == B_MESSAGE_TYPE) {
		std::unique_ptr<BMessage> nested;
		if ((status = ParseNested(data, numBytes, &nested)) != B_OK)
			return status;
		if (field == nullptr) {
			fFields.push_back(std::make_unique<Field>(name, type, Field::Kind::Message));
			field = fFields.back().get();
		}
		field->AppendMessage(std::move(nested));
		return B_OK;
	}

	if ((status = kit::CheckItem(type, data, size)) != B_OK)
		return status;
	if (field == nullptr) {
		ssize_t known = kit::KnownItemSize(type);
		bool fixed = known > 0 || (known < 0 && isFixedSize);
		auto kind = fixed ? Field::Kind::Fixed : Field::Kind::Variable;
		auto created = std::make_unique<Field>(name, type, kind, fixed ? size : 0);
		if (fixed && count > 1)
			created->data.reserve(size * size_t(count));
		fFields.push_back(std::move(created));
		field = fFields.back().get();
	}
	field->Append(data, size);
	return B_OK;
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
	if (CheckName(name) != B_OK || message == nullptr)
		return B_BAD_VALUE;
	status_t status;
	Field* field = FindField(name, B_ANY_TYPE, &status);
	if (field != nullptr && field->type != B_MESSAGE_TYPE)
		return B_BAD_TYPE;
	// Copy before the field list can grow: `message` may be a nested message of this one.
	auto copy = std::make_unique<BMessage>(*message);
	if (field == nullptr) {
		fFields.push_back(std::make_unique<Field>(name, B_MESSAGE_TYPE, Field::Kind::Message));
		field = fFields.back().get();
	}
	field->AppendMessage(std::move(copy));
	return B_OK;
}

// #pragma mark - Removing

status_t BMessage::RemoveData(const char* name, int32 index)
{
	status_t status;
	Field* field = FindField(name, B_ANY_TYPE, &status);
	if (field == nullptr)
		return status;
	if (!field->HasIndex(index))
		return B_BAD_INDEX;
	if (field->Count() > 1) {
		field->Remove(index);
		return B_OK;
	}
	return RemoveName(name);
}

status_t BMessage::RemoveName(const char* name)
{
	if (name == nullptr)
		return B_BAD_VALUE;
	for (auto it = fFields.begin(); it != fFields.end(); ++it) {
		if ((*it)->name == name) {
			fFields.erase(it);
			return B_OK;
		}
	}
	return B_NAME_NOT_FOUND;
}

status_t BMessage::MakeEmpty()
{
	fFields.clear();
	return B_OK;
}

// #pragma mark - Finding

status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
	ssize_t* numBytes) const
{
	if (data == nullptr)
		return B_BAD_VALUE;
	status_t status;
	Field* field = FindField(name, type, &status);
	if (field == nullptr)
		return status;
	if (!field->HasIndex(index))
		return B_BAD_INDEX;

	if (field->kind == Field::Kind::Message) {
		// Callers of FindData get a nested message as its flattened bytes, made on demand.
		field->flatCache.resize(field->messages.size());
		std::vector<char>& flat = field->flatCache[size_t(index)];
		if (flat.empty()) {
			status = kit::FlattenMessage(*field->messages[size_t(index)], &flat);
			if (status != B_OK) {
				flat.clear();
				return status;
			}
		}
		*data = flat.data();
		if (numBytes != nullptr)
			*numBytes = ssize_t(flat.size());
		return B_OK;
	}

	size_t size = 0;
	*data = field->ItemData(index, &size);
	if (numBytes != nullptr)
		*numBytes = ssize_t(size);
	return B_OK;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
	ssize_t* numBytes) const
{
	return FindData(name, type, 0, data, numBytes);
}

status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
	if (message == nullptr)
		return B_BAD_VALUE;
	status_t status;
	Field* field = FindField(name, B_MESSAGE_TYPE, &status);
	if (field == nullptr)
		return status;
	if (!field->HasIndex(index))
		return B_BAD_INDEX;
	*message = *field->messages[size_t(index)];
	return B_OK;
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
	return FindMessage(name, 0, message);
}

// #pragma mark - Replacing

status_t BMessage::ReplaceData(const char* name, type_code type, int32 index, const void* data,
	ssize_t numBytes)
{
	if (data == nullptr || numBytes <= 0)
		return B_BAD_VALUE;
	if (type == B_ANY_TYPE)
		return B_BAD_TYPE;
	status_t status;
	Field* field = FindField(name, type, &status);
	if (field == nullptr)
		return status;
	if (!field->HasIndex(index))
		return B_BAD_INDEX;
	size_t size = size_t(numBytes);

	if (field->kind == Field::Kind::Message) {
		std::unique_ptr<BMessage> nested;
		if ((status = ParseNested(data, numBytes, &nested)) != B_OK)
			return status;
		field->ReplaceMessage(index, std::move(nested));
		return B_OK;
	}
	if (field->kind == Field::Kind::Fixed && field->itemSize != size)
		return B_BAD_TYPE;
	if ((status = kit::CheckItem(type, data, size)) != B_OK)
		return status;
	field->Replace(index, data, size);
	return B_OK;
}

status_t BMessage::ReplaceData(const char* name, type_code type, const void* data,
	ssize_t numBytes)
{
	return ReplaceData(name, type, 0, data, numBytes);
}

status_t BMessage::ReplaceMessage(const char* name, int32 index, const BMessage* message)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	status_t status;
	Field* field = FindField(name, B_MESSAGE_TYPE, &status);
	if (field == nullptr)
		return status;
	if (!field->HasIndex(index))
		return B_BAD_INDEX;
	field->ReplaceMessage(index, std::make_unique<BMessage>(*message));
	return B_OK;
}

status_t BMessage::ReplaceMessage(const char* name, const BMessage* message)
{
	return ReplaceMessage(name, 0, message);
}

// #pragma mark - Testing

bool BMessage::HasData(const char* name, type_code type, int32 index) const
{
	status_t status;
	Field* field = FindField(name, type, &status);
	return field != nullptr && field->HasIndex(index);
}

namespace kit {

MessageHeader& MessagePrivate::Header(BMessage& message)
{
	return message.fHeader;
}

const MessageHeader& MessagePrivate::Header(const BMessage& message)
{
	return message.fHeader;
}

}  // namespace kit
