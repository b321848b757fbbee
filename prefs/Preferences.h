// Preferences: a settings message that knows the file it belongs to. The program keeps two
// for its whole run (prefs_common, prefs_user); parts of the program read entries from the
// message at any time and store entries with the replace-or-add setters below. Nothing
// reaches the disk until Sync(), which the program calls once, at exit.
//
// Writing goes to a temporary file in the settings folder that replaces the settings file by
// rename once it is on disk; the previous file is kept as "<name>.backup" until then. All of
// it runs under an exclusive lock on the settings folder, so a failed or cut-off write never
// loses the settings and two instances quitting at once cannot interleave. A file that is
// missing or damaged while a backup exists is a write that was cut off: the backup is loaded,
// and the damaged file is kept as "<name>.damaged" at Sync instead of being written over.
// A damaged file without a backup is kept so at once and the store starts empty. A
// file that is there but cannot be read (locked by someone else past the wait, unreadable,
// not a regular file, written in a newer Kez's format) is never written over: the store starts
// empty and Sync leaves it alone.
// Each of these is reported in one line on stderr, as is a failed Sync.
//
// The message itself has no lock; threads that share a store serialise their reads and
// setter calls with Lock()/Unlock() (the setters take the lock themselves).
#pragma once

#include <string>

#include "kit/app/Message.h"
#include "kit/storage/Entry.h"
#include "kit/support/Locker.h"

class BFile;

class Preferences : public BMessage {
public:
	// Locates the settings file for `signature` (the ".common" or ".user" file) in the
	// common settings folder and loads it.
	Preferences(const char* signature, bool common);
	~Preferences() override;

	status_t InitCheck() const { return initStatus; }

	// Writes the message to its file with the backup protocol. B_OK, B_NO_INIT when the
	// file was never located, B_NOT_ALLOWED when the store leaves its file alone, or the
	// error of the lock or the write (the previous file is then still under its name).
	status_t Sync();
	// True when the file was there at start but could not be read: Sync then never
	// replaces it.
	bool LeavesFileAlone() const { return fLeaveFileAlone; }
	// Reloads the message from its file; on error the message keeps its content.
	status_t Revert();
	// Replaces the message by the content of `file` (at its current position), under the
	// lock. On error the message keeps its content.
	status_t LoadFrom(BFile* file);
	// Flattens the message into `file` at its current position, under the lock.
	status_t SaveTo(BFile* file);

	// Replace the first item of `name`, or add it. An entry of that name with another type
	// or item size is removed and added anew.
	status_t SetBool(const char* name, bool value);
	status_t SetFloat(const char* name, float value);
	status_t SetInt8(const char* name, int8 value);
	status_t SetInt16(const char* name, int16 value);
	status_t SetInt32(const char* name, int32 value);
	status_t SetInt64(const char* name, int64 value);
	status_t SetString(const char* name, const char* value);
	status_t SetRect(const char* name, BRect value);
	status_t SetPoint(const char* name, BPoint value);
	status_t SetMessage(const char* name, const BMessage* value);
	status_t SetData(const char* name, type_code type, const void* data, ssize_t size);

	bool Lock() { return fAccess.Lock(); }
	void Unlock() { fAccess.Unlock(); }

	// The file's name ("x-vnd.ovu-Kez.user" for the user store of Kez's signature).
	const char* FileName() const { return ref.name; }

private:
	void initialise(const char* signature, bool common);
	void LoadAtStart();
	status_t SetDamagedFileAside();
	void KeepDamagedFile();
	void LeaveFileAlone(const char* why);
	void Adopt(const BMessage& loaded);
	status_t Write();
	status_t WriteTemporary(const char* path);
	std::string PathOf(const char* suffix) const;

	entry_ref ref;
	status_t initStatus = B_NO_INIT;
	bool common = false;

	// Set when the settings came from the backup: the backup then holds the last good
	// settings and must not be replaced by the damaged file at the next Sync.
	bool fLoadedFromBackup = false;
	bool fLeaveFileAlone = false;
	BLocker fAccess{"Preferences access"};
};
