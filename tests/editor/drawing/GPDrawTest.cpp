/*
 * Checks how TGPSurface draws on a Bitmap32: fills and strokes, the fill rule, fonts, text
 * placement and wrapping, and the empty-bitmap case. Each test draws inside an inner block, so the
 * surface is gone before any pixel is read. Colours are read as 0xAARRGGBB, with alpha in the top
 * byte. Pixels are compared in straight (not premultiplied) colour, with a per-channel tolerance
 * where premultiplying loses precision.
 */
#include "editor/drawing/GPDraw.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Extracts one byte of the colour: 24 gives alpha, then 16, 8 and 0 for the three colour bytes, so
// 0x80336699 at 24 gives 0x80.
int Channel(TColor32 c, int shift) {
    return int((c >> shift) & 0xFF);
}

// Every channel within tolerance of the expected colour.
::testing::AssertionResult Near(TColor32 actual, TColor32 expected, int tolerance = 1) {
    // All four bytes, alpha included, must be within tolerance; the failure message prints both
    // colours in hex.
    for (int shift : {24, 16, 8, 0})
        if (std::abs(Channel(actual, shift) - Channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure()
                   << QString::number(actual, 16).toStdString() << " is not near "
                   << QString::number(expected, 16).toStdString();
    return ::testing::AssertionSuccess();
}

// The bounds of the pixels with alpha above 0 within area (the whole bitmap if empty).
QRect DrawnBounds(const Bitmap32& b, QRect area = {}) {
    // QRect's right and bottom are inclusive, hence the <= in the loops; the union starts from a
    // null rect, so nothing drawn gives an empty result.
    if (area.isEmpty()) area = QRect(0, 0, b.Width(), b.Height());
    QRect r;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (color32::AlphaOf(b.Pixel(x, y)) > 0) r |= QRect(x, y, 1, 1);
    return r;
}

QPainterPath RectPath(const QRectF& r) {
    QPainterPath p;
    p.addRect(r);
    return p;
}

} // namespace

TEST(GPDraw, TranslucentFillKeepsStraightColour) {
    // The colours run from mid alpha down to 0x02, and the last one checks precision at almost no
    // coverage.
    for (TColor32 c : {0x80336699u, 0x10FF8000u, 0xFF00FF00u, 0x02FFFFFFu}) {
        Bitmap32 b(20, 20);
        b.Clear(0);
        {
            TGPSurface s(b, TGPSmoothing::HighQuality);
            s.FillPath(c, RectPath(QRectF(5, 5, 10, 10)));
        }
        // The lowest alphas lose colour precision when Qt premultiplies.
        EXPECT_TRUE(Near(b.Pixel(10, 10), c, Channel(c, 24) < 16 ? 64 : 1));
        EXPECT_EQ(b.Pixel(2, 2), 0u);
        // The rectangle spans 5 up to but excluding 15, so x = 15 is outside.
        EXPECT_EQ(b.Pixel(15, 10), 0u);
    }
}

TEST(GPDraw, TranslucentOverOpaqueAndUntouchedPixels) {
    Bitmap32 b(20, 20);
    b.Clear(0x12345678); // a translucent background is left alone where nothing draws
    b.FillRect({0, 0, 10, 20}, 0xFFFF0000);
    {
        TGPSurface s(b, TGPSmoothing::AntiAlias);
        s.FillPath(0x800000FF, RectPath(QRectF(0, 0, 20, 10)));
    }
    // Half-opaque blue over red: red keeps 255 * (1 - 128/255) = 127, blue gets 128, giving
    // 0xFF7F0080.
    EXPECT_TRUE(Near(b.Pixel(5, 5), 0xFF7F0080, 1));
    EXPECT_EQ(b.Pixel(5, 15), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(15, 15), 0x12345678u);
    // Over the translucent background: alpha 0x80 + 0x12 * (1 - 0x80 / 255).
    EXPECT_EQ(Channel(b.Pixel(15, 5), 24), 0x80 + 0x09);
}

TEST(GPDraw, PenCentredAndOutlineOverFill) {
    Bitmap32 b(40, 40);
    b.Clear(0);
    TGPPen pen;
    pen.Color = 0xFFFF0000;
    pen.Width = 4;
    {
        TGPSurface s(b, TGPSmoothing::HighQuality);
        s.FillAndDrawPath(0xFF0000FF, pen, RectPath(QRectF(10, 10, 20, 20)));
    }
    // The stroke covers 8..12 around the edge at 10.
    EXPECT_EQ(b.Pixel(7, 20), 0u);
    EXPECT_EQ(b.Pixel(8, 20), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(11, 20), 0xFFFF0000u);
    EXPECT_EQ(b.Pixel(12, 20), 0xFF0000FFu);
    EXPECT_EQ(b.Pixel(20, 20), 0xFF0000FFu);
    EXPECT_EQ(b.Pixel(8, 8), 0xFFFF0000u); // mitred corner
}

TEST(GPDraw, AlternateFillRuleLeavesHoles) {
    Bitmap32 b(40, 40);
    b.Clear(0);
    QPainterPath p;
    // The inner square lies inside the outer one, so odd-even filling leaves it as a hole, and
    // winding filling would not.
    p.setFillRule(Qt::WindingFill); // the surface fills odd-even whatever the path says
    p.addRect(QRectF(0, 0, 40, 40));
    p.addRect(QRectF(10, 10, 20, 20));
    {
        TGPSurface s(b, TGPSmoothing::HighQuality);
        s.FillPath(0xFF00FF00, p);
    }
    EXPECT_EQ(b.Pixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(b.Pixel(20, 20), 0u);
}

TEST(GPDraw, FontByFaceSizeAndStyle) {
    const QFont f = MakeGPFont("DejaVu Sans", 12, {TFontStyle::fsBold, TFontStyle::fsUnderline});
    // Point sizes become pixel sizes at 4/3 a point: 12 gives 16 and 9 gives 12.
    EXPECT_EQ(f.pixelSize(), 16);
    EXPECT_TRUE(f.bold());
    EXPECT_FALSE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.strikeOut());
    EXPECT_EQ(MakeGPFont("DejaVu Sans", 9, {TFontStyle::fsItalic}).pixelSize(), 12);
    EXPECT_TRUE(MakeGPFont("DejaVu Sans", 9, {TFontStyle::fsItalic}).italic());
}

TEST(GPDraw, TextCentredAntiAliasedAndStraight) {
    Bitmap32 b(200, 100);
    b.Clear(0);
    const QFont font = MakeGPFont("DejaVu Sans", 20, {});
    const QRectF box(0, 0, 200, 100);
    {
        TGPSurface s(b, TGPSmoothing::HighQuality);
        s.DrawString("Kapto", font, box, 0xFF2050A0);
    }
    const QRect drawn = DrawnBounds(b);
    ASSERT_FALSE(drawn.isEmpty());
    // Loose tolerances allow for glyph shapes and for ascent and descent making the ink sit off
    // centre vertically.
    EXPECT_NEAR(drawn.center().x(), 100, 3);
    EXPECT_NEAR(drawn.center().y(), 50, 6);
    int partial = 0;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const TColor32 c = b.Pixel(x, y);
            const int a = Channel(c, 24);
            if (a == 0) continue;
            if (a < 255) ++partial;
            // Faint edge pixels lose colour precision, so only pixels of alpha 64 or more have
            // their colour compared, with alpha masked off on both sides.
            if (a >= 64) {
                EXPECT_TRUE(Near(c & 0xFFFFFF, 0x2050A0, 4)) << x << "," << y;
            }
        }
    EXPECT_GT(partial, 10); // anti-aliased edges
}

