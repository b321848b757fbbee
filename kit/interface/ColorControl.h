// BColorControl: a colour picker: a palette of 256 cells (grey, red, green and blue ramps,
// then hues in four shades) and red, green and blue entry fields. A click or drag over the
// cells, the arrow keys, or an edit in a field changes the colour and sends the message.
// The value is the platform's packed colour: red << 24 | green << 16 | blue << 8. Window
// thread.
#pragma once

#include "kit/interface/Control.h"

class BTextControl;

// Columns of the cell grid; rows are 256 / columns.
enum color_control_layout {
	B_CELLS_4x64 = 4,
	B_CELLS_8x32 = 8,
	B_CELLS_16x16 = 16,
	B_CELLS_32x8 = 32,
	B_CELLS_64x4 = 64,
};

class BColorControl : public BControl {
public:
	// Placed with its left-top at `leftTop` and sized to its preferred size. `cellSize` is
	// clamped to 2..64 pixels. Takes ownership of `message`. `useOffscreen` is accepted for
	// the platform's sake; drawing is always buffered.
	BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
		const char* name, BMessage* message = nullptr, bool useOffscreen = false);
	~BColorControl() override;

	void Draw(BRect updateRect) override;
	void MouseDown(BPoint where) override;
	void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
	void MouseUp(BPoint where) override;
	void KeyDown(const char* bytes, int32 numBytes) override;
	void SetEnabled(bool enabled) override;
	void GetPreferredSize(float* width, float* height) override;

	// The packed colour; the low byte is ignored. Updates the fields; sends nothing.
	void SetValue(int32 value) override;
	void SetValue(rgb_color color);
	rgb_color ValueAsColor() const;   // alpha 255

	color_control_layout Layout() const { return fLayout; }
	float CellSize() const { return fCellSize; }
	// The colour of cell (column, row) of this layout; black outside the grid.
	rgb_color CellColor(int32 column, int32 row) const;
	// The cell at `where` (view coordinates); false outside the grid.
	bool CellAt(BPoint where, int32* column, int32* row) const;

	// The colour of palette entry `index` (0..255), row-major in 32 columns.
	static rgb_color PaletteColor(int32 index);

private:
	int32 Columns() const { return int32(fLayout); }
	int32 Rows() const { return 256 / int32(fLayout); }
	BRect GridFrame() const;   // the cells' outline, frame included
	BRect CellRect(int32 column, int32 row) const;
	void UserPicked(rgb_color color);
	void FieldEdited();
	void UpdateFields();

	color_control_layout fLayout;
	float fCellSize;
	BTextControl* fRed = nullptr;     // children; owned by the view tree
	BTextControl* fGreen = nullptr;
	BTextControl* fBlue = nullptr;
	int32 fCursor = -1;               // keyboard cell, -1 before the first arrow key
	bool fFieldEditing = false;       // a field's edit is being applied: keep its text
};
