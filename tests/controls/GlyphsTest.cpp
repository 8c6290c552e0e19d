/*
 * Checks that every SVG glyph in the :/controls/glyphs resource renders at 16 pixels, at one and
 * two times scale, with a solid core. It also checks that the five option-tree images load at
 * fixed sizes for each scale, and that a tool button derives a faded grey disabled picture from
 * its normal one. OpaquePixels is the shared measure used for the glyph check.
 */
#include "controls/Glyphs.h"
#include "controls/ToolBtn.h"
#include "gfx/Bitmap32List.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
// Number of fully opaque pixels: crisp drawings have solid cores at every scale.
int OpaquePixels(const Bitmap32& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            n += color32::AlphaOf(b.Pixel(x, y)) == 255;
    return n;
}
} // namespace

TEST(Glyphs, EveryGlyphRendersAtOneAndTwoTimesScale) {
    // entryList returns file names such as "camera.svg"; chopped(4) strips the ".svg" to give the
    // bare name LoadGlyph takes.
    const QStringList names = QDir(":/controls/glyphs").entryList({"*.svg"});
    ASSERT_GE(names.size(), 30);
    for (const QString& file : names) {
        const QString name = file.chopped(4);
        for (qreal scale : {1.0, 2.0}) {
            const Bitmap32 g = glyphs::LoadGlyph(name, 16, scale);
            ASSERT_EQ(g.Width(), int(16 * scale)) << name.toStdString();
            ASSERT_EQ(g.Height(), int(16 * scale));
            // The threshold grows with the area, so more than 4 opaque pixels are needed at 1x and
            // more than 16 at 2x.
            EXPECT_GT(OpaquePixels(g), 4 * scale * scale) << name.toStdString() << " " << scale;
        }
    }
    // An unknown name yields an empty bitmap rather than a blank 16 x 16 one.
    EXPECT_TRUE(glyphs::LoadGlyph("no-such-glyph").Empty());
}

TEST(Glyphs, OptionTreeImagesHaveTheirSizes) {
    TBitmap32List list;
    // These are the base sizes at scale 1 for indexes 0 to 4, and each is multiplied by the scale
    // below.
    const std::pair<int, int> sizes[] = {{10, 10}, {10, 10}, {4, 7}, {169, 106}, {10, 10}};
    for (int scale : {1, 2}) {
        glyphs::LoadOptionTreeImages(list, scale);
        // The second pass loads into the same list and still expects 5, so loading replaces the
        // content instead of appending.
        ASSERT_EQ(list.Count(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(list.Bitmap(i)->Width(), sizes[i].first * scale) << i;
            EXPECT_EQ(list.Bitmap(i)->Height(), sizes[i].second * scale) << i;
        }
        EXPECT_EQ(list.Bitmap(3)->DrawMode(), TDrawMode::dmBlend);
    }
    // Indexes outside 0 to 4 give nullptr instead of failing.
    EXPECT_EQ(list.Bitmap(5), nullptr);
    EXPECT_EQ(list.Bitmap(-1), nullptr);
    // The check box is white inside with a dark frame.
    glyphs::LoadOptionTreeImages(list, 1);
    EXPECT_EQ(list.Bitmap(0)->Pixel(5, 5), 0xFFFFFFFFu);
    EXPECT_LT(color32::RedOf(list.Bitmap(0)->Pixel(0, 5)), 0x80u);
}

TEST(Glyphs, ButtonLoadsNormalAndFadedDisabledPictures) {
    TToolBtn b;
    b.LoadGlyphs("camera");
    const int size = qRound(16 * b.devicePixelRatioF());
    ASSERT_EQ(b.Glyph().Width(), size);
    ASSERT_EQ(b.DisableGlyph().Width(), size);
    EXPECT_TRUE(b.HotGlyph().Empty());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const TColor32 n = b.Glyph().Pixel(x, y), d = b.DisableGlyph().Pixel(x, y);
            // The faded alpha is half the normal alpha by integer division, so for example 255
            // becomes 127.
            EXPECT_EQ(color32::AlphaOf(d), color32::AlphaOf(n) / 2);
            EXPECT_EQ(color32::RedOf(d), color32::GreenOf(d)); // grey
            EXPECT_EQ(color32::RedOf(d), color32::BlueOf(d));
        }
}