TEST(GPDraw, TextWrapsAtWordsAndStaysInItsBox) {
    const QFont font = MakeGPFont("DejaVu Sans", 12, {});
    const QString text = "alpha beta gamma delta";
    const QSizeF oneLine = MeasureGPString(text, font);
    // A width of 60 forces wrapping; the checks expect at least three lines, each no wider than
    // 60.
    const QSizeF wrapped = MeasureGPString(text, font, 60);
    EXPECT_GT(oneLine.height(), 10); // one unbroken line is measured too
    EXPECT_GT(oneLine.width(), 2 * wrapped.width());
    EXPECT_GT(wrapped.height(), 3 * oneLine.height() - 1);
    EXPECT_LE(wrapped.width(), 60);

    Bitmap32 b(200, 200);
    b.Clear(0);
    const QRectF box(50, 20, 60, 160);
    {
        TGPSurface s(b, TGPSmoothing::HighQuality);
        s.DrawString(text, font, box, 0xFF000000);
        // The newline should start a second line, which the height check on this region confirms.
        s.DrawString("a\nb", font, QRectF(150, 0, 50, 200), 0xFF000000); // two paragraphs
    }
    // The region stops at x = 140, so the second string, drawn from x = 150, is not counted.
    const QRect drawn = DrawnBounds(b, QRect(0, 0, 140, 200));
    EXPECT_TRUE(box.toAlignedRect().contains(drawn));
    EXPECT_GT(drawn.height(), 3 * int(oneLine.height()) - 4);
    EXPECT_NEAR(drawn.center().y(), box.center().y(), 4);
    EXPECT_GT(DrawnBounds(b, QRect(150, 0, 50, 200)).height(), int(oneLine.height()));

    // A box too small for the text clips it.
    Bitmap32 small(100, 100);
    small.Clear(0);
    {
        TGPSurface s(small, TGPSmoothing::HighQuality);
        s.DrawString(text, font, QRectF(40, 45, 20, 10), 0xFF000000);
    }
    // A 20 by 10 box cannot hold the text, and no ink may fall outside it.
    EXPECT_TRUE(QRect(40, 45, 20, 10).contains(DrawnBounds(small)));
}

TEST(GPDraw, EmptyBitmapDrawsNothing) {
    // A default Bitmap32 has no pixels; every drawing call on it must do nothing and leave it
    // empty.
    Bitmap32 b;
    TGPSurface s(b, TGPSmoothing::AntiAlias);
    TGPPen pen;
    s.DrawLine(pen, {0, 0}, {10, 10});
    s.DrawString("x", MakeGPFont("DejaVu Sans", 10, {}), QRectF(0, 0, 10, 10), 0xFF000000);
    EXPECT_TRUE(b.Empty());
}
