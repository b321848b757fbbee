// The clipboard's side of the text fields: the hooks they call and the three operations.
#include "kit/interface/TextViewClipboard.h"

#include <cstring>
#include <string>

#include "kit/app/AppDefs.h"
#include "kit/app/Clipboard.h"
#include "kit/display/Display.h"
#include "kit/interface/View.h"

namespace kit {

bool CopyText(const EditableText& field, BClipboard* clipboard)
{
	std::string text = field.SelectedText();
	if (text.empty() || clipboard == nullptr || !clipboard->Lock())
		return false;
	clipboard->Clear();
	clipboard->Data()->AddData("text/plain", B_MIME_TYPE, text.data(), ssize_t(text.size()));
	clipboard->Commit();
	clipboard->Unlock();
	return true;
}

bool CutText(EditableText& field, BClipboard* clipboard)
{
	if (!field.AcceptsEdits() || !CopyText(field, clipboard))
		return false;
	return field.ReplaceSelection("", 0);
}

bool PasteText(EditableText& field, BClipboard* clipboard)
{
	if (!field.AcceptsEdits() || clipboard == nullptr || !clipboard->Lock())
		return false;
	std::string text;
	const void* data = nullptr;
	ssize_t size = 0;
	if (clipboard->Data()->FindData("text/plain", B_MIME_TYPE, &data, &size) == B_OK)
		text.assign(static_cast<const char*>(data), size_t(size));
	clipboard->Unlock();
	// The field checks each character as if typed (a one-line field stops at a newline).
	return !text.empty() && field.ReplaceSelection(text.data(), int32(text.size()));
}

bool HandleEditCommand(BView* focus, uint32 command)
{
	auto* field = dynamic_cast<EditableText*>(focus);
	if (field == nullptr)
		return false;
	switch (command) {
		case B_CUT:
			CutText(*field, be_clipboard);
			return true;
		case B_COPY:
			CopyText(*field, be_clipboard);
			return true;
		case B_PASTE:
			PasteText(*field, be_clipboard);
			return true;
		case B_SELECT_ALL:
			field->SelectAll();
			return true;
		default:
			return false;
	}
}

namespace {

bool CommandKey(BView*, EditableText* field, uint8 key)
{
	// Some keyboards send Ctrl+X as the control character.
	if (key >= 1 && key <= 26)
		key = uint8('a' + key - 1);
	switch (key) {
		case 'x':
			CutText(*field, be_clipboard);
			return true;
		case 'c':
			CopyText(*field, be_clipboard);
			return true;
		case 'v':
			PasteText(*field, be_clipboard);
			return true;
		default:
			return false;
	}
}

void SelectionChanged(BView*, EditableText* field)
{
	// As on every X desktop, the last selection stays PRIMARY when it is emptied again.
	std::string text = field->SelectedText();
	Display* display = Display::Default();
	if (!text.empty() && display != nullptr)
		display->SetSelectionText(Selection::Primary, text);
}

bool MiddleClick(BView*, EditableText* field, int32 offset)
{
	Display* display = Display::Default();
	if (!field->AcceptsEdits() || display == nullptr)
		return false;
	std::string text;
	if (display->GetSelectionText(Selection::Primary, &text, BClipboard::kReadTimeout) != B_OK)
		return true;
	field->Select(offset, offset);
	field->ReplaceSelection(text.data(), int32(text.size()));
	return true;
}

}  // namespace

void InstallTextClipboard()
{
	TextEditHooks hooks;
	hooks.commandKey = CommandKey;
	hooks.selectionChanged = SelectionChanged;
	hooks.middleClick = MiddleClick;
	SetTextEditHooks(hooks);
}

}  // namespace kit
