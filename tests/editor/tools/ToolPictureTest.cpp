// One object of every kind on a 1280 x 800 shot, flattened and written into the build
// folder (editor-tools-1280x800.png) for a person to look at.
#include "editor/tools/ToolFixture.h"

#include "editor/tools/arrow/UToolArrow.h"
#include "editor/tools/blur/UToolBlur.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/tools/marker/UToolSequence.h"
#include "editor/tools/shape/UToolShape.h"
#include "editor/tools/text/UToolText.h"
#include "platform/CursorTable.h"
#include "platform/UScreenGrab.h"

#include <QDir>
#include <QFont>

namespace {

// A plain desktop-like picture: a title bar, panels and lines of text.
Bitmap32 SampleShot() {
    // A vertical gradient: red drops by 1 every 16 rows and green by 1 every 20. Row 0 is (230,
    // 236, 244) and row 799 is (181, 197, 244).
    Bitmap32 b(1280, 800);
    for (int y = 0; y < 800; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < 1280; ++x)
            row[x] = color32::Make(230 - y / 16, 236 - y / 20, 244);
    }
    b.FillRect({0, 0, 1280, 36}, 0xFF2B3A55);
    b.FillRect({40, 80, 620, 420}, 0xFFFFFFFF);
    b.FrameRect({40, 80, 620, 420}, 0xFF9AA5B5);
    b.FillRect({680, 80, 1240, 760}, 0xFFFFFFFF);
    QFont font("DejaVu Sans");
    font.setPixelSize(15);
    b.RenderText(16, 9, "Settings - Account", font, 0xFFFFFFFF);
    const char* lines[] = {"User name: j.doe@example.org", "Password: hunter2 Xk9q",
                           "Account 4711-0815 since 2019", "Two-step login: on"};
    // Four lines, 32 pixels apart, starting at y = 110. The second, at y = 142, lies inside the
    // blur rectangle 134 .. 166 that is added below.
    for (int i = 0; i < 4; ++i)
        b.RenderText(64, 110 + 32 * i, lines[i], font, 0xFF202020);
    for (int i = 0; i < 18; ++i)
        b.RenderText(704, 110 + 34 * i,
                     QString("Row %1 of the report: everything in order").arg(i + 1), font,
                     0xFF303030);
    return b;
}

TEST(ToolPicture, EveryKindOfObjectFlattened) {
    // IncludeCursor makes the shot carry the cursor object, which is drawn with the system arrow
    // image at (540, 300).
    TConfiguration config;
    SetEditorDefaults(config);
    config.IncludeCursor = true;
    QWidget panel;
    TShot shot(nullptr, &panel, config);
    const Bitmap32 sample = SampleShot();
    shot.ShowShot(sample, sample.BoundsRect());
    Bitmap32 cursor;
    int hx = 0, hy = 0;
    GetScreenCursorImage(crArrow, cursor, hx, hy);
    shot.SetCursorParams(cursor, 540, 300);

    // Makes an object of the given kind at the rectangle's top-left, then stretches it over the
    // whole rectangle and renders it. Markers are not stretched: they keep their badge size around
    // the point.
    const auto add = [&](TToolKind kind, const TFloatRect& r) {
        shot.FAddToolID = int(kind);
        TToolBase* t = shot.AddTool(int(r.Left), int(r.Top));
        if (kind != TToolKind::tkSequence) t->SetLocation(r);
        t->PrepareBitmap();
        return t;
    };
    // The three shape styles.
    add(TToolKind::tkShape, {50, 170, 420, 210});
    // The config changes between calls, so each later shape takes the values in force when it is
    // created. The second shape gets radius 12 and opacity 60; the third also gets style 2 and a
    // blue border.
    config.ShapeToolRadius = 12;
    config.ShapeToolOpacity = 60;
    add(TToolKind::tkShape, {700, 140, 1120, 240});
    config.ShapeToolStyle = 2;
    config.ShapeToolBorderColor = 0xFF0060FF;
    add(TToolKind::tkShape, {820, 420, 1180, 620});
    // Three markers.
    add(TToolKind::tkSequence, {30, 130, 30, 130});
    add(TToolKind::tkSequence, {680, 160, 680, 160});
    add(TToolKind::tkSequence, {800, 520, 800, 520});
    // A text with a non-Latin line.
    auto* text = static_cast<TToolText*>(add(TToolKind::tkText, {120, 470, 560, 600}));
    text->SetText(QString::fromUtf8("Check the account number\nПроверьте номер счёта · Ελέγξτε"));
    // A blurred area over the password line, and an arrow to it.
    add(TToolKind::tkBlur, {56, 134, 320, 166});
    // The arrow starts where AddTool places it, at (590, 390). Its end is moved to (335, 158), at
    // the right end of the blurred line. CalculateLocation must refit the bounds to the points
    // before rendering.
    shot.FAddToolID = int(TToolKind::tkArrow);
    auto* arrow = static_cast<TToolArrow*>(shot.AddTool(590, 390));
    arrow->FPoints[1] = {335, 158};
    arrow->CalculateLocation();
    arrow->PrepareBitmap();

    Bitmap32 out;
    shot.GetCanvasImage(out);
    EXPECT_EQ(out.BoundsRect(), (TRect{0, 0, 1280, 800}));
    // Every 7th pixel in both directions must be fully opaque, so the flattened picture has no
    // transparent holes.
    for (int y = 0; y < out.Height(); y += 7)
        for (int x = 0; x < out.Width(); x += 7)
            ASSERT_EQ(color32::AlphaOf(out.Pixel(x, y)), 255u);
    EXPECT_NE(out.Pixel(100, 150), sample.Pixel(100, 150)); // blurred password line
    EXPECT_EQ(out.Pixel(10, 700), sample.Pixel(10, 700));   // untouched corner

    // Saved under the test build folder; the path is printed if writing fails.
    const QString path = QDir(QT_TESTCASE_BUILDDIR).filePath("editor-tools-1280x800.png");
    EXPECT_TRUE(out.ToQImage().save(path)) << path.toStdString();
}

} // namespace
