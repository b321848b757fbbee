// BClipboard: the clipboard programs share, as a message. Plain text travels as "text/plain"
// (B_MIME_TYPE data, no terminating NUL), the one kind other desktop programs exchange with
// Kez; other fields stay in this process. be_clipboard is the desktop's clipboard (X11: the
// CLIPBOARD selection; headless: one in memory). Use it as the platform does:
//
//     if (be_clipboard->Lock()) {
//         be_clipboard->Clear();
//         be_clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text, length);
//         be_clipboard->Commit();
//         be_clipboard->Unlock();
//     }
//
// Locking reads what the clipboard holds now; another program that holds it has
// kReadTimeout to answer (the caller's thread waits, never the display's). Any thread.
#pragma once

#include <memory>
#include <string>

#include "kit/app/Message.h"
#include "kit/support/Locker.h"

class BClipboard {
public:
	static constexpr bigtime_t kReadTimeout = 1000000;

	// "system" is the desktop's clipboard; any other name one of this process alone.
	explicit BClipboard(const char* name, bool transient = false);
	~BClipboard();

	BClipboard(const BClipboard&) = delete;
	BClipboard& operator=(const BClipboard&) = delete;

	const char* Name() const { return fName.c_str(); }

	// Takes the clipboard for the calling thread (again, if it holds it) and, when it was not
	// held, reads the data anew. False only when the clipboard is gone.
	bool Lock();
	void Unlock();
	bool IsLocked() const;

	// With the clipboard locked. Clear empties Data(); Commit hands it to the clipboard
	// (counted by LocalCount); Revert reads the clipboard's data again. B_NOT_ALLOWED when not
	// locked by the caller.
	status_t Clear();
	status_t Commit();
	status_t Revert();
	// The data, to read or fill; null unless the caller holds the lock. Owned by the clipboard.
	BMessage* Data() const;

	// How many times this process committed to it.
	uint32 LocalCount() const;

private:
	void Read();

	const std::string fName;
	const bool fShared;           // the desktop's, not this process's alone
	mutable BLocker fLock;
	std::unique_ptr<BMessage> fData;   // guarded by fLock
	uint32 fCount = 0;                 // guarded by fLock
	std::string fCommitted;            // guarded by fLock; the text last committed
};

// The desktop's clipboard; never deleted.
extern BClipboard* be_clipboard;
