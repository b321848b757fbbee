// BResources: read-only resources (typed, numbered, named blobs) over a resource table in
// memory. The running executable's own table, embedded at build time by
// kez_add_resources() (cmake/KezResources.cmake), is reached through kit::AppResources();
// resources are never read from a file, so nothing in the current folder can stand in for
// them. After setup a BResources is only read, so any thread may use it.
#pragma once

#include <vector>

#include "kit/storage/ResourceTable.h"
#include "kit/support/SupportDefs.h"

class BResources {
public:
	BResources() = default;
	// The table bytes are not copied: they must outlive this object.
	BResources(const void* data, size_t size);

	// Parses the table image; B_BAD_DATA for a damaged one, which then holds no resources.
	status_t SetTo(const void* data, size_t size);
	status_t InitCheck() const { return fStatus; }

	// The resource's bytes (valid as long as the table), or null when there is none; the
	// first match wins. `outSize` may be null.
	const void* LoadResource(type_code type, int32 id, size_t* outSize) const;
	const void* LoadResource(type_code type, const char* name, size_t* outSize) const;
	bool HasResource(type_code type, int32 id) const;
	bool HasResource(type_code type, const char* name) const;

	int32 CountResources() const { return int32(fItems.size()); }
	// Describes the resource at `index`; false past the end. Any out pointer may be null.
	bool GetResourceInfo(int32 index, type_code* typeFound, int32* idFound,
		const char** nameFound, size_t* lengthFound) const;

private:
	const kit::ResourceItem* Find(type_code type, int32 id) const;
	const kit::ResourceItem* Find(type_code type, const char* name) const;

	std::vector<kit::ResourceItem> fItems;
	status_t fStatus = B_NO_INIT;
};

namespace kit {

// The running executable's resources (empty, InitCheck B_OK, when it was built without any;
// B_BAD_DATA if its table is damaged). Parsed once, on first use; never null.
const BResources* AppResources();

}   // namespace kit
