/*
 * Tests for the screenshot enhancement pipeline: macro expansion in captions, caption layout, font
 * and pixel contents, corner placement, opacity, cutting the capture rectangle out of the screen,
 * edge effect margins, watermark, and limits on damaged or huge settings and on cursor stamping.
 * Most tests build a settings object from PlainConfig, run EnhanceShot or BuildAnnotation, and
 * check the pixels. After EnhanceShot, the tests read the globals AnnotationImage and
 * WatermarkImage to see the picture it built. The last test swaps the global Config and puts it
 * back before it ends.
 */
#include "enhance/UEnhance.h"

#include "core/TCapture.h"
#include "enhance/EdgeEffect.h"
#include "enhance/EnhanceTestUtil.h"

#include <fstream>
#include <string>

#include <sys/resource.h>

#include <QImage>
#include <QLocale>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Settings with only the caption turned on, so that border, margins and halo can be varied one at
// a time.
TConfiguration CaptionConfig(const QString& caption, int border, int margins, bool shadow) {
    TConfiguration c = PlainConfig();
    c.Enhance = {TEnhanceStyle::ehAnnotation};
    c.AnnotationCaption = caption;
    c.AnnotationBorderSize = border;
    c.AnnotationMargins = margins;
    c.AnnotationShadow = shadow;
    return c;
}

// True when the w x h area of `shot` at (x, y) shows `picture` exactly.
bool ShowsAt(const Bitmap32& shot, const Bitmap32& picture, int x, int y) {
    for (int j = 0; j < picture.Height(); ++j)
        for (int i = 0; i < picture.Width(); ++i)
            if (shot.Pixel(x + i, y + j) != picture.Pixel(i, j)) return false;
    return true;
}

TEST(ExpandMacros, ReplacesEveryMacroInAnyCase) {
    // A fixed moment, with the expected strings taken from the same system locale, so the test
    // does not depend on the clock or the language.
    const QDateTime now(QDate(2024, 3, 9), QTime(14, 5, 7));
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(now.date(), QLocale::LongFormat);
    const QString time = locale.toString(now.time(), QLocale::LongFormat);
    // Macro names match in any letter case, and each occurrence is replaced, including a repeated
    // one.
    QString text = "<date> | <Date> | <TIME> at <computer name> by <User Name>; <DATE>";
    ExpandMacros(text, now);
    EXPECT_EQ(text, date + " | " + date + " | " + time + " at " + ComputerName + " by " + UserName +
                        "; " + date);
    EXPECT_EQ(ComputerName, QSysInfo::machineHostName());
    // An unknown macro and an unclosed "<DATE" are left as they are.
    QString plain = "no <macros> here <DATE";
    ExpandMacros(plain, now);
    EXPECT_EQ(plain, "no <macros> here <DATE");
}

TEST(Annotation, LayoutOfBoxTextAndShadowRing) {
    TConfiguration c = CaptionConfig("x", 2, 4, false);
    // A border of 2 and margins of 4 add 6 on each side: 100 + 12 = 112 wide, 14 + 12 = 26 high,
    // with the text at (6, 6).
    TAnnotationLayout l = AnnotationLayout(100, 14, c);
    EXPECT_EQ(l.Width, 112);
    EXPECT_EQ(l.Height, 26);
    EXPECT_EQ(l.Box, (TPoint{0, 0}));
    EXPECT_EQ(l.Text, (TPoint{6, 6}));
    // The halo adds a 4-pixel ring on each side, giving 120 x 34 with the box at (4, 4), its size
    // unchanged at 112 x 26.
    c.AnnotationShadow = true;
    l = AnnotationLayout(100, 14, c);
    EXPECT_EQ(l.Width, 120);
    EXPECT_EQ(l.Height, 34);
    EXPECT_EQ(l.Box, (TPoint{4, 4}));
    EXPECT_EQ(l.BoxWidth, 112);
    EXPECT_EQ(l.BoxHeight, 26);
}

