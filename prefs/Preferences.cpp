// The settings store: locating, loading, the setters and the backup protocol of Sync.
//
// The protocol guards against three ways of losing settings: a write cut off by a crash or a
// full disk (the previous file stays as ".backup" until the new one is durable, and a start
// that finds a damaged or missing file beside a backup loads the backup), two instances
// writing at once (the lock is on the settings folder, which does not move during the write,
// unlike the file that is renamed), and an older layout of an entry (the setters replace an
// entry of another type or item size instead of failing on it forever).
#include "prefs/Preferences.h"

#include <string>
#include <vector>

#include "kit/kernel/OS.h"
#include "kit/storage/Directory.h"
#include "kit/storage/File.h"
#include "kit/storage/FindDirectory.h"
#include "kit/storage/Node.h"
#include "kit/storage/Path.h"
#include "kit/support/Autolock.h"
#include "kit/support/DataIO.h"

namespace {

constexpr uint32 kPrefsWhat = 'pref';
constexpr int kLockAttempts = 6;               // 5 sleeps: about half a second in all
constexpr bigtime_t kLockRetryDelay = 100000;
const char* const kBackupSuffix = ".backup";

// Takes the node's exclusive lock, retrying a few times; the last error if it never comes.
status_t LockWithRetry(BNode* node)
{
	status_t status = B_ERROR;
	for (int attempt = 0; attempt < kLockAttempts; attempt++) {
		if (attempt > 0)
			snooze(kLockRetryDelay);
		status = node->Lock();
		if (status == B_OK)
			return B_OK;
	}
	return status;
}

// The part of the signature after its last '/', searched from the end down to the second
// character; a signature without one is used whole.
std::string BaseName(const char* signature)
{
	std::string text(signature);
	for (size_t i = text.size(); i-- > 1;) {
		if (text[i] == '/')
			return text.substr(i + 1);
	}
	return text;
}

// The locks of a load or a write: the settings folder's first (it does not move while files
// are renamed), then any file nodes, released in reverse order. Nodes added with Add() must
// outlive the set.
class SettingsLocks {
public:
	~SettingsLocks()
	{
		for (auto it = fHeld.rbegin(); it != fHeld.rend(); ++it)
			(*it)->Unlock();
	}
	status_t Take(const std::string& folderPath, BNode* file)
	{
		status_t status = fFolder.SetTo(folderPath.c_str());
		if (status == B_OK)
			status = Add(&fFolder);
		if (status == B_OK && file != nullptr)
			status = Add(file);
		return status;
	}
	status_t Add(BNode* node)
	{
		status_t status = LockWithRetry(node);
		if (status == B_OK)
			fHeld.push_back(node);
		return status;
	}

private:
	BNode fFolder;
	std::vector<BNode*> fHeld;   // not owned
};

}  // namespace

Preferences::Preferences(const char* signature, bool common)
	:
	BMessage(kPrefsWhat)
{
	initialise(signature, common);
}

Preferences::~Preferences() = default;

void Preferences::initialise(const char* signature, bool isCommon)
{
	common = isCommon;
	initStatus = B_NO_INIT;

	std::string name = BaseName(signature) + (common ? ".common" : ".user");
	BPath folder;
	status_t status = find_directory(B_COMMON_SETTINGS_DIRECTORY, &folder, true);
	BDirectory directory;
	if (status == B_OK)
		status = directory.SetTo(folder.Path());
	BEntry entry;
	if (status == B_OK)
		status = entry.SetTo(&directory, name.c_str(), false);
	if (status == B_OK)
		status = entry.GetRef(&ref);
	initStatus = status;
	if (initStatus != B_OK)
		return;

	status = Revert();
	// A missing or unreadable file beside a backup is a write that was cut off. A lock held
	// by someone else says nothing about the file, so it does not count.
	if (status != B_OK && status != B_BUSY)
		LoadFromBackup();
}

status_t Preferences::LoadFromBackup()
{
	BPath backup(ref.directoryPath.c_str(), (std::string(ref.name) + kBackupSuffix).c_str());
	BFile file(backup.Path(), B_READ_ONLY);
	status_t status = file.InitCheck();
	if (status == B_OK)
		status = LoadFrom(&file);
	if (status == B_OK)
		fLoadedFromBackup = true;
	return status;
}

status_t Preferences::Revert()
{
	if (initStatus != B_OK)
		return B_NO_INIT;
	BFile file(&ref, B_READ_ONLY);
	status_t status = file.InitCheck();
	if (status != B_OK)
		return status;
	return LoadFrom(&file);
}

status_t Preferences::LoadFrom(BFile* file)
{
	if (initStatus != B_OK)
		return B_NO_INIT;
	SettingsLocks locks;
	status_t status = locks.Take(ref.directoryPath, file);
	if (status != B_OK)
		return status;

	BMessage loaded;
	status = loaded.Unflatten(file);
	if (status != B_OK)
		return status;
	BAutolock access(fAccess);
	BMessage::operator=(loaded);
	what = kPrefsWhat;
	return B_OK;
}

