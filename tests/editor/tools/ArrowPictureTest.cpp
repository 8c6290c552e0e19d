// A document of a few arrows over a 1280 x 800 shot, flattened and written to
// test-output/arrows.png in the build folder for a look.
#include "core/UConfiguration.h"
#include "core/UUtils.h"
#include "editor/view/UShot.h"
#include "editor/tools/arrow/UToolArrow.h"

#include <QDir>
#include <QFont>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A plain desktop-like picture: a window with a title bar, a few lines of text and
// buttons, on a blue-grey background.
Bitmap32 SampleShot() {
    Bitmap32 b(1280, 800);
    b.Clear(0xFF5A6E82);
    b.FillRect({160, 120, 1120, 680}, 0xFFF4F4F4);
    b.FrameRect({160, 120, 1120, 680}, 0xFF303030);
    b.FillRect({161, 121, 1119, 156}, 0xFF2B5797);
    QFont font("DejaVu Sans");
    font.setPixelSize(16);
    b.RenderText(176, 128, "Settings", font, 0xFFFFFFFF);
    const char* lines[] = {"Account name:  j.doe", "Password:  ********",
                           "Server:  mail.example.org", "Port:  993"};
    for (int i = 0; i < 4; ++i)
        b.RenderText(220, 220 + 60 * i, lines[i], font, 0xFF202020);
    b.FillRect({900, 610, 1000, 650}, 0xFFDDDDDD);
    b.FrameRect({900, 610, 1000, 650}, 0xFF707070);
    b.RenderText(928, 620, "OK", font, 0xFF202020);
    return b;
}

TToolArrow* AddArrow(TShot& shot, TFloatPoint from, TFloatPoint to) {
    auto* a = shot.AddObject<TToolArrow>();
    a->FPoints = {from, to};
    a->CalculateLocation();
    a->PrepareBitmap();
    return a;
}

} // namespace

TEST(ArrowPicture, ArrowsOverAShotFlattenedToAFile) {
    TConfiguration config;
    SetGeneralDefaults(config);
    SetEditorDefaults(config);
    config.IncludeCursor = false;
    QWidget panel;
    TShot shot(nullptr, &panel, config);
    shot.resize(900, 600);
    shot.ShowShot(SampleShot(), {0, 0, 1280, 800});

    // Red with the default style, to the OK button.
    TToolArrow* ok = AddArrow(shot, {700, 520}, {890, 625});
    // Blue, notched, thick, to the password line.
    config.ArrowToolColor = 0xFF1060E0;
    config.ArrowToolLineSize = 14;
    config.ArrowToolArrowSize = 5;
    config.ArrowToolStyle = 2;
    AddArrow(shot, {700, 300}, {480, 285});
    // Green, half transparent, across the title bar.
    config.ArrowToolColor = 0xFF10A040;
    config.ArrowToolLineSize = 20;
    config.ArrowToolArrowSize = 4;
    config.ArrowToolStyle = 1;
    config.ArrowToolOpacity = 128;
    TToolArrow* green = AddArrow(shot, {100, 60}, {400, 138});
    // Black, no head, no shadow; it starts left of the shot and widens the canvas.
    config.ArrowToolColor = 0xFF000000;
    config.ArrowToolLineSize = 4;
    config.ArrowToolArrowSize = 0;
    config.ArrowToolOpacity = 255;
    config.ArrowToolShadow = false;
    AddArrow(shot, {-50, 760}, {400, 760});

    Bitmap32 out;
    shot.GetCanvasImage(out);
    const TRect canvas = shot.GetCanvasRect();
    EXPECT_EQ(canvas, (TRect{-56, 0, 1280, 800}));
    ASSERT_EQ(out.BoundsRect(), (TRect{0, 0, canvas.Width(), canvas.Height()}));
    for (int y = 0; y < out.Height(); y += 7)
        for (int x = 0; x < out.Width(); x += 7)
            ASSERT_EQ(color32::AlphaOf(out.Pixel(x, y)), 255u) << x << "," << y;

    const int dx = -canvas.Left; // shot x to picture x
    // On the red arrow's line, and where the head ends at the OK button.
    EXPECT_EQ(out.Pixel(dx + 795, 572), 0xFFFF0000u);
    EXPECT_EQ(ok->Location(), (TFloatRect{660, 480, 930, 665}));
    // The half-transparent green over the background, with its half-transparent
    // black shadow under it: (background / 2 + green) / 2.
    const TColor32 mixed = out.Pixel(dx + 250, 98);
    EXPECT_NEAR(int(color32::GreenOf(mixed)), (0x6E / 2 + 0xA0) / 2, 3);
    EXPECT_NEAR(int(color32::RedOf(mixed)), (0x5A / 2 + 0x10) / 2, 3);
    EXPECT_EQ(green->Bitmap().MasterAlpha(), 128);
    // The black line outside the shot, on the canvas colour.
    EXPECT_EQ(out.Pixel(dx - 40, 760), 0xFF000000u);
    EXPECT_EQ(out.Pixel(dx - 40, 700), color32::FromColor(config.EditorBackgroundColor));

    const QString folder = QStringLiteral(QT_TESTCASE_BUILDDIR "/../test-output");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(SaveImageFile(out, folder + "/arrows.png"));
}
