// TemporaryFiles: the files Kez makes for other programs to open (the About window's mail and
// bookmark), kept in the user's private runtime folder (0700, checked, never through a link),
// so that no other user can read them or plant a link in their place. Each is made afresh
// (exclusively, mode 0600) and remembered; RemoveAll, at quit, removes exactly those.
// Thread-safe: windows make files while the application removes them.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "kit/support/SupportDefs.h"

class BFile;

class TemporaryFiles {
public:
	TemporaryFiles() = default;
	TemporaryFiles(const TemporaryFiles&) = delete;
	TemporaryFiles& operator=(const TemporaryFiles&) = delete;

	// Opens `file` read-write on a new, empty file for `kind` ("keztempemail"): one name per
	// kind and process, so making it again replaces the earlier one. *path (may be null) gets
	// its path. An error when the private folder is refused or after RemoveAll.
	status_t Create(const char* kind, BFile* file, std::string* path = nullptr);

	// Removes every file made (a file already gone is no error); later Creates fail.
	void RemoveAll();

private:
	std::mutex fMutex;
	std::vector<std::string> fMade;   // guarded by fMutex
	bool fClosed = false;             // guarded by fMutex
};