TEST(Annotation, FontSizeIsPointsAt96Dpi) {
    TConfiguration c = CaptionConfig("x", 0, 0, false);
    c.AnnotationFontStyle = {TFontStyle::fsBold, TFontStyle::fsUnderline};
    // PlainConfig's font is expected as Verdana at 11 pixels; bold and underline come from the
    // style set, and italic stays off because it is not in it.
    const QFont f = AnnotationFont(c);
    EXPECT_EQ(f.pixelSize(), 11);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.italic());
    EXPECT_EQ(f.family(), "Verdana");
}

TEST(Annotation, BoxWithBorderTextAndFullAlpha) {
    const TConfiguration c = CaptionConfig("Kapto <USER NAME>", 2, 4, false);
    Bitmap32 b;
    BuildAnnotation(b, c);
    QString text = c.AnnotationCaption;
    // Only the user name macro is present, so the current time used here does not change the text
    // BuildAnnotation drew.
    ExpandMacros(text);
    const QFont font = AnnotationFont(c);
    const int tw = Bitmap32::TextWidth(text, font), th = Bitmap32::TextHeight(text, font);
    // 12 = 2 * (border 2 + margin 4).
    ASSERT_EQ(b.Width(), tw + 12);
    ASSERT_EQ(b.Height(), th + 12);
    bool textDrawn = false;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const TColor32 p = b.Pixel(x, y);
            ASSERT_EQ(p >> 24, 255u);
            // ring is the distance to the nearest edge: 0 to 1 is the white border, 2 to 5 the red
            // background margin, and the rest is the text area, where at least one pixel must
            // differ from the background.
            const int ring = std::min({x, y, b.Width() - 1 - x, b.Height() - 1 - y});
            if (ring < 2) {
                ASSERT_EQ(p, 0xFFFFFFFFu) << "border at " << x << "," << y;
            } else if (ring < 6) {
                ASSERT_EQ(p, 0xFFFF0000u) << "margin at " << x << "," << y;
            } else
                textDrawn |= p != 0xFFFF0000u;
        }
    EXPECT_TRUE(textDrawn);
}

TEST(Annotation, ShadowPutsTheSameBoxInAHaloRing) {
    Bitmap32 plain, shadowed;
    BuildAnnotation(plain, CaptionConfig("Shadow", 1, 2, false));
    BuildAnnotation(shadowed, CaptionConfig("Shadow", 1, 2, true));
    // The halo adds 4 pixels on every side, and the box inside it is pixel for pixel the
    // unshadowed caption.
    ASSERT_EQ(shadowed.Width(), plain.Width() + 8);
    ASSERT_EQ(shadowed.Height(), plain.Height() + 8);
    EXPECT_TRUE(ShowsAt(shadowed, plain, 4, 4));
    const int w = shadowed.Width(), h = shadowed.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Only the halo ring is checked; the box was compared above.
            if (x >= 4 && x < w - 4 && y >= 4 && y < h - 4) continue;
            const TColor32 p = shadowed.Pixel(x, y);
            // Each ring pixel equals the one reflected through the centre, so the halo is centred
            // rather than cast toward one side.
            ASSERT_EQ(p, shadowed.Pixel(w - 1 - x, h - 1 - y)) << "halo not offset";
            // The outermost row and column are fully transparent; the rest of the ring is black
            // with varying alpha.
            if (x == 0 || y == 0) {
                ASSERT_EQ(p, 0u) << "outer ring transparent";
            } else {
                ASSERT_EQ(p & 0x00FFFFFF, 0u) << "dark halo";
            }
        }
    // Alpha rises toward the box: column 3 is more opaque than column 1, and column 1 is still not
    // clear.
    EXPECT_GT(shadowed.Pixel(3, h / 2) >> 24, shadowed.Pixel(1, h / 2) >> 24);
    EXPECT_GT(shadowed.Pixel(1, h / 2) >> 24, 0u);
}

