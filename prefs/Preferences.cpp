// The settings store: locating, loading, the setters and the backup protocol of Sync.
//
// The protocol guards against these ways of losing settings: a write cut off by a crash or a
// full disk (the new file is written under a temporary name and only renamed into place once
// it is on disk; the previous file waits as ".backup" meanwhile, and a start that finds a
// damaged or missing file beside a backup loads the backup), two instances writing at once
// (the lock is on the settings folder, which does not move during the write, unlike the file
// that is renamed), a file that someone else is busy with, that cannot be read or that a newer
// Kez wrote in a later format (never written over), a link in the file's place (replaced,
// never written through), and an older layout of an entry (the setters replace an entry of
// another type or item size instead of failing on it forever).
#include "prefs/Preferences.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

#include "kit/app/MessageFlatten.h"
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
// At start an earlier instance may still be writing, or a backup tool reading: worth a longer
// wait, as nothing is on the screen yet and giving up means running on the defaults.
constexpr int kStartLockAttempts = 30;         // about three seconds
constexpr bigtime_t kLockRetryDelay = 100000;
constexpr mode_t kFileMode = 0600;             // settings are nobody else's business
const char* const kBackupSuffix = ".backup";
const char* const kTemporarySuffix = ".new";
const char* const kDamagedSuffix = ".damaged";

// Takes the node's exclusive lock, retrying `attempts` times in all; the last error if it never
// comes.
status_t LockWithRetry(BNode* node, int attempts)
{
	status_t status = B_ERROR;
	for (int attempt = 0; attempt < attempts; attempt++) {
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
	explicit SettingsLocks(int attempts) : fAttempts(attempts) {}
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
		status_t status = LockWithRetry(node, fAttempts);
		if (status == B_OK)
			fHeld.push_back(node);
		return status;
	}

private:
	int fAttempts;
	BNode fFolder;
	std::vector<BNode*> fHeld;   // not owned
};

// What is at a settings path, without following a link.
enum class Kind { kMissing, kFile, kLink, kOther };

Kind KindOf(const char* path)
{
	struct stat st;
	if (BEntry(path, false).GetStat(&st) != B_OK)
		return Kind::kMissing;
	if (S_ISREG(st.st_mode))
		return Kind::kFile;
	return S_ISLNK(st.st_mode) ? Kind::kLink : Kind::kOther;
}

// A settings message in a later format than this build reads was written by a newer Kez: it
// is no damage, and not ours to set aside or replace, or going back to that Kez would find
// its settings gone.
bool NewerFormat(BFile* file)
{
	char header[6];
	if (file->ReadAt(0, header, sizeof(header)) != ssize_t(sizeof(header)))
		return false;
	uint32 magic = 0;
	uint16 version = 0;
	memcpy(&magic, header, sizeof(magic));
	memcpy(&version, header + sizeof(magic), sizeof(version));
	return magic == kit::kMessageMagic && version > kit::kMessageFormatVersion;
}

// Reads the settings file at `path` into `out`, with the folder already locked by the caller.
// `damaged` tells a file whose bytes are no settings message from one that could not be read.
// A folder, FIFO or device in the file's place is refused (B_BAD_TYPE) before a byte is read;
// a newer Kez's file gives B_UNSUPPORTED.
status_t ReadSettings(const char* path, int lockAttempts, BMessage* out, bool* damaged)
{
	*damaged = false;
	BFile file(path, B_READ_ONLY);   // opened without blocking; a folder is refused
	status_t status = file.InitCheck();
	if (status == B_IS_A_DIRECTORY)
		status = B_BAD_TYPE;
	struct stat st;
	if (status == B_OK)
		status = file.GetStat(&st);
	if (status == B_OK && !S_ISREG(st.st_mode))
		status = B_BAD_TYPE;
	if (status == B_OK)
		status = LockWithRetry(&file, lockAttempts);
	if (status != B_OK)
		return status;

	if (NewerFormat(&file))
		return B_UNSUPPORTED;
	if (st.st_size > B_MESSAGE_MAX_FLAT_SIZE) {
		*damaged = true;
		return B_BAD_DATA;
	}
	std::vector<char> bytes(size_t(st.st_size));
	status = file.ReadExactly(bytes.data(), bytes.size());
	if (status != B_OK)
		return status;
	// A failed unflatten leaves `out` as it was.
	status = out->Unflatten(bytes.data(), ssize_t(bytes.size()));
	*damaged = status != B_OK;
	return status;
}

