// BColorControl: the palette grid, its entry fields and the value. Window thread.
#include "kit/interface/ColorControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "kit/app/Message.h"
#include "kit/interface/ControlLook.h"
#include "kit/interface/TextControl.h"

using kit::ControlLook;

namespace {

constexpr float kFieldGap = 8;   // between the grid and the fields

// Only digits go into the channel fields. Each edit is applied at once, in the same key
// event, so a fast typist's keys are never applied out of order with the text.
class ChannelField : public BTextControl {
public:
	ChannelField(BRect frame, const char* label, std::function<void()> edited)
		: BTextControl(frame, nullptr, label, "0", nullptr, B_FOLLOW_NONE,
			  B_WILL_DRAW | B_NAVIGABLE),
		  fEdited(std::move(edited))
	{
		SetMaxBytes(3);
		SetModificationMessage(new BMessage());
	}

	status_t Invoke(BMessage* message) override
	{
		if (message != nullptr && message == ModificationMessage())
			fEdited();
		return B_OK;
	}

protected:
	bool AcceptsCharacter(const char* bytes, int32 numBytes) const override
	{
		return numBytes == 1 && bytes[0] >= '0' && bytes[0] <= '9';
	}

private:
	std::function<void()> fEdited;
};

uint8 Channel(double value)
{
	return uint8(std::clamp(std::lround(value), 0L, 255L));
}

// Hue in turns (0..1), saturation and brightness 0..1.
rgb_color FromHsv(double hue, double saturation, double value)
{
	double h = (hue - std::floor(hue)) * 6;
	int sector = int(h) % 6;
	double f = h - std::floor(h);
	double p = value * (1 - saturation);
	double q = value * (1 - saturation * f);
	double t = value * (1 - saturation * (1 - f));
	double r = value, g = t, b = p;
	switch (sector) {
		case 1: r = q; g = value; b = p; break;
		case 2: r = p; g = value; b = t; break;
		case 3: r = p; g = q; b = value; break;
		case 4: r = t; g = p; b = value; break;
		case 5: r = value; g = p; b = q; break;
		default: break;
	}
	return make_color(Channel(r * 255), Channel(g * 255), Channel(b * 255));
}

int32 FieldValue(const BTextControl* field)
{
	return std::clamp(int32(std::strtol(field->Text(), nullptr, 10)), 0, 255);
}

}  // namespace

BColorControl::BColorControl(BPoint leftTop, color_control_layout layout, float cellSize,
	const char* name, BMessage* message, bool)
	: BControl(BRect(leftTop, leftTop + BPoint(10, 10)), name, nullptr, message,
		  B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE),
	  fLayout(layout), fCellSize(cellSize)
{
	switch (layout) {
		case B_CELLS_4x64: case B_CELLS_8x32: case B_CELLS_16x16: case B_CELLS_32x8:
		case B_CELLS_64x4:
			break;
		default:
			fLayout = B_CELLS_32x8;
	}
	if (!std::isfinite(fCellSize))
		fCellSize = 8;
	fCellSize = std::clamp(std::floor(fCellSize), 2.0f, 64.0f);

	// The fields are children: AddChild hands them to this view, which deletes them.
	BRect grid = GridFrame();
	float x = grid.right + 1 + kFieldGap;
	const char* labels[] = {"Red:", "Green:", "Blue:"};
	BTextControl** fields[] = {&fRed, &fGreen, &fBlue};
	float divider = 0;
	for (const char* label : labels)
		divider = std::max(divider, std::ceil(StringWidth(label)) + 6);
	float fieldWidth = divider + std::ceil(StringWidth("0000")) + 10;
	for (int i = 0; i < 3; i++) {
		auto* field = new ChannelField(BRect(x, 0, x + fieldWidth - 1, 10), labels[i],
			[this] { FieldEdited(); });
		float height;
		field->GetPreferredSize(nullptr, &height);
		field->ResizeTo(fieldWidth - 1, height);
		field->SetDivider(divider);
		*fields[i] = field;
		AddChild(field);
	}
	float height = fRed->Bounds().Height() + 1;
	float gap = std::max(2.0f, std::floor((grid.Height() + 1 - 3 * height) / 2));
	for (int i = 0; i < 3; i++)
		(*fields[i])->MoveTo(x, i * (height + gap));
	ResizeToPreferred();
	SetValue(0);
}

