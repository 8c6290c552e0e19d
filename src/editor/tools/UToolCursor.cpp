/*
 * Sets up the grabbed cursor object with the configured shadow setting, no resizing and a grey
 * shadow colour. Loading a picture resizes its location to the picture's size, keeping the
 * top-left corner, and marks it changed before and after.
 */
#include "editor/tools/UToolCursor.h"

#include "core/UConfiguration.h"

TToolCursor::TToolCursor(TConfiguration& config) : TToolBase(config) {
    FShadowEnable = config.CursorToolShadowEnable;
    FAllowResize = false;
    FShadowColor = 0xFF7F7F7F;
}

void TToolCursor::LoadPicture(const Bitmap32& picture) {
    Changed();
    Bitmap().Assign(picture);
    Bitmap().SetDrawMode(TDrawMode::dmBlend);
    const TFloatRect& l = Location();
    SetLocation({l.Left, l.Top, l.Left + picture.Width(), l.Top + picture.Height()});
    Changed();
}

bool* TToolCursor::ShadowDefault() {
    return &Config().CursorToolShadowEnable;
}