TEST(Annotation, OnlyTheEmptyCaptionIsNothing) {
    Bitmap32 b(5, 5);
    // An empty caption empties the output, even though b started at 5 x 5, while a caption of
    // spaces still builds a box.
    BuildAnnotation(b, CaptionConfig("", 2, 2, true));
    EXPECT_TRUE(b.Empty());
    BuildAnnotation(b, CaptionConfig("   ", 2, 2, false));
    EXPECT_FALSE(b.Empty());

    // The pipeline draws nothing for it.
    const Bitmap32 screen = RandomBitmap(60, 40, 1, true);
    Bitmap32 source(screen), shot;
    EnhanceShot(source, screen.BoundsRect(), CaptionConfig("", 2, 2, true), shot);
    EXPECT_TRUE(SamePixels(shot, screen));
}

// Worked: on a 200 x 100 area the right corner is 200 - 4 - 30 = 166 and the bottom 100 - 4 - 10 =
// 86; with margin 6 the area ends at 194, so offset 8 gives 194 - 8 - 30 = 156 and 94 - 8 - 10 =
// 76.
TEST(Enhance, CornerPositionsWithAndWithoutMargins) {
    struct Case {
        TCorner corner;
        int margin, offset;
        TPoint at;
    };
    // A 30 x 10 picture on a 200 x 100 shot.
    const Case cases[] = {
        {TCorner::cornerLeftTop, 0, 4, {4, 4}},        {TCorner::cornerRighTop, 0, 4, {166, 4}},
        {TCorner::cornerRightBottom, 0, 4, {166, 86}}, {TCorner::cornerLeftBottom, 0, 4, {4, 86}},
        {TCorner::cornerLeftTop, 6, 4, {10, 10}},      {TCorner::cornerRighTop, 6, 4, {160, 10}},
        {TCorner::cornerRightBottom, 6, 8, {156, 76}}, {TCorner::cornerLeftBottom, 6, 0, {6, 84}},
    };
    for (const Case& k : cases) {
        const TRect area{k.margin, k.margin, 200 - k.margin, 100 - k.margin};
        const auto at = CornerPosition(k.corner, k.offset, area, 30, 10);
        ASSERT_TRUE(at.has_value());
        EXPECT_EQ(*at, k.at) << int(k.corner) << " margin " << k.margin;
    }
    // A corner value outside the four named corners yields no position.
    EXPECT_FALSE(CornerPosition(TCorner(4), 0, {0, 0, 200, 100}, 30, 10).has_value());
}

TEST(Enhance, CaptionSitsAtItsCornerInsideTheMargins) {
    struct Case {
        bool edge;
        TCorner corner;
    };
    for (const Case& k :
         {Case{false, TCorner::cornerRightBottom}, Case{true, TCorner::cornerLeftTop}}) {
        TConfiguration c = CaptionConfig("Corner", 2, 2, false);
        c.AnnotationCorner = k.corner;
        c.AnnotationOffset = 4;
        if (k.edge) {
            c.Enhance.Include(TEnhanceStyle::ehEdgeEffect);
            c.EdgeEfffectShadow = true;
            c.EdgeEfffectBorderSize = 2; // margin 7
        }
        Bitmap32 screen = RandomBitmap(200, 120, 2, true), shot;
        // The capture rectangle 10..190 x 10..110 makes a 180 x 100 shot before any edge margins.
        EnhanceShot(screen, {10, 10, 190, 110}, c, shot);
        const int w = AnnotationImage.Width(), h = AnnotationImage.Height();
        const int sw = shot.Width(), sh = shot.Height();
        if (k.edge) {
            ASSERT_EQ(sw, 180 + 14);
            // With the edge effect the caption moves inside its 7-pixel margin: 7 + offset 4 from
            // the top left.
            EXPECT_TRUE(ShowsAt(shot, AnnotationImage, 7 + 4, 7 + 4));
        } else {
            ASSERT_EQ(sw, 180);
            EXPECT_TRUE(ShowsAt(shot, AnnotationImage, sw - w - 4, sh - h - 4));
        }
    }
}

