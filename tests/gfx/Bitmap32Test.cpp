/*
 * Exercises the color32 helpers and the Bitmap32 pixel buffer. The colour tests pin the byte swap
 * between TColor and TColor32 and, through small tables, the results of BlendEx, Merge and MergeEx
 * for a given foreground, background and master alpha. The bitmap tests cover sizing and clipped
 * access, buffer reuse on shrinking, and copies and moves with their settings. They also cover
 * rectangle fills and frames, DrawTo in opaque and blend modes, and nearest-neighbour stretching.
 * The last tests check a QImage view that shares pixels with QPainter, and text rendering that
 * must stay inside its measured width.
 */
#include "gfx/Bitmap32.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace color32;

TEST(Color32, ConvertsBetweenColorAndColor32) {
    // FromColor swaps the lowest and third bytes and sets alpha to 0xFF; ToColor swaps them back
    // and sets alpha to 0.
    EXPECT_EQ(FromColor(0x000000FF), 0xFFFF0000u); // TColor red
    EXPECT_EQ(FromColor(0x00C08000), 0xFF0080C0u);
    EXPECT_EQ(ToColor(0x7F112233), 0x00332211u);
}

TEST(Color32, BlendTable) {
    struct Case {
        TColor32 f, b;
        std::uint32_t m;
        TColor32 want;
    } cases[] = {
        {0x80FF0000, 0x00000000, 255, 0x80800000}, // alpha 128 onto cleared keeps alpha 128
        {0xFF123456, 0xFFABCDEF, 255, 0xFF123456}, // opaque replaces
        {0x00123456, 0xFFABCDEF, 255, 0xFFABCDEF}, // transparent leaves
        {0xFFFFFFFF, 0xFF000000, 127, 0xFF7F7F7F}, // master alpha 127 halves
        {0xFFFFFFFF, 0xFF000000, 0, 0xFF000000},   {0x80FFFFFF, 0xFF000000, 255, 0xFF808080},
    };
    // In the first row the colour is scaled by alpha 0x80 (0xFF becomes 0x80) while alpha stays
    // 0x80. In the last row, half-alpha white on opaque black gives 0x80 per channel with the
    // background's full alpha.
    for (const Case& c : cases)
        EXPECT_EQ(BlendEx(c.f, c.b, c.m), c.want) << std::hex << c.f;
}

TEST(Color32, MergeKeepsColourOnTransparentAndComposesAlpha) {
    // Unlike BlendEx's first row, Merge onto a transparent pixel keeps the foreground colour
    // unscaled. Onto opaque blue, half-alpha red gives red 0x80 and blue 0x7F under full alpha.
    EXPECT_EQ(Merge(0x80FF0000, 0x00000000), 0x80FF0000u);
    EXPECT_EQ(Merge(0x80FF0000, 0xFF0000FF), 0xFF80007Fu);
    // Two half-transparent layers: alpha 1 - 0.5 * 0.5.
    EXPECT_EQ(Merge(0x80FFFFFF, 0x80FFFFFF) >> 24, 192u);
    // Merging white onto white stays white whatever the two alphas are.
    EXPECT_EQ(Merge(0x80FFFFFF, 0x80FFFFFF) & 0xFFFFFF, 0xFFFFFFu);
    // Master alpha 127 scales the opaque foreground's alpha to 0x7F and keeps its colour, as Merge
    // does onto transparency.
    EXPECT_EQ(MergeEx(0xFF00FF00, 0x00000000, 127), 0x7F00FF00u);
}

TEST(Bitmap32, SizeClearPixelsAndOuterColour) {
    Bitmap32 b(3, 2);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Pixel(2, 1), 0u); // fresh memory is zero
    b.Clear(0xFF102030);
    EXPECT_EQ(b.Pixel(2, 1), 0xFF102030u);
    // The S variants ignore coordinates outside the bitmap; PixelS returns the outer colour there
    // instead.
    b.SetPixelS(5, 5, 1); // clipped, no crash
    b.SetOuterColor(0x12345678);
    EXPECT_EQ(b.PixelS(-1, 0), 0x12345678u);
    // Rows are packed with no padding, so row 1 starts three pixels after row 0.
    EXPECT_EQ(b.ScanLine(1), b.Bits() + 3);
    // A zero width empties the bitmap and sets the height to zero too.
    b.SetSize(0, 7);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Height(), 0);
}

