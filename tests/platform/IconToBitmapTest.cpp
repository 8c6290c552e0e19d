// Cursor picture conversion on small synthetic pictures.
#include "platform/IconToBitmap.h"

#include <gtest/gtest.h>

namespace {
Bitmap32 Picture(int w, int h, std::initializer_list<TColor32> pixels) {
    Bitmap32 b(w, h);
    auto it = pixels.begin();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, *it++);
    return b;
}
} // namespace

TEST(IconToBitmap, UnpremultiplyKeepsShadowColourAtPartialAlpha) {
    // Premultiplied: opaque red, half-transparent grey 0x80 (stored 0x40), clear.
    const std::uint32_t src[] = {0xFFFF0000, 0x80404040, 0x00000000, 0x40200000};
    Bitmap32 out;
    UnpremultiplyArgb(src, 2, 2, out);
    EXPECT_EQ(out.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(out.Pixel(1, 0), 0x80808080u);
    EXPECT_EQ(out.Pixel(0, 1), 0x00000000u);
    EXPECT_EQ(out.Pixel(1, 1), 0x40800000u);
}

TEST(IconToBitmap, AlphaPathKeepsPartialAlphaAndColours) {
    const Bitmap32 colour = Picture(2, 1, {0x80FF0000, 0xFF00FF00});
    Bitmap32 mask;
    MaskFromAlpha(colour, mask);
    Bitmap32 out;
    ASSERT_TRUE(AlphaIconToBitmap(&colour, &mask, out));
    EXPECT_EQ(out.Pixel(0, 0), 0x80FF0000u);
    EXPECT_EQ(out.Pixel(1, 0), 0xFF00FF00u);
}

TEST(IconToBitmap, WithoutAlphaTheInvertedMaskGivesAlpha) {
    // No pixel carries alpha: black mask pixels are the cursor's own (opaque).
    const Bitmap32 colour = Picture(3, 1, {0x00123456, 0x00FFFFFF, 0x00000000});
    const Bitmap32 mask = Picture(3, 1, {0xFF000000, 0xFFFFFFFF, 0xFF000000});
    Bitmap32 out;
    ASSERT_TRUE(AlphaIconToBitmap(&colour, &mask, out));
    EXPECT_EQ(out.Pixel(0, 0), 0xFF123456u);
    EXPECT_EQ(out.Pixel(1, 0), 0x00FFFFFFu);
    EXPECT_EQ(out.Pixel(2, 0), 0xFF000000u);
}

TEST(IconToBitmap, AlphaPathRefusesMissingOrEmptyPictures) {
    const Bitmap32 colour = Picture(1, 1, {0xFF000000});
    const Bitmap32 empty, wrongSize(2, 2);
    Bitmap32 out = Picture(1, 1, {0xFF0000FF});
    EXPECT_FALSE(AlphaIconToBitmap(nullptr, &colour, out));
    EXPECT_FALSE(AlphaIconToBitmap(&colour, nullptr, out));
    EXPECT_FALSE(AlphaIconToBitmap(&empty, &empty, out));
    EXPECT_FALSE(AlphaIconToBitmap(&colour, &wrongSize, out));
    EXPECT_EQ(out.Pixel(0, 0), 0xFF0000FFu); // untouched
}

TEST(IconToBitmap, KeyColourBecomesTransparentEverythingElseOpaque) {
    Bitmap32 b = Picture(3, 1, {0xFFA0A0A0, 0x7FA0A0A0, 0x00112233});
    KeyColourToAlpha(b, 0xFFA0A0A0);
    EXPECT_EQ(b.Pixel(0, 0), 0x00A0A0A0u);
    EXPECT_EQ(b.Pixel(1, 0), 0xFFA0A0A0u); // same colour, other alpha: not the key
    EXPECT_EQ(b.Pixel(2, 0), 0xFF112233u);
    Bitmap32 empty;
    KeyColourToAlpha(empty, 0);
    EXPECT_TRUE(empty.Empty());
}

TEST(IconToBitmap, PlainPathWithoutCursorIsTransparent32x32) {
    Bitmap32 out;
    IconToBitmap(nullptr, out);
    ASSERT_EQ(out.Width(), 32);
    ASSERT_EQ(out.Height(), 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(out.Pixel(x, y) >> 24, 0u);
}

TEST(IconToBitmap, PlainPathLosesPixelsOfTheCanvasColour) {
    const Bitmap32 icon = Picture(2, 1, {0xFF000000, clBtnShadow32});
    Bitmap32 out;
    PlainIconToBitmap(&icon, out);
    EXPECT_EQ(out.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(out.Pixel(1, 0) >> 24, 0u);
    EXPECT_EQ(out.Pixel(31, 31) >> 24, 0u);
}
