// Two 1280 x 800 shots written to the test's working folder for looking at: the
// enhancement settings at their defaults with all three enhancements on, and with
// every option on.
#include "enhance/UEnhance.h"

#include "enhance/EnhanceTestUtil.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A desktop: a gradient with two windows, title bars and some text.
Bitmap32 Desktop() {
    // The gradient's channels grow with position: red runs 30 to 89 across, green 60 to 139 down
    // and blue 120 to 199 across, since x * 60 / 1280 is at most 59 at x = 1279.
    Bitmap32 b(1280, 800);
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 1280; ++x)
            b.SetPixel(x, y,
                       color32::Make(30 + x * 60 / 1280, 60 + y * 80 / 800, 120 + x * 80 / 1280));
    QImage view = b.View();
    QPainter p(&view);
    p.setRenderHint(QPainter::Antialiasing);
    // The two windows overlap in 520..720 x 300..490, and the Terminal, painted second, covers the
    // Notes window there.
    for (auto [r, title] : {std::pair{QRect(80, 70, 640, 420), "Notes"},
                            std::pair{QRect(520, 300, 620, 420), "Terminal"}}) {
        // A translucent shadow 6 pixels down and right, painted before the window so that only its
        // rim beyond the window shows.
        p.fillRect(r.adjusted(6, 6, 6, 6), QColor(0, 0, 0, 60));
        p.fillRect(r, QColor(246, 246, 246));
        p.fillRect(QRect(r.left(), r.top(), r.width(), 30), QColor(52, 101, 164));
        p.setPen(Qt::white);
        p.setFont(QFont("DejaVu Sans", 11, QFont::Bold));
        p.drawText(r.left() + 12, r.top() + 21, title);
        p.setPen(QColor(40, 40, 40));
        p.setFont(QFont("DejaVu Sans Mono", 10));
        for (int line = 0; line < 16; ++line)
            p.drawText(r.left() + 14, r.top() + 58 + line * 22,
                       QString("%1  The quick brown fox jumps over the lazy dog").arg(line + 1));
    }
    p.end();
    return b;
}

// Starts from PlainConfig and turns on the torn edge for the right and bottom sides, the caption
// at the top left with the date, and the watermark at the bottom right.
TConfiguration DefaultEnhancements() {
    TConfiguration c = PlainConfig();
    c.Enhance = {TEnhanceStyle::ehEdgeEffect, TEnhanceStyle::ehAnnotation,
                 TEnhanceStyle::ehWatermark};
    c.EdgeEffectSides = {TEdgeEffectSide::edgRight, TEdgeEffectSide::edgBottom};
    c.EdgeEfffectTornEdge = 10;
    c.EdgeEfffectBorderSize = 1;
    c.EdgeEfffectShadow = true;
    c.AnnotationCorner = TCorner::cornerLeftTop;
    c.AnnotationOffset = 8;
    c.AnnotationCaption = "<DATE>";
    c.AnnotationBorderSize = 2;
    c.AnnotationMargins = 2;
    c.AnnotationOpacity = 80;
    c.AnnotationShadow = true;
    c.WatermarkCorner = TCorner::cornerRightBottom;
    c.WatermarkOffset = 8;
    c.WatermarkOpacity = 80;
    return c;
}

// A round badge with soft alpha, saved as PNG.
QString WriteWatermark(const QTemporaryDir& dir) {
    QImage mark(160, 60, QImage::Format_ARGB32);
    mark.fill(Qt::transparent);
    QPainter p(&mark);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 200, 0, 170));
    p.setPen(QPen(QColor(120, 60, 0), 3));
    p.drawRoundedRect(QRectF(2, 2, 156, 56), 28, 28);
    p.setPen(QColor(60, 30, 0));
    p.setFont(QFont("DejaVu Sans", 20, QFont::Bold));
    p.drawText(mark.rect(), Qt::AlignCenter, "KAPTO");
    p.end();
    const QString file = dir.filePath("badge.png");
    mark.save(file);
    return file;
}

// Saves into the working folder so the picture outlives the test; a failed save is reported with
// its path but does not stop the test.
void Save(const Bitmap32& shot, const QString& name) {
    const QString path = QDir::current().filePath(name);
    EXPECT_TRUE(shot.ToQImage().save(path)) << path.toStdString();
}

TEST(SampleShots, DefaultAndEveryEnhancement) {
    const Bitmap32 desktop = Desktop();
    Bitmap32 screen(desktop), shot;

    EnhanceShot(screen, screen.BoundsRect(), DefaultEnhancements(), shot);
    // With these edge settings the shot grows by 12 pixels in each direction; a change to the edge
    // margins shows up here first.
    EXPECT_EQ(shot.Width(), 1280 + 12);
    EXPECT_EQ(shot.Height(), 800 + 12);
    EXPECT_EQ(shot.DrawMode(), TDrawMode::dmOpaque);
    Save(shot, "enhanced-default-1280x800.png");

    // The temporary folder holds the badge file and is removed when dir goes out of scope, so the
    // file exists through the second EnhanceShot.
    QTemporaryDir dir;
    TConfiguration all = DefaultEnhancements();
    all.EdgeEffectSides = {TEdgeEffectSide::edgTop, TEdgeEffectSide::edgRight,
                           TEdgeEffectSide::edgBottom, TEdgeEffectSide::edgLeft};
    all.EdgeEfffectTornEdge = 4;
    all.EdgeEfffectBorderSize = 2;
    all.EdgeEfffectBorderColor = 0x00303030;
    all.EdgeEfffectBackground = 0x00F0E0D0;
    all.AnnotationCaption = "<COMPUTER NAME> / <USER NAME> / <DATE> <TIME>";
    all.AnnotationFontSize = 10;
    all.AnnotationFontStyle = {TFontStyle::fsBold};
    all.AnnotationBackground = 0x00703010;
    all.AnnotationCorner = TCorner::cornerRighTop;
    all.AnnotationOpacity = 90;
    all.WatermarkFilename = WriteWatermark(dir);
    all.WatermarkCorner = TCorner::cornerLeftBottom;
    all.WatermarkOpacity = 70;
    // The second run starts again from the untouched desktop, because EnhanceShot takes its source
    // by non-const reference.
    screen = desktop;
    EnhanceShot(screen, screen.BoundsRect(), all, shot);
    EXPECT_EQ(shot.Width(), 1280 + 12);
    // Every seventh pixel in both directions must be fully opaque: with all four sides and a
    // background colour set, no transparent margin may be left.
    for (int y = 0; y < shot.Height(); y += 7)
        for (int x = 0; x < shot.Width(); x += 7)
            ASSERT_EQ(shot.Pixel(x, y) >> 24, 255u);
    Save(shot, "enhanced-all-1280x800.png");
}

} // namespace
