/*
 * Keeps two pictures apart: FGrabbed holds the grab as loaded, while the bitmap shows either it or
 * the standard cursor that the style's Pointer names. FShown records which of them is on screen,
 * so PrepareBitmap swaps pictures only when Pointer has changed.
 */
#include "editor/tools/cursor/UToolCursor.h"

#include "platform/UScreenGrab.h"

TToolCursor::TToolCursor(const TCursorStyle& style) : TStyledTool(style) {
    // With resizing off, the object's size comes only from ShowPicture.
    FAllowResize = false;
    FShadowColor = 0xFF7F7F7F;
}

void TToolCursor::PrepareBitmap() {
    if (FShown != FStyle.Pointer) {
        FShown = FStyle.Pointer;
        if (FShown == 0) {
            ShowPicture(FGrabbed);
        } else {
            Bitmap32 picture;
            int hotX = 0, hotY = 0; // the hot spot is not used: the corner stays
            GetScreenCursorImage(FShown, picture, hotX, hotY);
            ShowPicture(picture);
        }
    }
    if (!GetIgnoreShadow()) PrepareShadow();
}

void TToolCursor::LoadPicture(const Bitmap32& picture) {
    FGrabbed.Assign(picture);
    // Both are reset together, so the next PrepareBitmap sees no change and keeps the grabbed
    // picture.
    FStyle.Pointer = FShown = 0;
    ShowPicture(picture);
}

void TToolCursor::ShowPicture(const Bitmap32& picture) {
    Changed();
    Bitmap().Assign(picture);
    Bitmap().SetDrawMode(TDrawMode::dmBlend);
    const TFloatRect& l = Location();
    // The top-left stays and the size becomes the picture's: a 32×32 picture at (10,20) gives
    // (10,20,42,52).
    SetLocation({l.Left, l.Top, l.Left + picture.Width(), l.Top + picture.Height()});
    Changed();
}

void TToolCursor::SetStandardCursor(int number) {
    // The picture itself is swapped once PrepareBitmap runs and finds Pointer differing from
    // FShown.
    EditStyle([&](TCursorStyle& s) { s.Pointer = number; });
}
