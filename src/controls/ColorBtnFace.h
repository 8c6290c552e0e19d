#pragma once
// The colour button's face and background, drawn into its back buffer: the swatch of
// the selected colour, the icon of what the colour is for, and the drop-down arrow.
// Sizes are in logical pixels; scale is the buffer's device pixels per logical pixel.

#include "controls/ColorPalette.h"
#include "gfx/Bitmap32.h"

enum class TColorBtnStyle { csFill, csPen, csText, csNone };

// Logical sizes of the face pictures.
constexpr int kDownArrowWidth = 13, kDownArrowHeight = 15;
constexpr int kStyleIconWidth = 18, kStyleIconHeight = 17;

// The face picture of the given style ("down", "fill", "pen", "text"), rendered
// at scale and cached; the same picture object for the same name and scale.
const Bitmap32& ColorBtnPicture(const char* name, qreal scale);

struct TColorBtnFaceInput {
    int Width = 0; // the face, in buffer pixels: the control less 4 logical pixels
    int Height = 0;
    qreal Scale = 1.0;
    TColorBtnStyle Style = TColorBtnStyle::csFill;
    TColor Selected = 0;
    bool AllowTransparent = false;
};

// The face: fully transparent but for the arrow flush right, the style icon 6 pixels
// left of it, and the swatch from (2, 1) to 2 pixels left of the icon and 1 above the
// bottom. The swatch rectangle is returned through swatch (buffer pixels).
void BuildColorBtnFace(Bitmap32& face, const TColorBtnFaceInput& in, TRect* swatch = nullptr);

struct TColorBtnLook {
    bool Down = false;
    bool Hot = false; // pointer over the button
    bool Enabled = true;
    bool UltraFlat = false;
    TColor32 Parent = 0xFFF0F0F0; // the parent's background
};

// The whole button into buffer (buffer pixels at scale): the background with its
// sunken (down) or raised (hot) frame, then face drawn at (2, 2), or (3, 3) when down
// and not ultra-flat, at alpha 255 or 70 when disabled.
void PaintColorBtn(Bitmap32& buffer, qreal scale, const TColorBtnLook& look, Bitmap32& face);