// An empty picture has no buffer: clearing and copying it must not hand a null
// pointer to the C library, not even with length 0 (the sanitizer build checks).
TEST(Bitmap32, EmptyPictureClearsAndCopies) {
    // Clear with and without a colour, copy construction, copy assignment and both QImage
    // conversions all run on a bitmap that never had pixels.
    Bitmap32 empty;
    empty.Clear(0);
    empty.Clear(0xFF102030);
    Bitmap32 copy(empty);
    copy = empty;
    EXPECT_TRUE(copy.Empty());
    EXPECT_TRUE(empty.ToQImage().isNull());
    copy.FromQImage(QImage());
    EXPECT_TRUE(copy.Empty());
}

TEST(Bitmap32, ShrinkingKeepsTheBuffer) {
    Bitmap32 b(1000, 1000);
    const TColor32* bits = b.Bits();
    // Shrinking keeps the old buffer and its capacity of 1000 x 1000 pixels; growing back within
    // that capacity reuses it too.
    b.SetSize(500, 300);
    EXPECT_EQ(b.Bits(), bits);
    EXPECT_EQ(b.Capacity(), 1000u * 1000u);
    b.SetSize(1000, 1000);
    EXPECT_EQ(b.Bits(), bits);
    // One more column exceeds the capacity; only the new width is checked here.
    b.SetSize(1001, 1000);
    EXPECT_EQ(b.Width(), 1001);
}

