#pragma once
// TToolCursor: the mouse cursor grabbed with the shot, shown as a movable object
// that cannot be resized or deleted, with a grey shadow. Its picture is loaded from
// outside (the view's SetCursorParams), so PrepareBitmap leaves it alone.

#include "editor/UToolBase.h"

class TToolCursor : public TToolBase {
public:
    explicit TToolCursor(TConfiguration& config);
    TToolKind Kind() const override { return TToolKind::tkCursor; }
    void PrepareBitmap() override {}
    // Loads the picture; the top-left corner of the location stays.
    void LoadPicture(const Bitmap32& picture);

protected:
    bool* ShadowDefault() override;
};
