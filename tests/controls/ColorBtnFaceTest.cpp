// The colour button's face: where the swatch, icon and arrow go, the transparent
// swatch, the looks of the states, at 1x and 2x.
#include "controls/ColorBtnFace.h"
#include "controls/ColorPickOverlay.h"
#include "platform/CursorTable.h"

#include <gtest/gtest.h>

namespace {
constexpr TColor32 kParent = 0xFF808080;

TRect Build(Bitmap32& face, TColorBtnFaceInput in) {
    TRect swatch;
    BuildColorBtnFace(face, in, &swatch);
    return swatch;
}
} // namespace

TEST(ColorBtnFace, SwatchIconAndArrowAt1xAnd2x) {
    for (const qreal scale : {1.0, 2.0}) {
        const int s = int(scale);
        Bitmap32 face;
        // A 57 x 25 button: its face is 53 x 21.
        const TRect swatch = Build(face, {53 * s, 21 * s, scale, TColorBtnStyle::csFill, 0x0000FF});
        ASSERT_EQ(face.Width(), 53 * s);
        // Arrow 13 wide flush right, icon 18 wide 6 left of it: the swatch ends 2 left.
        const int iconLeft = 53 * s - 13 * s - 6 * s - 18 * s;
        EXPECT_EQ(swatch, (TRect{2 * s, 1 * s, iconLeft - 2 * s, 20 * s}));
        EXPECT_EQ(face.Pixel(swatch.Left + 4 * s, swatch.Top + 4 * s), 0xFFFF0000u);
        EXPECT_EQ(face.Pixel(swatch.Left, swatch.Top), 0xFFC0C0C0u); // silver frame
        EXPECT_EQ(face.Pixel(swatch.Right - s, swatch.Bottom - s), 0xFFC0C0C0u);
        EXPECT_EQ(face.Pixel(0, 0), 0u); // transparent around
        // The pictures are drawn: something opaque in the arrow's and the icon's columns.
        auto inked = [&](int left, int right) {
            for (int y = 0; y < face.Height(); ++y)
                for (int x = left; x < right; ++x)
                    if (color32::AlphaOf(face.Pixel(x, y)) > 200) return true;
            return false;
        };
        EXPECT_TRUE(inked(53 * s - 13 * s, 53 * s));
        EXPECT_TRUE(inked(iconLeft, iconLeft + 18 * s));
        EXPECT_FALSE(inked(swatch.Right, iconLeft));
    }
}

TEST(ColorBtnFace, NoStyleIconWidensTheSwatch) {
    Bitmap32 face;
    const TRect swatch = Build(face, {53, 21, 1.0, TColorBtnStyle::csNone, 0});
    EXPECT_EQ(swatch.Right, 53 - 13 - 2);
}

TEST(ColorBtnFace, TransparentOnlyWhenAllowed) {
    Bitmap32 face;
    TRect s = Build(face, {53, 21, 1.0, TColorBtnStyle::csPen, clNone, true});
    EXPECT_EQ(face.Pixel(s.Left, s.Top), 0xFF7F7F7Fu);
    EXPECT_EQ(face.Pixel(s.Left + 2, s.Top + 2), 0xFFFFFFFFu);
    // The red diagonal runs from bottom left to top right through the middle.
    const int cx = (s.Left + s.Right) / 2, cy = (s.Top + s.Bottom) / 2;
    bool red = false;
    for (int dy = -1; dy <= 1; ++dy) {
        const TColor32 c = face.Pixel(cx, cy + dy);
        red |= color32::RedOf(c) > 200 && color32::GreenOf(c) < 150;
    }
    EXPECT_TRUE(red);
    // Not allowed: clNone is just a colour (white as it is stored).
    s = Build(face, {53, 21, 1.0, TColorBtnStyle::csPen, clNone, false});
    EXPECT_EQ(face.Pixel(s.Left, s.Top), 0xFFC0C0C0u);
    EXPECT_EQ(face.Pixel(cx, cy), 0xFFFFFFFFu);
}

TEST(ColorBtnFace, StateLooks) {
    Bitmap32 face, buf(57, 25);
    Build(face, {53, 21, 1.0, TColorBtnStyle::csFill, 0x00FF00});
    const TColor32 light = 0xFF949494;

    PaintColorBtn(buf, 1.0, {false, false, true, false, kParent}, face);
    EXPECT_EQ(buf.Pixel(0, 0), kParent);
    EXPECT_EQ(buf.Pixel(2 + 2 + 3, 2 + 1 + 3), 0xFF00FF00u); // face at (2, 2)

    PaintColorBtn(buf, 1.0, {true, false, true, false, kParent}, face);
    EXPECT_EQ(buf.Pixel(1, 1), light);
    EXPECT_LT(color32::RedOf(buf.Pixel(0, 0)), color32::RedOf(light)); // sunken: dark top
    EXPECT_GT(color32::RedOf(buf.Pixel(56, 24)), color32::RedOf(light));
    EXPECT_EQ(buf.Pixel(3 + 2, 3 + 1), 0xFFC0C0C0u); // face at (3, 3)

    PaintColorBtn(buf, 1.0, {true, false, true, true, kParent}, face); // ultra-flat
    EXPECT_EQ(buf.Pixel(2 + 2, 2 + 1), 0xFFC0C0C0u);

    PaintColorBtn(buf, 1.0, {false, true, true, false, kParent}, face); // hot: raised
    EXPECT_GT(color32::RedOf(buf.Pixel(0, 0)), color32::RedOf(light));
    EXPECT_LT(color32::RedOf(buf.Pixel(56, 24)), color32::RedOf(light));

    // Disabled: the face at alpha 70 of 255 over the parent.
    PaintColorBtn(buf, 1.0, {false, false, false, false, kParent}, face);
    const TColor32 c = buf.Pixel(2 + 2 + 3, 2 + 1 + 3);
    EXPECT_NEAR(int(color32::GreenOf(c)), 0x80 + (0xFF - 0x80) * 70 / 255, 2);
    EXPECT_NEAR(int(color32::RedOf(c)), 0x80 * (255 - 70) / 255, 2);
}

TEST(ColorBtnFace, PicturesAndPickCursor) {
    for (const qreal scale : {1.0, 2.0}) {
        const Bitmap32& arrow = ColorBtnPicture("down", scale);
        EXPECT_EQ(arrow.Width(), int(13 * scale));
        EXPECT_EQ(arrow.Height(), int(15 * scale));
        for (const char* name : {"fill", "pen", "text"}) {
            const Bitmap32& icon = ColorBtnPicture(name, scale);
            EXPECT_EQ(icon.Width(), int(18 * scale)) << name;
            EXPECT_EQ(icon.Height(), int(17 * scale)) << name;
        }
        EXPECT_EQ(&ColorBtnPicture("pen", scale), &ColorBtnPicture("pen", scale)); // cached
    }
    TColorPickOverlay overlay(nullptr); // registers the cursor
    QImage picture;
    int hotX = -1, hotY = -1;
    ASSERT_TRUE(RegisteredCursorPicture(crColorPick, picture, hotX, hotY));
    EXPECT_EQ(picture.size(), QSize(32, 32));
    // The hot spot is the dropper's tip: an opaque pixel.
    EXPECT_GT(qAlpha(picture.pixel(hotX, hotY)), 128);
}
