#pragma once
// TToolCursor: the mouse cursor grabbed with the shot, shown as an object the user can
// move but not resize or delete, with a grey shadow. Its picture comes from outside
// (the grab), or is a standard cursor of the theme its style names; its size follows
// the picture.

#include "editor/tools/UToolBase.h"
#include "editor/tools/cursor/CursorStyle.h"

const TToolDescriptor& CursorTool();

class TToolCursor : public TStyledTool<TCursorStyle> {
public:
    explicit TToolCursor(const TCursorStyle& style = {});

    const TToolDescriptor& Descriptor() const override { return CursorTool(); }
    // The picture is loaded from outside or swapped by the style: only the shadow
    // follows it.
    void PrepareBitmap() override;

    // Loads picture as the grabbed picture and shows it, keeping the top-left corner
    // (the shadow is left to the caller).
    void LoadPicture(const Bitmap32& picture);
    // Swaps in the standard cursor number of the cursor table (crArrow, crHandPoint),
    // keeping the top-left corner, with its shadow.
    void SetStandardCursor(int number);

private:
    void ShowPicture(const Bitmap32& picture);

    Bitmap32 FGrabbed;
    int FShown = 0; // the Pointer whose picture is shown
};