BColorControl::~BColorControl() = default;

BRect BColorControl::GridFrame() const
{
	return BRect(0, 0, Columns() * fCellSize + 1, Rows() * fCellSize + 1);
}

BRect BColorControl::CellRect(int32 column, int32 row) const
{
	float left = 1 + column * fCellSize;
	float top = 1 + row * fCellSize;
	return BRect(left, top, left + fCellSize - 1, top + fCellSize - 1);
}

rgb_color BColorControl::PaletteColor(int32 index)
{
	if (index < 0 || index > 255)
		return make_color(0, 0, 0);
	int32 row = index / 32;
	int32 column = index % 32;
	double ramp = column * 255.0 / 31;
	double hue = column / 32.0;
	switch (row) {
		case 0: return make_color(Channel(ramp), Channel(ramp), Channel(ramp));
		case 1: return make_color(Channel(ramp), 0, 0);
		case 2: return make_color(0, Channel(ramp), 0);
		case 3: return make_color(0, 0, Channel(ramp));
		case 4: return FromHsv(hue, 1, 1);
		case 5: return FromHsv(hue, 0.45, 1);
		case 6: return FromHsv(hue, 1, 0.6);
		default: return FromHsv(hue, 0.5, 0.35);
	}
}

rgb_color BColorControl::CellColor(int32 column, int32 row) const
{
	if (column < 0 || row < 0 || column >= Columns() || row >= Rows())
		return make_color(0, 0, 0);
	return PaletteColor(row * Columns() + column);
}

bool BColorControl::CellAt(BPoint where, int32* column, int32* row) const
{
	BRect grid = GridFrame().InsetByCopy(1, 1);
	if (!grid.Contains(where))
		return false;
	*column = std::clamp(int32((where.x - grid.left) / fCellSize), 0, Columns() - 1);
	*row = std::clamp(int32((where.y - grid.top) / fCellSize), 0, Rows() - 1);
	return true;
}

void BColorControl::Draw(BRect updateRect)
{
	bool enabled = IsEnabled();
	BRect grid = GridFrame();
	ControlLook::DrawFrame(this, grid,
		IsFocusShown() && enabled ? ControlLook::FocusColor() : ControlLook::BorderColor(enabled));
	rgb_color current = ValueAsColor();
	int32 marked = -1;
	for (int32 row = 0; row < Rows(); row++) {
		for (int32 column = 0; column < Columns(); column++) {
			BRect cell = CellRect(column, row);
			if (!cell.Intersects(updateRect))
				continue;
			rgb_color color = CellColor(column, row);
			if (color == current && marked < 0)
				marked = row * Columns() + column;
			// Disabled cells are washed out towards the panel so the grid reads as inactive.
			SetHighColor(enabled ? color : tint_color(color, B_LIGHTEN_1_TINT));
			FillRect(cell);
		}
	}
	int32 outlined = fCursor >= 0 && IsFocusShown() ? fCursor : marked;
	if (outlined >= 0 && enabled) {
		BRect cell = CellRect(outlined % Columns(), outlined / Columns());
		rgb_color color = CellColor(outlined % Columns(), outlined / Columns());
		bool light = color.red * 3 + color.green * 6 + color.blue > 1280;
		SetHighColor(light ? make_color(0, 0, 0) : make_color(255, 255, 255));
		StrokeRect(cell);
	}
}

