// BResources and the running executable's resource table (see Resources.h).
#include "kit/storage/Resources.h"

#include <cstring>

// The linker defines these around the kez_resources section of the executable. They are
// weak so that an executable without resources links too, and then both are null.
extern "C" {
extern const char __start_kez_resources[] __attribute__((weak));
extern const char __stop_kez_resources[] __attribute__((weak));
}

BResources::BResources(const void* data, size_t size)
{
	SetTo(data, size);
}

status_t BResources::SetTo(const void* data, size_t size)
{
	fStatus = kit::ParseResourceTables(data, size, &fItems);
	return fStatus;
}

const kit::ResourceItem* BResources::Find(type_code type, int32 id) const
{
	for (const kit::ResourceItem& item : fItems) {
		if (item.type == type && item.id == id)
			return &item;
	}
	return nullptr;
}

const kit::ResourceItem* BResources::Find(type_code type, const char* name) const
{
	if (name == nullptr)
		return nullptr;
	for (const kit::ResourceItem& item : fItems) {
		if (item.type == type && item.name == name)
			return &item;
	}
	return nullptr;
}

const void* BResources::LoadResource(type_code type, int32 id, size_t* outSize) const
{
	const kit::ResourceItem* item = Find(type, id);
	if (item != nullptr && outSize != nullptr)
		*outSize = item->size;
	return item != nullptr ? item->data : nullptr;
}

const void* BResources::LoadResource(type_code type, const char* name, size_t* outSize) const
{
	const kit::ResourceItem* item = Find(type, name);
	if (item != nullptr && outSize != nullptr)
		*outSize = item->size;
	return item != nullptr ? item->data : nullptr;
}

bool BResources::HasResource(type_code type, int32 id) const
{
	return Find(type, id) != nullptr;
}

bool BResources::HasResource(type_code type, const char* name) const
{
	return Find(type, name) != nullptr;
}

bool BResources::GetResourceInfo(int32 index, type_code* typeFound, int32* idFound,
	const char** nameFound, size_t* lengthFound) const
{
	if (index < 0 || size_t(index) >= fItems.size())
		return false;
	const kit::ResourceItem& item = fItems[size_t(index)];
	if (typeFound != nullptr)
		*typeFound = item.type;
	if (idFound != nullptr)
		*idFound = item.id;
	if (nameFound != nullptr)
		*nameFound = item.name.data();   // NUL-terminated in the table
	if (lengthFound != nullptr)
		*lengthFound = item.size;
	return true;
}

namespace kit {

const BResources* AppResources()
{
	static const BResources resources = [] {
		const char* start = __start_kez_resources;
		const char* stop = __stop_kez_resources;
		BResources parsed;
		if (start == nullptr || stop == nullptr || stop <= start)
			parsed.SetTo(nullptr, 0);
		else
			parsed.SetTo(start, size_t(stop - start));
		return parsed;
	}();
	return &resources;
}

}   // namespace kit