// Why a settings file could not be read or written, for the one line on stderr.
const char* Describe(status_t status)
{
	switch (status) {
		case B_BUSY: return "locked by another program";
		case B_BAD_TYPE: return "not a regular file";
		case B_UNSUPPORTED: return "written by a newer Kez";
		default: return strerror_status(status);
	}
}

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
	// A folder made here is made private (0700); one that exists is the user's and is left be.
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
	if (initStatus != B_OK) {
		fprintf(stderr, "Kez: cannot use the settings folder for %s (%s); the settings will "
			"not be saved\n", name.c_str(), strerror_status(initStatus));
		return;
	}
	LoadAtStart();
}

std::string Preferences::PathOf(const char* suffix) const
{
	return ref.directoryPath + "/" + ref.name + suffix;
}

void Preferences::Adopt(const BMessage& loaded)
{
	BAutolock access(fAccess);
	BMessage::operator=(loaded);
	what = kPrefsWhat;
}

void Preferences::LoadAtStart()
{
	SettingsLocks locks(kStartLockAttempts);
	status_t status = locks.Take(ref.directoryPath, nullptr);
	if (status != B_OK) {
		LeaveFileAlone(Describe(status));
		return;
	}
	BMessage loaded;
	bool damaged = false;
	status = ReadSettings(PathOf("").c_str(), kStartLockAttempts, &loaded, &damaged);
	if (status == B_OK) {
		Adopt(loaded);
		return;
	}
	if (status != B_ENTRY_NOT_FOUND && !damaged) {
		LeaveFileAlone(Describe(status));
		return;
	}

	// A missing or damaged file beside a backup is a write that was cut off.
	bool backupDamaged = false;
	status_t backup = ReadSettings(PathOf(kBackupSuffix).c_str(), kStartLockAttempts, &loaded,
		&backupDamaged);
	if (backup == B_OK) {
		Adopt(loaded);
		fLoadedFromBackup = true;
		if (damaged) {
			fprintf(stderr, "Kez: the settings file %s is damaged; its backup is used, and the "
				"damaged file will be kept as %s\n", PathOf("").c_str(),
				PathOf(kDamagedSuffix).c_str());
		}
	} else if (backup != B_ENTRY_NOT_FOUND && backup != B_BAD_TYPE && !backupDamaged) {
		// The backup may be the only good copy: nothing may replace it unseen.
		LeaveFileAlone(Describe(backup));
	} else if (damaged) {
		KeepDamagedFile();
	}
}

// The damaged file goes aside under a name of its own, replacing an older one there, so that
// its settings can still be dug out by hand.
status_t Preferences::SetDamagedFileAside()
{
	BEntry file(PathOf("").c_str(), false);
	status_t status = file.Rename((std::string(ref.name) + kDamagedSuffix).c_str(), true);
	if (status == B_OK)
		BDirectory(ref.directoryPath.c_str()).Sync();
	return status;
}

// At start, without a backup: the damaged file goes aside and the store starts empty.
void Preferences::KeepDamagedFile()
{
	std::string path = PathOf("");
	std::string kept = PathOf(kDamagedSuffix);
	status_t status = SetDamagedFileAside();
	if (status != B_OK) {
		fprintf(stderr, "Kez: the settings file %s is damaged and cannot be kept aside (%s); "
			"running on the defaults and leaving it as it is\n", path.c_str(),
			strerror_status(status));
		fLeaveFileAlone = true;
		return;
	}
	fprintf(stderr, "Kez: the settings file %s is damaged; it is kept as %s and the defaults "
		"are used\n", path.c_str(), kept.c_str());
}

void Preferences::LeaveFileAlone(const char* why)
{
	fLeaveFileAlone = true;
	fprintf(stderr, "Kez: cannot read the settings file %s (%s); running on the defaults and "
		"leaving the file as it is\n", PathOf("").c_str(), why);
}

status_t Preferences::Revert()
{
	if (initStatus != B_OK)
		return B_NO_INIT;
	SettingsLocks locks(kLockAttempts);
	status_t status = locks.Take(ref.directoryPath, nullptr);
	BMessage loaded;
	bool damaged = false;
	if (status == B_OK)
		status = ReadSettings(PathOf("").c_str(), kLockAttempts, &loaded, &damaged);
	if (status == B_OK)
		Adopt(loaded);
	return status;
}