void BColorControl::MouseDown(BPoint where)
{
	if (!IsEnabled())
		return;
	int32 column, row;
	if (!CellAt(where, &column, &row))
		return;
	MakeFocus(true);
	SetTracking(true);
	fCursor = row * Columns() + column;
	UserPicked(CellColor(column, row));
}

void BColorControl::MouseMoved(BPoint where, uint32, const BMessage*)
{
	int32 column, row;
	if (!IsTracking() || !CellAt(where, &column, &row))
		return;
	fCursor = row * Columns() + column;
	UserPicked(CellColor(column, row));
}

void BColorControl::MouseUp(BPoint)
{
	SetTracking(false);
}

void BColorControl::KeyDown(const char* bytes, int32 numBytes)
{
	if (!IsEnabled() || numBytes != 1) {
		BControl::KeyDown(bytes, numBytes);
		return;
	}
	int32 cursor = std::max(fCursor, 0);
	int32 column = cursor % Columns();
	int32 row = cursor / Columns();
	switch (uint8(bytes[0])) {
		case B_LEFT_ARROW: column = std::max(column - 1, 0); break;
		case B_RIGHT_ARROW: column = std::min(column + 1, Columns() - 1); break;
		case B_UP_ARROW: row = std::max(row - 1, 0); break;
		case B_DOWN_ARROW: row = std::min(row + 1, Rows() - 1); break;
		default:
			BControl::KeyDown(bytes, numBytes);
			return;
	}
	fCursor = row * Columns() + column;
	UserPicked(CellColor(column, row));
	Invalidate(GridFrame());
}

void BColorControl::FieldEdited()
{
	if (!IsEnabled())
		return;
	fFieldEditing = true;
	UserPicked(make_color(uint8(FieldValue(fRed)), uint8(FieldValue(fGreen)),
		uint8(FieldValue(fBlue))));
	fFieldEditing = false;
}

void BColorControl::UserPicked(rgb_color color)
{
	color.alpha = 255;
	if (color == ValueAsColor())
		return;
	SetValue(color);
	Invoke();
}

void BColorControl::SetValue(int32 value)
{
	int32 packed = int32(uint32(value) & 0xffffff00u);
	if (packed != Value()) {
		BControl::SetValue(packed);
		Invalidate(GridFrame());
	}
	UpdateFields();
}

void BColorControl::SetValue(rgb_color color)
{
	SetValue(int32((uint32(color.red) << 24) | (uint32(color.green) << 16)
		| (uint32(color.blue) << 8)));
}

rgb_color BColorControl::ValueAsColor() const
{
	uint32 value = uint32(Value());
	return make_color(uint8(value >> 24), uint8(value >> 16), uint8(value >> 8));
}

void BColorControl::UpdateFields()
{
	// While the user types in a field, its text stays as typed (a leading zero, an empty
	// field); only values out of range are written back.
	rgb_color color = ValueAsColor();
	uint8 channels[] = {color.red, color.green, color.blue};
	BTextControl* fields[] = {fRed, fGreen, fBlue};
	for (int i = 0; i < 3; i++) {
		char text[8];
		snprintf(text, sizeof(text), "%d", channels[i]);
		if (fFieldEditing && std::strtol(fields[i]->Text(), nullptr, 10) <= 255)
			continue;
		if (strcmp(fields[i]->Text(), text) != 0)
			fields[i]->SetText(text);
	}
}

void BColorControl::SetEnabled(bool enabled)
{
	BControl::SetEnabled(enabled);
	for (BTextControl* field : {fRed, fGreen, fBlue})
		field->SetEnabled(enabled);
}

void BColorControl::GetPreferredSize(float* width, float* height)
{
	BRect grid = GridFrame();
	BRect fields = fBlue->Frame() | fRed->Frame();
	if (width != nullptr)
		*width = std::max(grid.right, fields.right);
	if (height != nullptr)
		*height = std::max(grid.bottom, fields.bottom);
}
