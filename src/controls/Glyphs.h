#pragma once
// The controls' picture set: small SVG drawings under resources/controls, rendered
// to Bitmap32 at the pixel scale of the screen they are shown on, so that they stay
// crisp at 1x and 2x.

#include "gfx/Bitmap32.h"

#include <QString>

class TBitmap32List;

namespace glyphs {

// Renders ":/controls/glyphs/<name>.svg" square at logicalSize * scale pixels. An
// unknown name gives an empty picture. The set (16 x 16 drawings):
//   camera, resend, help, reset, refresh, more, browse, add, font, cursor, pointer-hand, shadow,
//   side-top/-right/-bottom/-left, corner-left-top/-right-top/-right-bottom/-left-bottom,
//   tool-arrow, tool-shape, tool-sequence, tool-text, tool-blur,
//   send-clipboard, send-file, send-email, send-ftp, send-printer, send-program,
//   arrow-style1, arrow-style2, rectangle, ellipse, nudge-up/-down/-left/-right,
//   apply-all, undo, redo.
//   color-custom, color-none, color-pick.
Bitmap32 LoadGlyph(const QString& name, int logicalSize = 16, qreal scale = 1.0);

// Renders any SVG resource at width x height logical pixels times scale.
Bitmap32 LoadSvg(const QString& path, int width, int height, qreal scale = 1.0);

// A faded grey copy of a picture for the disabled state.
Bitmap32 DisabledCopy(const Bitmap32& glyph);

// The options tree's picture list: 0 empty check box, 1 checked box, 2 the small
// triangle of the group rows, 3 the 169 x 106 sample desktop (blended draw mode),
// 4 the box with a red square. The list is cleared first.
void LoadOptionTreeImages(TBitmap32List& list, qreal scale = 1.0);

} // namespace glyphs
