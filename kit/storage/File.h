// BFile: an open regular file, readable and writable as a BPositionIO. The open modes are
// those of StorageDefs.h. Reads and writes go straight to the descriptor (no buffering);
// a short count is returned as it is, so ReadExactly/WriteExactly report it. Links are
// followed. Not thread-safe; a file belongs to one user.
#pragma once

#include "kit/storage/Node.h"
#include "kit/storage/StorageDefs.h"
#include "kit/support/DataIO.h"

class BFile : public BNode, public BPositionIO {
public:
	BFile() = default;
	BFile(const char* path, uint32 openMode);
	BFile(const entry_ref* ref, uint32 openMode);
	BFile(const BEntry* entry, uint32 openMode);
	BFile(const BDirectory* dir, const char* path, uint32 openMode);
	~BFile() override = default;

	// Opens the file; B_IS_A_DIRECTORY for a folder, B_FILE_EXISTS with B_FAIL_IF_EXISTS,
	// B_ENTRY_NOT_FOUND when missing without B_CREATE_FILE. New files get mode 0666 less the
	// umask.
	status_t SetTo(const char* path, uint32 openMode);
	status_t SetTo(const entry_ref* ref, uint32 openMode);
	status_t SetTo(const BEntry* entry, uint32 openMode);
	status_t SetTo(const BDirectory* dir, const char* path, uint32 openMode);
	void Unset() override;

	bool IsReadable() const;
	bool IsWritable() const;

	ssize_t Read(void* buffer, size_t size) override;
	ssize_t Write(const void* buffer, size_t size) override;
	ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
	ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
	off_t Seek(off_t position, uint32 seekMode) override;
	off_t Position() const override;
	status_t GetSize(off_t* size) const override;
	status_t SetSize(off_t size) override;

private:
	uint32 fMode = 0;
};
