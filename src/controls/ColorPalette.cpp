/*
 * Derives everything about the palette from cell coordinates alone: colours, outline rectangles,
 * the full picture, hit testing and the search for a colour's cell. No state is stored.
 */
#include "controls/ColorPalette.h"

namespace colorpalette {

namespace {
constexpr TColor32 kBlack = 0xFF000000;
constexpr TColor32 kWhite = 0xFFFFFFFF;

// Column 1, from the top.
constexpr TColor32 kGreyColumn[kRows] = {0xFF000000, 0xFF333333, 0xFF666666, 0xFF999999,
                                         0xFFCCCCCC, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00,
                                         0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF};
} // namespace

TColor32 CellColor(TCell cell) {
    if (cell.Column == 1) return kGreyColumn[cell.Row];
    if (cell.Column < 3) return kBlack;
    const int c = cell.Column - 3;
    // For columns 3 to 20, c runs 0 to 17. Red is c / 6, plus 3 in rows 6 to 11; green is c % 6
    // and blue is row % 6; each is times 0x33. Column 10, row 8 gives c = 7, so red is 4 * 0x33 =
    // 0xCC, green 0x33 and blue 0x66.
    const std::uint32_t red = std::uint32_t((cell.Row < 6 ? 0 : 3) + c / 6) * 0x33;
    const std::uint32_t green = std::uint32_t(c % 6) * 0x33;
    const std::uint32_t blue = std::uint32_t(cell.Row % 6) * 0x33;
    return color32::Make(red, green, blue);
}

TRect CellFrame(TCell cell) {
    const int x = cell.Column * kCell;
    const int y = cell.Row * kCell;
    // The frame is 13 pixels wide and high, so neighbouring cells share their border lines.
    return {x, y, x + kCell + 1, y + kCell + 1};
}

Bitmap32 PalettePicture() {
    Bitmap32 picture(kWidth, kHeight);
    picture.Clear(kBlack);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            const TRect f = CellFrame({c, r});
            // Filling one pixel inside the frame leaves untouched the black grid that the clear
            // laid down.
            picture.FillRect({f.Left + 1, f.Top + 1, f.Right - 1, f.Bottom - 1}, CellColor({c, r}));
        }
    return picture;
}

std::optional<TCell> CellAt(int x, int y) {
    // Negatives are tested first because integer division rounds toward zero: x = -5 would
    // otherwise land in column 0.
    if (x < 0 || y < 0) return std::nullopt;
    const TCell cell{x / kCell, y / kCell};
    if (cell.Column >= kColumns || cell.Row >= kRows) return std::nullopt;
    // For example, x = 30, y = 13 gives column 2, row 1, while x = 24 lies on a grid line.
    if (x % kCell == 0 || y % kCell == 0) return std::nullopt; // on a grid line
    return cell;
}

std::optional<TCell> MarkedCell(TColor selected) {
    const TColor32 wanted = color32::FromColor(selected);
    if ((selected & 0xFF000000) != 0) return std::nullopt; // clNone and system colours
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            const TColor32 colour = CellColor({c, r});
            // Column 1 is searched before the colour cube. So white marks column 1, row 5 rather
            // than column 20, row 11, and the primaries also mark column 1.
            if (colour == wanted && (colour != kBlack || c != 0)) return TCell{c, r};
        }
    return std::nullopt;
}

void DrawCellFrame(Bitmap32& picture, TCell cell, bool marked) {
    picture.FrameRect(CellFrame(cell), marked ? kWhite : kBlack);
}

} // namespace colorpalette
