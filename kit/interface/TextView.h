// BTextView: multi-line text shown in a view, with tab stops and word wrapping inside a text
// rectangle. A selectable view takes a selection from the keys and the pointer
// (kit::TextEditing's rules, plus Up and Down by lines, a triple click for a line), drawn
// highlighted while it has the focus; an editable one also takes typing, Return, Tab,
// Backspace and Delete, which replace the selection. Files: TextView.cpp (layout, drawing),
// TextViewEditing.cpp (the selection, keys and pointer). Window thread. FIXME: no scrolling.
#pragma once

#include <string>
#include <vector>

#include "kit/interface/TextEditing.h"
#include "kit/interface/View.h"

class BTextView : public BView, public kit::EditableText {
public:
	// `textRect` is in view coordinates: where lines start and, with word wrap, where they
	// break. Text is drawn in the plain font, in the document text colour.
	BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
		uint32 flags);
	// With a font (null: the plain font) and a text colour (null: the document text colour).
	BTextView(BRect frame, const char* name, BRect textRect, const BFont* font,
		const rgb_color* color, uint32 resizingMode, uint32 flags);
	~BTextView() override;

	void Draw(BRect updateRect) override;
	void AttachedToWindow() override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void MakeFocus(bool focus = true) override;

	// Copies the text (null: empty); `length` bytes, cut at a terminating zero; the selection
	// becomes an empty one at the end. Redraws.
	void SetText(const char* text);
	void SetText(const char* text, int32 length);
	const char* Text() const { return fText.c_str(); }   // valid until the next SetText
	int32 TextLength() const { return int32(fText.size()); }

	void SetTextRect(BRect rect);
	BRect TextRect() const { return fTextRect; }
	// Tab stops every `width` pixels from the text rectangle's left edge (at least 1).
	void SetTabWidth(float width);
	float TabWidth() const { return fTabWidth; }
	void SetWordWrap(bool wrap);
	bool DoesWordWrap() const { return fWordWrap; }
	// Only the attributes in `mask` are taken from `font` (null: none); null colour keeps it.
	void SetFontAndColor(const BFont* font, uint32 mask = B_FONT_ALL,
		const rgb_color* color = nullptr);

	// Editable implies selectable for the keys and pointer.
	void MakeEditable(bool editable = true) { fEditable = editable; }
	bool IsEditable() const { return fEditable; }
	void MakeSelectable(bool selectable = true) { fSelectable = selectable; }
	bool IsSelectable() const { return fSelectable; }

	// kit::EditableText (any view's text can be selected by calls; only an editable one
	// takes ReplaceSelection). Inserting keeps every byte but zeros; the text stays UTF-8 as
	// long as what goes in is.
	void GetSelection(int32* start, int32* end) const override;
	void Select(int32 start, int32 end) override;
	void SelectAll() override;
	std::string SelectedText() const override;
	bool AcceptsEdits() const override { return fEditable; }
	bool ReplaceSelection(const char* text, int32 length) override;
	// The byte offset nearest to `where` (view coordinates), and where an offset is drawn:
	// the left edge of its character, at the top of its line.
	int32 OffsetAt(BPoint where) const;
	BPoint PointAt(int32 offset) const;

	// Lines as laid out for the current text rectangle (wrapped lines count).
	int32 CountLines() const;
	float LineHeight() const;

private:
	struct Line {
		int32 start;    // byte offset in fText
		int32 length;   // bytes, without the newline
	};

	void Init(BRect textRect, const BFont* font, const rgb_color* color);
	void Relayout();
	// Pixel width of `length` bytes at `start`, tabs expanded from x = `startX`.
	float MeasureRun(int32 start, int32 length, float startX) const;
	void LayoutParagraph(int32 start, int32 end);
	// Draws bytes [from, to) of a line (no newline in them) from x, tabs stopping as laid out.
	void DrawSegment(int32 from, int32 to, float x, float baseline);
	void DrawSelection(const Line& line, float top, float baseline);
	size_t LineIndexOf(int32 offset) const;
	bool MoveByKey(uint8 key, uint32 modifiers);
	bool EditByKey(uint8 key, uint32 modifiers);
	void SelectionChanged(const kit::TextSelection& before);

	std::string fText;
	BRect fTextRect;
	float fTabWidth = 28;
	bool fWordWrap = true;
	bool fEditable = true;
	bool fSelectable = true;
	rgb_color fTextColor;
	std::vector<Line> fLines;
	kit::TextSelection fSelection;
	bool fTracking = false;     // a press drags the selection
	int32 fPressClicks = 0;
	int32 fUnitStart = 0;       // the word or line the press took
	int32 fUnitEnd = 0;
	float fGoalX = -1;          // Up and Down keep to this x (-1: the caret's own)
};
