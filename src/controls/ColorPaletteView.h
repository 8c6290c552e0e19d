#pragma once
// The drop-down's palette: the 253 x 145 palette picture with the highlighted cell
// outlined in white, drawn at the screen's pixel scale.

#include "controls/ColorPalette.h"
#include "gfx/PaintBox32.h"

class TColorPaletteView : public TPaintBox32 {
    Q_OBJECT
public:
    explicit TColorPaletteView(QWidget* parent = nullptr);

    // The palette picture as painted (logical pixels).
    const Bitmap32& Picture() const { return FPicture; }
    // The highlighted cell (FLastR of the frame), none at first.
    std::optional<colorpalette::TCell> Highlight() const { return FHighlight; }
    // Outlines the old cell black and the new one white.
    void SetHighlight(std::optional<colorpalette::TCell> cell);

    // Set by the frame: a cell's press action chose it (accessibility).
    std::function<void(colorpalette::TCell)> OnCellPressed;

protected:
    void DoPaintBuffer() override;

private:
    Bitmap32 FPicture;
    std::optional<colorpalette::TCell> FHighlight;
};
