// ShelfStore: the shelf's replicants as its settings file holds them, one "Replicant" message
// each: "Archive" (the replicant's archive) and "Frame" (its window's content frame, screen
// coordinates). The file is the shelf's own settings store ("x-vnd.ovu-KezShelf.user" in the
// settings folder), written whole with the settings store's protocol: a write cut off at any
// point leaves the previous file or the new one, and a damaged file is kept beside as
// ".damaged" while the shelf starts empty. Entries are kept in order and as they were read,
// so an archive this build cannot rebuild goes back into the file untouched, and so do the
// file's other top-level entries.
//
// Threads: the shelf application's.
#pragma once

#include <memory>
#include <vector>

#include "kit/app/Message.h"
#include "kit/support/Rect.h"

class Preferences;

struct ShelfEntry {
	BMessage archive;
	BRect frame;
};

class ShelfStore {
public:
	ShelfStore();
	~ShelfStore();

	// The entries the file held at start; entries that are not a message with an "Archive"
	// message are dropped (there is nothing to rebuild from them), and one without a valid
	// "Frame" is placed at the screen's corner.
	std::vector<ShelfEntry> Load() const;
	// Writes `entries` when they differ from what was last written or read. B_OK also when
	// nothing needed writing.
	status_t Save(const std::vector<ShelfEntry>& entries);

private:
	std::unique_ptr<Preferences> fStore;
	std::vector<char> fWritten;   // the flattened store as the file holds it
};

// The message the file holds for `entries` (for tests and Save).
BMessage ShelfMessage(const std::vector<ShelfEntry>& entries);
std::vector<ShelfEntry> ShelfEntries(const BMessage& message);
