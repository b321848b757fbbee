// ShelfStore: the file's layout and the write-when-changed rule.
#include "shelf/ShelfStore.h"

#include <cmath>

#include "kit/app/MessageFlatten.h"
#include "kit/interface/DesktopShelf.h"
#include "prefs/Preferences.h"

namespace {

const char* const kReplicantField = "Replicant";
const char* const kArchiveField = "Archive";
const char* const kFrameField = "Frame";
constexpr float kMaxCoordinate = 32767;

bool SaneFrame(BRect frame)
{
	for (float value : {frame.left, frame.top, frame.right, frame.bottom}) {
		if (!std::isfinite(value) || std::fabs(value) > kMaxCoordinate)
			return false;
	}
	return frame.IsValid();
}

std::vector<char> Flattened(const BMessage& message)
{
	std::vector<char> bytes;
	if (kit::FlattenMessage(message, &bytes) != B_OK)
		bytes.clear();
	return bytes;
}

void AddEntries(BMessage* message, const std::vector<ShelfEntry>& entries)
{
	for (const ShelfEntry& entry : entries) {
		BMessage item;
		item.AddMessage(kArchiveField, &entry.archive);
		item.AddRect(kFrameField, entry.frame);
		message->AddMessage(kReplicantField, &item);
	}
}

}  // namespace

BMessage ShelfMessage(const std::vector<ShelfEntry>& entries)
{
	BMessage message;
	AddEntries(&message, entries);
	return message;
}

std::vector<ShelfEntry> ShelfEntries(const BMessage& message)
{
	std::vector<ShelfEntry> entries;
	BMessage item;
	for (int32 i = 0; message.FindMessage(kReplicantField, i, &item) == B_OK; i++) {
		ShelfEntry entry;
		if (item.FindMessage(kArchiveField, &entry.archive) != B_OK)
			continue;
		// The archive is the chart's settings: a place that makes no sense loses only the
		// place. The shelf sizes the window to its chart and brings it onto the screen.
		if (item.FindRect(kFrameField, &entry.frame) != B_OK || !SaneFrame(entry.frame))
			entry.frame = BRect(0, 0, 0, 0);
		entries.push_back(std::move(entry));
	}
	return entries;
}

ShelfStore::ShelfStore()
	:
	fStore(std::make_unique<Preferences>(kit::kDesktopShelfSignature, false))
{
	fWritten = Flattened(*fStore);
}

ShelfStore::~ShelfStore() = default;

std::vector<ShelfEntry> ShelfStore::Load() const
{
	return ShelfEntries(*fStore);
}

status_t ShelfStore::Save(const std::vector<ShelfEntry>& entries)
{
	// Only the replicants are ours to replace: whatever else the file holds (a newer shelf's
	// own entries) goes back as it was read.
	Preferences& store = *fStore;
	store.Lock();
	store.RemoveName(kReplicantField);
	AddEntries(&store, entries);
	store.Unlock();
	std::vector<char> bytes = Flattened(store);
	if (!bytes.empty() && bytes == fWritten)
		return B_OK;
	status_t status = fStore->Sync();
	if (status == B_OK)
		fWritten = std::move(bytes);
	return status;
}