TEST(Enhance, OpacitySetsTheMasterAlpha) {
    // Expected alpha is opacity * 255 / 100, truncated and capped: 50 gives 127, 1 gives 2, and
    // 150 gives 255.
    for (auto [opacity, alpha] : {std::pair{50, 127}, {100, 255}, {0, 0}, {1, 2}, {150, 255}}) {
        TConfiguration c = CaptionConfig("Opacity", 1, 1, false);
        c.AnnotationOpacity = opacity;
        const Bitmap32 screen = RandomBitmap(120, 60, 3, true);
        Bitmap32 source(screen), shot;
        EnhanceShot(source, screen.BoundsRect(), c, shot);
        EXPECT_EQ(AnnotationImage.MasterAlpha(), alpha) << opacity;
        // The caption is built even when invisible, but at opacity 0 the shot keeps the screen's
        // pixels.
        EXPECT_FALSE(AnnotationImage.Empty()) << "built even when invisible";
        if (opacity == 0) {
            EXPECT_TRUE(SamePixels(shot, screen));
        }
    }
}

TEST(Enhance, PlainCutAndRectanglesOutsideTheScreen) {
    Bitmap32 screen = RandomBitmap(100, 80, 4, true), shot;
    screen.SetDrawMode(TDrawMode::dmBlend);
    const TConfiguration c = PlainConfig();
    // Without enhancements the shot is the bare cut; the source is left opaque and the shot is
    // expected in blend mode.
    EnhanceShot(screen, {20, 10, 70, 50}, c, shot);
    EXPECT_EQ(screen.DrawMode(), TDrawMode::dmOpaque);
    EXPECT_EQ(shot.DrawMode(), TDrawMode::dmBlend);
    ASSERT_EQ(shot.Width(), 50);
    ASSERT_EQ(shot.Height(), 40);
    EXPECT_TRUE(ShowsAt(screen, shot, 20, 10));

    // A window reaching past the screen: the part outside is transparent.
    shot.SetSize(300, 300);
    shot.Clear(0xFFFFFFFF);
    EnhanceShot(screen, {-10, 60, 30, 100}, c, shot);
    ASSERT_EQ(shot.Width(), 40);
    EXPECT_EQ(shot.Pixel(0, 0), 0u);
    EXPECT_EQ(shot.Pixel(15, 25), 0u);
    EXPECT_EQ(shot.Pixel(10, 0), screen.Pixel(0, 60));

    // A zero-width, a zero-height and an inverted rectangle each give an empty shot, even with the
    // edge effect and caption on.
    for (const TRect& empty : {TRect{5, 5, 5, 50}, TRect{5, 5, 50, 5}, TRect{50, 5, 10, 40}}) {
        TConfiguration all = CaptionConfig("x", 1, 1, true);
        all.Enhance = {TEnhanceStyle::ehEdgeEffect, TEnhanceStyle::ehAnnotation};
        all.EdgeEfffectShadow = true;
        EnhanceShot(screen, empty, all, shot);
        EXPECT_TRUE(shot.Empty());
    }
}