status_t Preferences::SaveTo(BFile* file)
{
	if (initStatus != B_OK)
		return B_NO_INIT;
	SettingsLocks locks;
	status_t status = locks.Take(ref.directoryPath, file);
	if (status != B_OK)
		return status;
	BAutolock access(fAccess);
	return Flatten(file);
}

status_t Preferences::Sync()
{
	if (initStatus != B_OK)
		return B_NO_INIT;

	BNode current;
	SettingsLocks locks;   // declared after `current`: it unlocks it before it closes
	status_t status = locks.Take(ref.directoryPath, nullptr);
	if (status != B_OK)
		return status;
	BPath settingsPath(&ref);
	std::string backupName = std::string(ref.name) + kBackupSuffix;
	BPath backupPath(ref.directoryPath.c_str(), backupName.c_str());

	// Whoever holds the settings file itself locked also keeps us from writing it.
	BEntry settings(settingsPath.Path(), false);
	if (settings.Exists() && current.SetTo(settingsPath.Path()) == B_OK) {
		status = locks.Add(&current);
		if (status != B_OK)
			return status;
	}

	bool backupMade = false;
	BEntry backup(backupPath.Path(), false);
	if (fLoadedFromBackup && backup.Exists()) {
		// The backup holds the last good settings; the damaged file is simply overwritten.
		backupMade = true;
	} else if (settings.Exists()) {
		backupMade = settings.Rename(backupName.c_str(), true) == B_OK;
	}

	status = WriteNewFile(settingsPath.Path());
	BDirectory directory(ref.directoryPath.c_str());
	if (status == B_OK) {
		if (backupMade)
			BEntry(backupPath.Path(), false).Remove();
		fLoadedFromBackup = false;
	} else if (backupMade) {
		BEntry(backupPath.Path(), false).Rename(ref.name, true);
	} else {
		// There was no previous file: leave none rather than a partial one.
		BEntry(settingsPath.Path(), false).Remove();
	}
	directory.Sync();
	return status;
}

status_t Preferences::WriteNewFile(const char* path)
{
	// Flattening into memory first means the file sees one checked write of the whole message.
	BMallocIO buffer;
	status_t status;
	{
		BAutolock access(fAccess);
		status = Flatten(&buffer);
	}
	if (status != B_OK)
		return status;

	BFile file(path, B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	status = file.InitCheck();
	if (status == B_OK)
		status = file.WriteExactly(buffer.Buffer(), buffer.BufferLength());
	if (status == B_OK)
		status = file.Sync();
	status_t closeStatus = file.Close();
	if (status == B_OK)
		status = closeStatus;
	if (status == B_OK)
		status = BDirectory(ref.directoryPath.c_str()).Sync();
	return status;
}

// Replace-or-add shared by the setters: `replace` when an entry of the type exists, else
// `add`; an entry in the way (another type, another item size) is removed first.
template<typename Has, typename Replace, typename Add>
static status_t SetEntry(BMessage* message, BLocker& access, const char* name, Has has,
	Replace replace, Add add)
{
	BAutolock lock(access);
	if (has()) {
		if (replace() == B_OK)
			return B_OK;
	} else {
		status_t status = add();
		if (status != B_BAD_TYPE)
			return status;
	}
	message->RemoveName(name);
	return add();
}

#define KEZ_DEFINE_SETTER(Type, ValueType)                                              \
	status_t Preferences::Set##Type(const char* name, ValueType value)                 \
	{                                                                                    \
		return SetEntry(                                                                 \
			this, fAccess, name, [&] { return Has##Type(name); },                        \
			[&] { return Replace##Type(name, value); }, [&] { return Add##Type(name, value); }); \
	}

KEZ_DEFINE_SETTER(Bool, bool)
KEZ_DEFINE_SETTER(Float, float)
KEZ_DEFINE_SETTER(Int8, int8)
KEZ_DEFINE_SETTER(Int16, int16)
KEZ_DEFINE_SETTER(Int32, int32)
KEZ_DEFINE_SETTER(Int64, int64)
KEZ_DEFINE_SETTER(String, const char*)
KEZ_DEFINE_SETTER(Rect, BRect)
KEZ_DEFINE_SETTER(Point, BPoint)
KEZ_DEFINE_SETTER(Message, const BMessage*)

#undef KEZ_DEFINE_SETTER

status_t Preferences::SetData(const char* name, type_code type, const void* data, ssize_t size)
{
	return SetEntry(
		this, fAccess, name, [&] { return HasData(name, type); },
		[&] { return ReplaceData(name, type, data, size); },
		[&] { return AddData(name, type, data, size, true, 1); });
}
