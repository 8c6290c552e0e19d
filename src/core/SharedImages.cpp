/*
 * Defines the shared shot pictures and positions; the cursor picture starts set up to blend with
 * alpha.
 */
#include "core/SharedImages.h"

namespace {
Bitmap32 MakeCursorImage() {
    Bitmap32 b;
    b.SetDrawMode(TDrawMode::dmBlend);
    b.SetCombineMode(TCombineMode::cmMerge);
    return b;
}
} // namespace

Bitmap32 ScreenImage;
Bitmap32 CursorImage = MakeCursorImage();
TPoint CursorPos;
TRect CaptureRect;
Bitmap32 ShotImage;
Bitmap32 OutputImage;
