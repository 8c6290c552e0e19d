#pragma once
// TCapture: what one capture took, handed on as a value from the capture to the
// enhancement, the editor and the destinations. Moving it moves the pictures' memory;
// copying is refused, so a full-screen picture is never duplicated by accident.

#include "gfx/Bitmap32.h"
#include "gfx/TRect.h"

#include <utility>

struct TCapture {
    // The grabbed desktop; pixel (0, 0) is the root window's origin.
    Bitmap32 Screen;
    // The pointer's picture with per-pixel alpha (blended draw, merge combine).
    Bitmap32 Cursor = BlendedCursor();
    // Where Cursor's top-left pixel goes: the pointer position less the hot spot.
    TPoint CursorPos;
    // The chosen area of Screen (right and bottom exclusive).
    TRect Rect;

    TCapture() = default;
    TCapture(Bitmap32 screen, Bitmap32 cursor, TPoint cursorPos, TRect rect)
        : Screen(std::move(screen)), Cursor(std::move(cursor)), CursorPos(cursorPos), Rect(rect) {
        Cursor.SetDrawMode(TDrawMode::dmBlend);
        Cursor.SetCombineMode(TCombineMode::cmMerge);
    }
    TCapture(TCapture&&) noexcept = default;
    TCapture& operator=(TCapture&&) noexcept = default;
    TCapture(const TCapture&) = delete;
    TCapture& operator=(const TCapture&) = delete;

    // Nothing was captured yet, or nothing is left to cut.
    bool Empty() const { return Screen.Empty() || Rect.IsEmpty(); }

private:
    static Bitmap32 BlendedCursor() {
        Bitmap32 b;
        b.SetDrawMode(TDrawMode::dmBlend);
        b.SetCombineMode(TCombineMode::cmMerge);
        return b;
    }
};
