#pragma once
// The colour button's palette: 21 columns by 12 rows of cells on a 12-pixel grid
// with one-pixel black lines. Column 1 holds greys and the primaries, columns 0 and 2
// are black, columns 3 to 20 the 216 colours whose channels are multiples of 0x33.
// Everything here works on the palette's own 253 x 145 picture, in its pixels.

#include "gfx/Bitmap32.h"

#include <optional>

// TColor's "no colour": a colour button that allows transparency shows it as such.
constexpr TColor clNone = 0x1FFFFFFF;

namespace colorpalette {

constexpr int kColumns = 21;
constexpr int kRows = 12;
constexpr int kCell = 12;                    // grid step
constexpr int kWidth = kColumns * kCell + 1; // 253, the right-hand grid line included
constexpr int kHeight = kRows * kCell + 1;   // 145

struct TCell {
    int Column = 0;
    int Row = 0;
    friend bool operator==(const TCell&, const TCell&) = default;
};

// The colour of a cell (opaque); column 0..20, row 0..11.
TColor32 CellColor(TCell cell);
// The cell's outline rectangle, grid lines included: (12c, 12r) to (12c + 13, 12r + 13).
TRect CellFrame(TCell cell);

// The palette picture: cells filled, every grid line black.
Bitmap32 PalettePicture();

// The cell a pointer at (x, y) hovers: none on a grid line or outside the cells.
std::optional<TCell> CellAt(int x, int y);

// The cell that marks selected: the first, columns in order and rows within each
// column, whose colour equals it, skipping black in column 0 (so black marks the top
// of column 1). None when the colour is not in the palette.
std::optional<TCell> MarkedCell(TColor selected);

// Outlines cell in the picture: white when marked, black otherwise.
void DrawCellFrame(Bitmap32& picture, TCell cell, bool marked);

} // namespace colorpalette