TEST(Enhance, EdgeEffectIsFlattenedWithoutTheEditorOnly) {
    TConfiguration c = PlainConfig();
    c.Enhance = {TEnhanceStyle::ehEdgeEffect};
    c.EdgeEfffectShadow = true;
    c.EdgeEfffectTornEdge = 10;
    c.EdgeEffectSides = {TEdgeEffectSide::edgRight, TEdgeEffectSide::edgBottom};
    c.EdgeEfffectBorderSize = 1;
    Bitmap32 screen = SolidBitmap(100, 80, 0xFF204060), shot;

    // Without the editor, the margins are flattened onto the opaque background; 100 + 12 = 112
    // wide.
    c.ShowEditor = false;
    EnhanceShot(screen, screen.BoundsRect(), c, shot);
    ASSERT_EQ(shot.Width(), 112);
    EXPECT_EQ(shot.DrawMode(), TDrawMode::dmOpaque);
    bool darker = false;
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < shot.Width(); ++x) {
            const TColor32 p = shot.Pixel(x, y);
            ASSERT_EQ(p >> 24, 255u);
            // The left and top 6-pixel margins may hold only greys, R = G = B, from the white
            // background shaded by the halo.
            if (x < 6 || y < 6) { // margin: background white or a grey shade of it
                ASSERT_TRUE(color32::RedOf(p) == color32::GreenOf(p) &&
                            color32::GreenOf(p) == color32::BlueOf(p))
                    << x << "," << y;
                darker |= color32::RedOf(p) < 255;
            }
        }
    EXPECT_TRUE(darker) << "the halo shows";
    EXPECT_GE(color32::RedOf(shot.Pixel(0, 0)), 250u) << "the halo fades out";

    // With the editor the shot stays in blend mode: the margins are transparent apart from a black
    // halo of partial alpha.
    c.ShowEditor = true;
    EnhanceShot(screen, screen.BoundsRect(), c, shot);
    EXPECT_EQ(shot.DrawMode(), TDrawMode::dmBlend);
    const int mid = shot.Height() / 2;
    EXPECT_LT(shot.Pixel(0, mid) >> 24, 8u) << "margins stay transparent but for the halo";
    EXPECT_GT(shot.Pixel(4, mid) >> 24, shot.Pixel(0, mid) >> 24);
    EXPECT_LT(shot.Pixel(4, mid) >> 24, 255u);
    EXPECT_EQ(shot.Pixel(4, mid) & 0x00FFFFFF, 0u);
}

TEST(Enhance, WatermarkWithoutCaptionAndItsOpacity) {
    QTemporaryDir dir;
    QImage mark(10, 8, QImage::Format_ARGB32);
    mark.fill(0xFFFF0000);
    const QString file = dir.filePath("mark.png");
    ASSERT_TRUE(mark.save(file));
    TConfiguration c = PlainConfig();
    c.Enhance = {TEnhanceStyle::ehWatermark};
    c.AnnotationCaption = "not drawn";
    c.WatermarkFilename = file;
    c.WatermarkCorner = TCorner::cornerRightBottom;
    c.WatermarkOffset = 8;
    Bitmap32 screen = SolidBitmap(100, 60, 0xFF0000FF), shot;
    EnhanceShot(screen, screen.BoundsRect(), c, shot);
    // The 10 x 8 mark starts at (100 - 8 - 10, 60 - 8 - 8) = (82, 44); (92, 52) lies just past it
    // and keeps the blue screen.
    EXPECT_EQ(shot.Pixel(100 - 8 - 10, 60 - 8 - 8), 0xFFFF0000u);
    EXPECT_EQ(shot.Pixel(100 - 8, 60 - 8), 0xFF0000FFu);
    EXPECT_EQ(shot.Pixel(0, 0), 0xFF0000FFu) << "no caption";

    c.WatermarkOpacity = 50;
    EnhanceShot(screen, screen.BoundsRect(), c, shot);
    // Half opacity gives master alpha 127, so red over blue mixes to about 127 red and 128 blue.
    EXPECT_EQ(WatermarkImage.MasterAlpha(), 127);
    const TColor32 mixed = shot.Pixel(100 - 8 - 10, 60 - 8 - 8);
    EXPECT_NEAR(int(color32::RedOf(mixed)), 127, 1);
    EXPECT_NEAR(int(color32::BlueOf(mixed)), 128, 1);
}

