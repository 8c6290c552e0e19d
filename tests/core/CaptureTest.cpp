// A capture travels from the overlay to the destinations by moving: its pictures'
// memory goes with it and is never copied on the way.
#include "core/TCapture.h"

#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

namespace {

// Copying a TCapture must not compile, and both forms of move must be noexcept.
static_assert(!std::is_copy_constructible_v<TCapture> && !std::is_copy_assignable_v<TCapture>,
              "a full-screen picture is never copied by accident");
static_assert(std::is_nothrow_move_constructible_v<TCapture> &&
              std::is_nothrow_move_assignable_v<TCapture>);

TEST(Capture, MovingHandsOnThePicturesMemory) {
    Bitmap32 screen(3840, 2160);
    const TColor32* pixels = screen.Bits();
    // The bits pointer read before the move must be the one the capture holds, so the 3840x2160
    // buffer was handed over, not copied.
    TCapture taken(std::move(screen), Bitmap32(2, 2), {5, 6}, {10, 20, 110, 220});
    EXPECT_EQ(taken.Screen.Bits(), pixels);

    // Default-constructed and then move-assigned, covering assignment as well as construction.
    TCapture kept;
    kept = std::move(taken);
    EXPECT_EQ(kept.Screen.Bits(), pixels);
    EXPECT_EQ(kept.CursorPos, (TPoint{5, 6}));
    EXPECT_EQ(kept.Rect, (TRect{10, 20, 110, 220}));
    EXPECT_EQ(kept.Cursor.Width(), 2);
}

TEST(Capture, TheCursorIsBlendedAndMergedHoweverItCame) {
    Bitmap32 cursor(2, 2);
    cursor.SetDrawMode(TDrawMode::dmOpaque);
    cursor.SetCombineMode(TCombineMode::cmBlend);
    const TCapture given(Bitmap32(4, 4), std::move(cursor), {}, {0, 0, 4, 4});
    const TCapture none;
    // A cursor given as opaque with blend combining, and the default capture's empty cursor, both
    // end up as dmBlend with cmMerge.
    for (const TCapture* c : {&given, &none}) {
        EXPECT_EQ(c->Cursor.DrawMode(), TDrawMode::dmBlend);
        EXPECT_EQ(c->Cursor.CombineMode(), TCombineMode::cmMerge);
    }
}

TEST(Capture, EmptyUntilThereIsAScreenAndAnAreaOfIt) {
    EXPECT_TRUE(TCapture().Empty());
    TCapture c(Bitmap32(4, 4), Bitmap32(), {}, {0, 0, 4, 4});
    EXPECT_FALSE(c.Empty());
    // Left and right are both 2, so the width is zero and the capture is empty even though it has
    // a screen.
    c.Rect = {2, 0, 2, 4}; // moved edges met
    EXPECT_TRUE(c.Empty());
    // A non-empty area without a screen bitmap is empty too.
    EXPECT_TRUE(TCapture(Bitmap32(), Bitmap32(), {}, {0, 0, 4, 4}).Empty());
}

} // namespace
