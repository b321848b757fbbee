// BTextView: multi-line text shown in a view, with tab stops and word wrapping inside a text
// rectangle. This version displays text only: it keeps the editable and selectable states
// but edits nothing (FIXME: no editing, selection or scrolling yet). Window thread.
#pragma once

#include <string>
#include <vector>

#include "kit/interface/View.h"

class BTextView : public BView {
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

	// Copies the text (null: empty); `length` bytes, cut at a terminating zero. Redraws.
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

	void MakeEditable(bool editable = true) { fEditable = editable; }
	bool IsEditable() const { return fEditable; }
	void MakeSelectable(bool selectable = true) { fSelectable = selectable; }
	bool IsSelectable() const { return fSelectable; }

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

	std::string fText;
	BRect fTextRect;
	float fTabWidth = 28;
	bool fWordWrap = true;
	bool fEditable = true;
	bool fSelectable = true;
	rgb_color fTextColor;
	std::vector<Line> fLines;
};
