// BClipboard: the message kept here, its plain text exchanged through the display.
#include "kit/app/Clipboard.h"

#include <cstring>

#include "kit/display/Display.h"
#include "kit/support/Autolock.h"

BClipboard* be_clipboard = new BClipboard("system");

BClipboard::BClipboard(const char* name, bool)
	:
	fName(name != nullptr ? name : ""),
	fShared(fName == "system"),
	fLock("clipboard"),
	fData(std::make_unique<BMessage>())
{
}

BClipboard::~BClipboard() = default;

bool BClipboard::Lock()
{
	if (!fLock.Lock())
		return false;
	if (fLock.CountLocks() == 1)
		Read();
	return true;
}

void BClipboard::Unlock()
{
	fLock.Unlock();
}

bool BClipboard::IsLocked() const
{
	return fLock.IsLocked();
}

void BClipboard::Read()
{
	if (!fShared)
		return;
	kit::Display* display = kit::Display::Default();
	if (display == nullptr)
		return;
	std::string text;
	status_t status = display->GetSelectionText(kit::Selection::Clipboard, &text, kReadTimeout);
	// Still what this process committed: its other fields stay. What another program holds
	// replaces it; nothing there, or no answer in time, leaves an empty clipboard.
	if (status == B_OK && text == fCommitted)
		return;
	fData = std::make_unique<BMessage>();
	if (status == B_OK)
		fData->AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()));
}

status_t BClipboard::Clear()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	fData->MakeEmpty();
	return B_OK;
}

status_t BClipboard::Commit()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	fCount++;
	if (!fShared)
		return B_OK;
	kit::Display* display = kit::Display::Default();
	if (display == nullptr)
		return B_ERROR;
	const void* data = nullptr;
	ssize_t size = 0;
	std::string text;
	if (fData->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK && size > 0) {
		const auto* bytes = static_cast<const char*>(data);
		text.assign(bytes, strnlen(bytes, size_t(size)));
	}
	display->SetSelectionText(kit::Selection::Clipboard, text);
	fCommitted = text;
	return B_OK;
}

status_t BClipboard::Revert()
{
	if (!IsLocked())
		return B_NOT_ALLOWED;
	Read();
	return B_OK;
}

BMessage* BClipboard::Data() const
{
	return IsLocked() ? fData.get() : nullptr;
}

uint32 BClipboard::LocalCount() const
{
	BAutolock lock(fLock);
	return fCount;
}