TEST(Bitmap32, CopyAndAssignCarrySettingsAndPixels) {
    Bitmap32 a(4, 4);
    a.Clear(0xFF00FF00);
    a.SetDrawMode(TDrawMode::dmBlend);
    a.SetCombineMode(TCombineMode::cmMerge);
    a.SetMasterAlpha(99);
    // The copy carries draw mode, combine mode and master alpha along with the pixels, in a buffer
    // of its own.
    Bitmap32 b(a);
    EXPECT_EQ(b.Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(b.DrawMode(), TDrawMode::dmBlend);
    EXPECT_EQ(b.CombineMode(), TCombineMode::cmMerge);
    EXPECT_EQ(b.MasterAlpha(), 99);
    EXPECT_NE(b.Bits(), a.Bits());
    Bitmap32 c(std::move(b));
    // Moving takes the buffer and leaves the source empty.
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(c.Pixel(0, 0), 0xFF00FF00u);
}

TEST(Bitmap32, FillAndFrameRectsClip) {
    Bitmap32 b(6, 5);
    b.Clear(0);
    // Rectangles are left, top, right, bottom, with right and bottom exclusive, so {-2,-2,2,2}
    // clips to pixels 0..1 on both axes.
    b.FillRect({-2, -2, 2, 2}, 0xFFFFFFFF);
    EXPECT_EQ(b.Pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(b.Pixel(2, 2), 0u);
    b.Clear(0);
    // The frame covers x 1..4 and y 1..3: (4,3) is its corner, (4,2) its right side, (2,2) the
    // untouched inside, and (5,4) already outside.
    b.FrameRect({1, 1, 5, 4}, 0xFF0000FF);
    EXPECT_EQ(b.Pixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(b.Pixel(4, 3), 0xFF0000FFu);
    EXPECT_EQ(b.Pixel(4, 2), 0xFF0000FFu);
    EXPECT_EQ(b.Pixel(2, 2), 0u);
    EXPECT_EQ(b.Pixel(5, 4), 0u);
    b.Clear(0xFF000000);
    // FillRectT blends, so half-alpha white on opaque black gives 0x80 per channel.
    b.FillRectT({0, 0, 6, 5}, 0x80FFFFFF);
    EXPECT_EQ(b.Pixel(3, 3), 0xFF808080u);
}

TEST(Bitmap32, DrawToFollowsModesAndClips) {
    Bitmap32 src(4, 4);
    src.Clear(0x80FF0000);
    Bitmap32 dst(6, 6);
    dst.Clear(0);

    src.SetDrawMode(TDrawMode::dmOpaque);
    // Placed at -2,-2, only the source's lower-right 2 x 2 lands, on pixels 0..1. Opaque mode
    // copies the half alpha unchanged.
    src.DrawTo(dst, -2, -2);
    EXPECT_EQ(dst.Pixel(1, 1), 0x80FF0000u);
    EXPECT_EQ(dst.Pixel(2, 2), 0u);

    dst.Clear(0);
    src.SetDrawMode(TDrawMode::dmBlend);
    // At 4,4 the source clips to pixels 4..5. Blending onto transparent black matches BlendEx's
    // first row.
    src.DrawTo(dst, 4, 4);
    EXPECT_EQ(dst.Pixel(5, 5), 0x80800000u); // alpha kept at 128
    EXPECT_EQ(dst.Pixel(3, 3), 0u);

    // Source rectangle: only its part lands, at the destination point.
    dst.Clear(0);
    src.SetDrawMode(TDrawMode::dmOpaque);
    src.SetPixel(3, 3, 0xFF00FF00);
    // The source rectangle reaches past the 4 x 4 source, so only pixel (3,3) is drawn, at the
    // destination point 0,0.
    src.DrawTo(dst, 0, 0, {3, 3, 5, 5});
    EXPECT_EQ(dst.Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(dst.Pixel(1, 1), 0u);

    // Master alpha 127 halves an opaque white picture on black.
    Bitmap32 white(2, 2);
    white.Clear(0xFFFFFFFF);
    white.SetDrawMode(TDrawMode::dmBlend);
    white.SetMasterAlpha(127);
    dst.Clear(0xFF000000);
    white.DrawTo(dst, 0, 0);
    EXPECT_EQ(dst.Pixel(0, 0), 0xFF7F7F7Fu);
}

TEST(Bitmap32, StretchNearestNeighbour) {
    Bitmap32 src(2, 1);
    src.SetPixel(0, 0, 0xFF000001);
    src.SetPixel(1, 0, 0xFF000002);
    Bitmap32 dst(4, 2);
    // Doubling each axis turns every source pixel into a 2 x 2 block.
    src.StretchTo(dst, {0, 0, 4, 2}, {0, 0, 2, 1});
    EXPECT_EQ(dst.Pixel(0, 0), 0xFF000001u);
    EXPECT_EQ(dst.Pixel(1, 1), 0xFF000001u);
    EXPECT_EQ(dst.Pixel(2, 0), 0xFF000002u);
    EXPECT_EQ(dst.Pixel(3, 1), 0xFF000002u);
}

TEST(Bitmap32, ViewSharesMemoryForQPainter) {
    Bitmap32 b(10, 10);
    b.Clear(0xFF000000);
    {
        // The view aliases the bitmap's memory, so the painter's fill lands in the bitmap. The
        // block ends the painter and the view before the pixel is read.
        QImage v = b.View();
        EXPECT_EQ(v.constBits(), reinterpret_cast<const uchar*>(b.Bits()));
        QPainter p(&v);
        p.fillRect(2, 2, 3, 3, QColor(0, 0, 255));
    }
    // QColor(0,0,255) reads back as 0xFF0000FF, so the QImage's ARGB32 layout and TColor32 agree.
    EXPECT_EQ(b.Pixel(3, 3), 0xFF0000FFu);
    // ToQImage and FromQImage each make a copy; the round trip checks that the pixels survive
    // both.
    const QImage copy = b.ToQImage();
    Bitmap32 back;
    back.FromQImage(copy);
    EXPECT_EQ(back.Pixel(3, 3), 0xFF0000FFu);
    EXPECT_EQ(back.Pixel(0, 0), 0xFF000000u);
}

TEST(Bitmap32, RenderTextDrawsInsideItsExtent) {
    Bitmap32 b(80, 30);
    b.Clear(0);
    QFont f("DejaVu Sans");
    f.setPixelSize(14);
    b.RenderText(2, 2, "Kapto", f, 0xFFFFFFFF);
    const int w = Bitmap32::TextWidth("Kapto", f);
    int inked = 0, outside = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) >> 24) (x >= 2 && x < 3 + w ? inked : outside)++;
    // At least 20 inked pixels shows that text was drawn at all.
    EXPECT_GT(inked, 20);
    EXPECT_EQ(outside, 0);
}
