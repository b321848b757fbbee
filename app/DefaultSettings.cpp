// The built-in defaults: the 'ANYT' resource "Defaults" of the executable, or the settings
// file "defaults" in the executable's folder. The file is opened by its absolute path, so
// whatever folder Kez is started from cannot slip other defaults in.
#include "app/DefaultSettings.h"

#include "kit/storage/AppPath.h"
#include "kit/storage/File.h"
#include "kit/storage/Path.h"
#include "kit/storage/Resources.h"
#include "prefs/Preferences.h"

namespace {

const char* const kDefaultsResource = "Defaults";
const char* const kDefaultsFile = "defaults";

status_t LoadFromResource(Preferences* settings, const void* data, size_t size)
{
	if (data == nullptr)
		return B_NAME_NOT_FOUND;
	// A resource is never near the limit: a larger size is damage, not a message.
	if (size > size_t(B_MESSAGE_MAX_FLAT_SIZE))
		return B_BAD_DATA;
	BMessage defaults;
	status_t status = defaults.Unflatten(static_cast<const char*>(data), ssize_t(size));
	if (status != B_OK)
		return status;
	settings->Lock();
	*static_cast<BMessage*>(settings) = defaults;
	settings->Unlock();
	return B_OK;
}

status_t LoadFromFile(Preferences* settings, const char* path)
{
	if (path == nullptr)
		return B_BAD_VALUE;
	BFile file(path, B_READ_ONLY);
	status_t status = file.InitCheck();
	if (status != B_OK)
		return status;
	return settings->LoadFrom(&file);
}

}  // namespace

status_t LoadDefaultSettings(Preferences* settings)
{
	size_t size = 0;
	const void* data = kit::AppResources()->LoadResource(B_ANY_TYPE, kDefaultsResource, &size);
	BPath path;
	status_t status = get_executable_directory(&path);
	if (status == B_OK)
		status = path.Append(kDefaultsFile);
	return LoadDefaultSettings(settings, data, size, status == B_OK ? path.Path() : nullptr);
}

status_t LoadDefaultSettings(Preferences* settings, const void* resource, size_t size,
	const char* fallbackPath)
{
	if (settings == nullptr)
		return B_BAD_VALUE;
	if (LoadFromResource(settings, resource, size) == B_OK)
		return B_OK;
	return LoadFromFile(settings, fallbackPath);
}