TEST(Enhance, DamagedSettingsStayBounded) {
    // Values no options window offers, as a damaged settings file may hold them.
    TConfiguration c = CaptionConfig("D", 2147483647, 2147483647, true);
    c.Enhance = {TEnhanceStyle::ehEdgeEffect, TEnhanceStyle::ehAnnotation};
    c.EdgeEfffectBorderSize = 2147483647;
    c.AnnotationFontSize = 2147483647;
    c.AnnotationOffset = -2147483647 - 1;
    c.AnnotationCorner = TCorner::cornerRightBottom;
    Bitmap32 screen = RandomBitmap(40, 30, 5, true), shot;
    EnhanceShot(screen, screen.BoundsRect(), c, shot);
    // The border is expected to be capped at 100 per side: 40 + 200 = 240.
    EXPECT_EQ(shot.Width(), 40 + 2 * 100) << "a border of at most 100 pixels";
    EXPECT_LE(AnnotationImage.Width(), shot.Width() + 6);

    // Negative sizes count as none.
    c = CaptionConfig("D", -5, -2147483647 - 1, false);
    Bitmap32 caption;
    BuildAnnotation(caption, c);
    const QFont font = AnnotationFont(c);
    EXPECT_EQ(caption.Width(), Bitmap32::TextWidth("D", font));
    EXPECT_EQ(caption.Height(), Bitmap32::TextHeight("D", font));
}

// While it lives, the process may map at most `headroom` more bytes of memory.
class TAddressSpaceLimit {
public:
    explicit TAddressSpaceLimit(std::size_t headroom) {
        getrlimit(RLIMIT_AS, &FSaved);
        std::ifstream status("/proc/self/status");
        std::string key;
        std::size_t kib = 0;
        // Skips whole lines until the key is "VmSize:"; the number after it is read next.
        while (status >> key && key != "VmSize:")
            status.ignore(256, '\n');
        status >> kib;
        rlimit limit = FSaved;
        // Only the soft limit is changed; the hard limit stays as saved.
        limit.rlim_cur = kib * 1024 + headroom;
        setrlimit(RLIMIT_AS, &limit);
    }
    ~TAddressSpaceLimit() { setrlimit(RLIMIT_AS, &FSaved); }

private:
    rlimit FSaved{};
};

// The largest caption a settings file can ask for is drawn as far as the shot shows
// it: no picture larger than the shot, whatever the text's length.
TEST(Enhance, AHugeCaptionTakesNoMoreMemoryThanTheShotShowsOfIt) {
    const Bitmap32 screen = SolidBitmap(1920, 1080, 0xFF808080);
    for (const int length : {200, 800, 1000000})
        for (const TCorner corner : {TCorner::cornerLeftTop, TCorner::cornerRightBottom}) {
            TConfiguration c = CaptionConfig(QString(length, u'W'), 2147483647, 2147483647, true);
            c.AnnotationFontSize = 2147483647;
            c.AnnotationCorner = corner;
            Bitmap32 source(screen), shot;
            {
                // The 1 GiB limit covers only the EnhanceShot call; the checks below run without
                // it.
                const TAddressSpaceLimit limit(std::size_t(1) << 30);
                EXPECT_NO_THROW(EnhanceShot(source, screen.BoundsRect(), c, shot)) << length;
            }
            ASSERT_EQ(shot.Width(), 1920);
            EXPECT_LE(AnnotationImage.Width(), 1920 + 6) << length;
            EXPECT_LE(AnnotationImage.Height(), 1080 + 6) << length;
            // The box's border reaches the shot's corner, inside the halo's ring.
            const TPoint inner =
                corner == TCorner::cornerLeftTop ? TPoint{4, 4} : TPoint{1915, 1075};
            EXPECT_EQ(shot.Pixel(inner.X, inner.Y), 0xFFFFFFFFu) << length;
        }
}

