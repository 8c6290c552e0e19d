/*
 * Keeps its own copy of the palette picture and redraws cell outlines into it when the highlight
 * moves. Painting copies or stretches that copy into the paint buffer.
 */
#include "controls/ColorPaletteView.h"

#include "controls/ControlsAccessible.h"

TColorPaletteView::TColorPaletteView(QWidget* parent)
    : TPaintBox32(parent), FPicture(colorpalette::PalettePicture()) {
    InstallControlsAccessibility();
    setFixedSize(colorpalette::kWidth, colorpalette::kHeight);
}

void TColorPaletteView::SetHighlight(std::optional<colorpalette::TCell> cell) {
    // The old outline goes black first, then the new one white. Neighbouring frames share lines,
    // so the white must come last to stay visible; setting the same cell again leaves it white.
    if (FHighlight) colorpalette::DrawCellFrame(FPicture, *FHighlight, false);
    FHighlight = cell;
    if (FHighlight) colorpalette::DrawCellFrame(FPicture, *FHighlight, true);
    Invalidate();
}

void TColorPaletteView::DoPaintBuffer() {
    Bitmap32& buf = Buffer();
    // Equal sizes copy pixel for pixel; otherwise the picture is scaled to fill the buffer.
    if (buf.Width() == FPicture.Width() && buf.Height() == FPicture.Height())
        FPicture.DrawTo(buf, 0, 0);
    else
        FPicture.StretchTo(buf, buf.BoundsRect(), FPicture.BoundsRect());
}
