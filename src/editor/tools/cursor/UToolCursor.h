#pragma once
// TToolCursor: the mouse cursor grabbed with the shot, shown as an object the user can
// move but not resize or delete, with a grey shadow. Its picture comes from outside
// (the grab, or a standard cursor of the theme); its size follows the picture.

#include "editor/tools/UToolBase.h"

const TToolDescriptor& CursorTool();

class TToolCursor : public TToolBase {
public:
    explicit TToolCursor(TConfiguration& config);

    const TToolDescriptor& Descriptor() const override { return CursorTool(); }
    // The picture is loaded from outside: only the shadow follows it.
    void PrepareBitmap() override;
    void ShowProp() override;

    // Loads picture as the cursor's picture, keeping the top-left corner (the shadow
    // is left to the caller).
    void LoadPicture(const Bitmap32& picture);
    // Swaps in the standard cursor number of the cursor table (crArrow, crHandPoint),
    // keeping the top-left corner, with its shadow; a style change of the cursor.
    void SetStandardCursor(int number);

protected:
    std::unique_ptr<TToolBase> CreateLike() const override;
    bool* ShadowDefault() override;
    // The shadow flag and the picture (the cursor's kind).
    void CopyStyleTo(TToolBase& other) const override;
};