status_t Preferences::LoadFrom(BFile* file)
{
	if (initStatus != B_OK)
		return B_NO_INIT;
	SettingsLocks locks(kLockAttempts);
	status_t status = locks.Take(ref.directoryPath, file);
	if (status != B_OK)
		return status;

	BMessage loaded;
	status = loaded.Unflatten(file);
	if (status != B_OK)
		return status;
	Adopt(loaded);
	return B_OK;
}

status_t Preferences::SaveTo(BFile* file)
{
	if (initStatus != B_OK)
		return B_NO_INIT;
	SettingsLocks locks(kLockAttempts);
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
	if (fLeaveFileAlone)
		return B_NOT_ALLOWED;   // said so when it was loaded
	status_t status = Write();
	if (status != B_OK) {
		fprintf(stderr, "Kez: cannot save the settings to %s (%s); the previous file is "
			"kept\n", PathOf("").c_str(), Describe(status));
	}
	return status;
}

status_t Preferences::Write()
{
	BNode current;
	SettingsLocks locks(kLockAttempts);   // declared after `current`: unlocks it before it closes
	status_t status = locks.Take(ref.directoryPath, nullptr);
	if (status != B_OK)
		return status;
	std::string path = PathOf("");
	std::string backupPath = PathOf(kBackupSuffix);
	std::string temporaryPath = PathOf(kTemporarySuffix);

	// A link in the file's place is replaced like a file, never written through; anything
	// else that is no file (a folder, a FIFO, a device) is not ours to replace or move.
	Kind kind = KindOf(path.c_str());
	if (kind == Kind::kOther)
		return B_BAD_TYPE;
	if (kind == Kind::kFile) {
		// Whoever holds the settings file itself locked also keeps us from writing it.
		status = current.SetTo(path.c_str());
		if (status == B_OK)
			status = locks.Add(&current);
		if (status != B_OK)
			return status;
		// A newer Kez run beside this one wrote it meanwhile: its settings stay.
		BFile file(path.c_str(), B_READ_ONLY);
		if (file.InitCheck() == B_OK && NewerFormat(&file))
			return B_UNSUPPORTED;
	}

	status = WriteTemporary(temporaryPath.c_str());
	if (status != B_OK)
		return status;

	// The previous file waits as the backup until the new one is in place. After a start
	// from the backup, the backup is the last good copy, and the damaged file it stood in for
	// goes aside: it may hold newer settings than the backup, to be dug out by hand.
	bool backupMade = false;
	bool keepBackup = fLoadedFromBackup && KindOf(backupPath.c_str()) == Kind::kFile;
	if (kind == Kind::kFile && keepBackup) {
		status = SetDamagedFileAside();
		if (status != B_OK) {
			BEntry(temporaryPath.c_str(), false).Remove();
			return status;
		}
	} else if (kind == Kind::kFile && KindOf(backupPath.c_str()) != Kind::kOther) {
		backupMade = BEntry(path.c_str(), false).Rename(
			(std::string(ref.name) + kBackupSuffix).c_str(), true) == B_OK;
	}
	status = BEntry(temporaryPath.c_str(), false).Rename(ref.name, true);
	BDirectory directory(ref.directoryPath.c_str());
	if (status != B_OK) {
		BEntry(temporaryPath.c_str(), false).Remove();
		if (backupMade)
			BEntry(backupPath.c_str(), false).Rename(ref.name, true);
		directory.Sync();
		return status;
	}
	// The new file's name must be on disk before the backup goes.
	status = directory.Sync();
	if (status == B_OK && (backupMade || keepBackup))
		BEntry(backupPath.c_str(), false).Remove();
	fLoadedFromBackup = false;
	return status;
}

// Writes the whole message to a new file at `path`, made private before a byte goes in and
// never through a link (whatever is at `path` is stale: the folder is locked). A file that
// could not be written whole is removed again.
status_t Preferences::WriteTemporary(const char* path)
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

	// A stale temporary file (or a link planted at its name) goes; nothing there is no error.
	BEntry(path, false).Remove();
	BFile file(path, B_READ_WRITE | B_FAIL_IF_EXISTS);
	status = file.InitCheck();
	if (status != B_OK)
		return status;
	status = file.SetPermissions(kFileMode);
	if (status == B_OK)
		status = file.WriteExactly(buffer.Buffer(), buffer.BufferLength());
	if (status == B_OK)
		status = file.Sync();
	status_t closeStatus = file.Close();
	if (status == B_OK)
		status = closeStatus;
	if (status != B_OK)
		BEntry(path, false).Remove();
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
