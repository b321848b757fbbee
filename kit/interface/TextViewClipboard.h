// Cut, copy and paste in the kit's text fields and views (any kit::EditableText), as desktop
// users expect: Ctrl+X, Ctrl+C and Ctrl+V on be_clipboard; a selection made with the keys or
// the pointer becomes the PRIMARY selection, which a middle click pastes where it lands.
// Window thread, with the field's window locked.
#pragma once

#include "kit/interface/TextEditing.h"
#include "kit/support/SupportDefs.h"

class BClipboard;

namespace kit {

// Plugs the clipboard into every text field and view (kit::TextEditHooks). BApplication
// does it at its start; tests without one call it themselves.
void InstallTextClipboard();

// Copies the selection (when there is one) to `clipboard`; Cut then deletes it, if the text
// may be edited. Paste replaces the selection with the clipboard's plain text. Each returns
// whether it did something.
bool CutText(EditableText& field, BClipboard* clipboard);
bool CopyText(const EditableText& field, BClipboard* clipboard);
bool PasteText(EditableText& field, BClipboard* clipboard);

// An Edit menu's B_CUT, B_COPY, B_PASTE or B_SELECT_ALL for `focus`, when it is a text field
// or view (on be_clipboard); false when it is not one, or `command` is none of them. Windows
// send them here when no handler of their own takes them.
bool HandleEditCommand(BView* focus, uint32 command);

}  // namespace kit
