// A document with a few arrows over a 1280x800 shot, flattened and written into the
// build folder as editor-flattened.png for a look.
#include "core/UConfiguration.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/view/UShot.h"

#include <QDir>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// A window-like picture: a title bar, a light body, a few text lines.
Bitmap32 SampleShot() {
    Bitmap32 shot(1280, 800);
    QImage view = shot.View();
    QPainter p(&view);
    p.fillRect(view.rect(), QColor(236, 238, 242));
    p.fillRect(QRect(0, 0, 1280, 40), QColor(52, 73, 94));
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", 14));
    p.drawText(QRect(16, 0, 600, 40), Qt::AlignVCenter, "Settings");
    p.setPen(QColor(40, 40, 40));
    for (int i = 0; i < 12; ++i)
        p.drawText(60, 110 + 50 * i, QString("Line %1 of the sample window").arg(i + 1));
    p.fillRect(QRect(900, 600, 200, 60), QColor(46, 134, 222));
    return shot;
}
} // namespace

TEST(FlattenPicture, ArrowsOverA1280x800Shot) {
    TConfiguration config;
    SetGeneralDefaults(config);
    SetEditorDefaults(config);
    config.EditorBackgroundColor = 0x00E0E0E0;
    QWidget panel;
    TShot shot(nullptr, &panel, config);
    shot.resize(900, 600);
    shot.ShowShot(SampleShot(), {0, 0, 1280, 800});
    const struct {
        TFloatPoint From, To;
        TColor32 Color;
        int Line, Head, Style;
    } arrows[] = {
        {{600, 300}, {320, 115}, 0xFFFF0000, 8, 6, 1},
        {{700, 700}, {940, 625}, 0xFF00A000, 5, 5, 2},
        {{1100, 250}, {1270, 60}, 0xFF0050FF, 12, 4, 1},
        {{200, 700}, {-40, 760}, 0xFFFF8000, 6, 6, 2}, // runs off the left edge
    };
    for (const auto& a : arrows) {
        auto* arrow = shot.AddObject<TToolArrow>();
        arrow->FStyle.Color = a.Color;
        arrow->FStyle.LineSize = a.Line;
        arrow->FStyle.ArrowSize = a.Head;
        arrow->FStyle.Style = a.Style;
        arrow->FPoints = {a.From, a.To};
        arrow->CalculateLocation();
        arrow->PrepareBitmap();
    }
    shot.SetSelection(shot.CursorObj());
    shot.SetCursorVisible(false);
    Bitmap32 out;
    shot.GetCanvasImage(out);
    EXPECT_EQ(shot.Selection(), nullptr);
    ASSERT_EQ(out.BoundsRect(), (TRect{0, 0, 1280 + 46, 800}));
    // The red arrow's colour along its path, 46 pixels to the right of the shot's own.
    EXPECT_EQ(out.Pixel(46 + 460, 208), 0xFFFF0000u);
    EXPECT_EQ(out.Pixel(5, 10), color32::FromColor(0x00E0E0E0)); // the background strip
    const QString path = QDir::current().filePath("editor-flattened.png");
    EXPECT_TRUE(out.ToQImage().save(path)) << path.toStdString();
}