// Only the part of the caption that the shot shows is drawn, pixel for pixel as the
// whole caption would show there, its halo included.
TEST(Enhance, ACaptionLargerThanTheShotShowsWhatTheWholeCaptionWould) {
    for (const TCorner corner : {TCorner::cornerLeftTop, TCorner::cornerRightBottom}) {
        TConfiguration c = CaptionConfig("A caption wider than the shot", 3, 2, true);
        c.AnnotationFontSize = 14;
        c.AnnotationCorner = corner;
        // A negative offset pushes the caption past the shot's edge, so part of it must be cut
        // away.
        c.AnnotationOffset = -7;
        const Bitmap32 screen = RandomBitmap(120, 30, 6, true);
        Bitmap32 source(screen), shot;
        EnhanceShot(source, screen.BoundsRect(), c, shot);
        EXPECT_LT(AnnotationImage.Width(), 120 + 7);

        // The reference draws the whole caption, blended, at the same corner position onto a copy
        // of the screen.
        Bitmap32 whole, expected(screen);
        BuildAnnotation(whole, c);
        ASSERT_GT(whole.Width(), 200);
        whole.SetDrawMode(TDrawMode::dmBlend);
        const auto at =
            CornerPosition(corner, -7, screen.BoundsRect(), whole.Width(), whole.Height());
        whole.DrawTo(expected, at->X, at->Y);
        EXPECT_TRUE(SamePixels(shot, expected)) << int(corner);
    }
}

TEST(Enhance, CursorIsStampedAtItsCapturePositionAndClipped) {
    Bitmap32 shot = SolidBitmap(50, 40, 0xFF000000);
    Bitmap32 cursor = SolidBitmap(4, 3, 0xFF00FF00);
    cursor.SetDrawMode(TDrawMode::dmOpaque);
    // The cursor at (105, 53) minus the rectangle's corner (100, 50) lands at (5, 3) and covers x
    // 5..8 and y 3..5.
    DrawCursorOnShot(cursor, {105, 53}, {100, 50, 150, 90}, shot);
    EXPECT_EQ(cursor.DrawMode(), TDrawMode::dmBlend);
    EXPECT_EQ(shot.Pixel(5, 3), 0xFF00FF00u);
    EXPECT_EQ(shot.Pixel(8, 5), 0xFF00FF00u);
    EXPECT_EQ(shot.Pixel(9, 5), 0xFF000000u);
    EXPECT_EQ(shot.Pixel(4, 3), 0xFF000000u);
    // At (98, 88) it lands at (-2, 38), so only columns 0..1 and rows 38..39 fall on the shot.
    DrawCursorOnShot(cursor, {98, 88}, {100, 50, 150, 90}, shot);
    EXPECT_EQ(shot.Pixel(0, 39), 0xFF00FF00u);
    EXPECT_EQ(shot.Pixel(2, 39), 0xFF000000u);
}

TEST(Enhance, ACaptureBecomesTheShotWithConfig) {
    // Only EXPECT checks follow, so the saved Config is always restored at the end.
    const TConfiguration saved = Config;
    Config = PlainConfig();
    Config.Enhance = {TEnhanceStyle::ehEdgeEffect};
    Config.EdgeEfffectBorderSize = 2;
    Bitmap32 cursor(2, 2);
    cursor.Clear(0xFF00FF00);
    // The rectangle 4..36 x 4..28 is 32 x 24; a 2-pixel border on each side makes the 36 x 28
    // shot.
    TCapture capture(RandomBitmap(64, 48, 9, true), cursor, {10, 10}, {4, 4, 36, 28});
    Bitmap32 shot;
    EnhanceShot(capture.Screen, capture.Rect, Config, shot);
    EXPECT_EQ(shot.Width(), 36);
    EXPECT_EQ(shot.Height(), 28);
    int l, r, t, b;
    // GetEdgeMargins takes no settings, so it depends on state set before it; the left margin
    // equals the border size of 2.
    GetEdgeMargins(l, r, t, b);
    EXPECT_EQ(l, 2);
    DrawCursorOnShot(capture.Cursor, capture.CursorPos, capture.Rect, shot);
    // The cursor at (10, 10) minus the rectangle's corner (4, 4) lands at (6, 6).
    EXPECT_EQ(shot.Pixel(6, 6), 0xFF00FF00u);
    Config = saved;
}

} // namespace
