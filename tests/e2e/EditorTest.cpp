// The annotation editor end to end with the real program: the hotkey, the overlay, the
// editor with the shot, an arrow drawn with the pointer, "Send to File", "Take Screen
// Shot" back to the overlay, and the editor's size written at exit.

#include "e2e/KaptoSandbox.h"
#include "e2e/KeyboardProbe.h"

#include "core/ConfigFile.h"
#include "platform/ForeignXClient.h"
#include "support/TestWindows.h"

#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

const QString kOverlay = QStringLiteral("^Kapto Screen Capture$");
const QString kEditor = QStringLiteral("^Kapto - Annotation Editor$");

QString Num(int AValue) {
    return QString::number(AValue);
}

void ClickInWindow(const QString& AWindow, QPoint APoint) {
    Xdo({"mousemove", "--window", AWindow, Num(APoint.x()), Num(APoint.y()), "click", "1"});
}

void DragInWindow(const QString& AWindow, QPoint AFrom, QPoint ATo) {
    Xdo({"mousemove", "--window", AWindow, Num(AFrom.x()), Num(AFrom.y()), "mousedown", "1"});
    for (int i = 1; i <= 4; ++i) {
        const QPoint p = AFrom + (ATo - AFrom) * i / 4;
        Xdo({"mousemove", "--window", AWindow, Num(p.x()), Num(p.y())});
    }
    Xdo({"mouseup", "1"});
}

// How many pixels come within a small distance of the colour, and the box they span.
int CountColor(const QImage& AImage, QColor AColor, QRect* ABox) {
    int count = 0;
    *ABox = QRect();
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x) {
            const QColor c = AImage.pixelColor(x, y);
            if (std::abs(c.red() - AColor.red()) < 24 &&
                std::abs(c.green() - AColor.green()) < 24 &&
                std::abs(c.blue() - AColor.blue()) < 24) {
                ++count;
                *ABox |= QRect(x, y, 1, 1);
            }
        }
    return count;
}

// The real program in a sandbox of its own, with the editor on.
class EditorEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Home.isValid());
        qputenv("XDG_CONFIG_HOME", Home.path().toLocal8Bit());
        Box = std::make_unique<TKaptoSandbox>();
    }
    // Starts kapto on the unattended settings with the editor on, changed by adjust;
    // null unless it docked in the tray.
    QProcess* StartWithEditor(const std::function<void(TConfiguration&)>& adjust = {}) {
        TConfiguration config = Box->ShotConfig();
        config.ShowEditor = true;
        if (adjust) adjust(config);
        if (!Box->WriteConfig(config)) return nullptr;
        QProcess* kapto = Box->Start();
        return kapto && Box->WaitUntilDocked() ? kapto : nullptr;
    }

    QTemporaryDir Home;
    std::unique_ptr<TKaptoSandbox> Box;
};

TEST_F(EditorEndToEnd, HotkeyOverlayEditorArrowSendTakeAgainAndExit) {
    QProcess* kapto = StartWithEditor([](TConfiguration& config) {
        config.EditorWidth = 800;
        config.EditorHeight = 560;
        config.EditorWindowState = TWindowState::wsNormal;
        config.ArrowToolColor = 0xFFFF0000; // red, on the grey desktop
        config.ArrowToolOpacity = 255;
        config.ArrowToolLineSize = 6;
    });
    ASSERT_NE(kapto, nullptr);
    TKaptoSandbox& box = *Box;

    Xdo({"key", "ctrl+F1"});
    ASSERT_TRUE(WaitForWindow(kapto->processId(), kOverlay));
    Xdo({"mousemove", "200", "150", "mousedown", "1", "mousemove", "500", "400", "mousemove", "800",
         "600", "mouseup", "1"});
    QString editor;
    ASSERT_TRUE(WaitForWindow(kapto->processId(), kEditor, &editor));
    Xdo({"windowsize", "--sync", editor, "850", "600"});
    QTest::qWait(500);

    // The arrow tool (first button of the tool column), then a drag over the shot.
    ClickInWindow(editor, {18, 78});
    DragInWindow(editor, {220, 160}, {480, 370}); // inside the shot
    ClickInWindow(editor, {114, 16});             // "Send to File"
    QImage shot;
    ASSERT_TRUE(box.WaitForShot(1, &shot));
    shot.save(QCoreApplication::applicationDirPath() + "/editor-e2e-shot.png");
    EXPECT_EQ(shot.size(), QSize(600, 450));
    QRect along;
    EXPECT_GT(CountColor(shot, QColor(255, 0, 0), &along), 300);
    EXPECT_GT(along.width(), 200); // the colour follows the diagonal drag
    EXPECT_GT(along.height(), 150);

    // "Take Screen Shot": the editor goes, the overlay comes; Escape ends the shot.
    ClickInWindow(editor, {18, 15});
    ASSERT_TRUE(WaitForNoWindow(kapto->processId(), kEditor));
    ASSERT_TRUE(WaitForWindow(kapto->processId(), kOverlay));
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForNoWindow(kapto->processId(), kOverlay));
    EXPECT_FALSE(WaitForWindow(kapto->processId(), kEditor, nullptr, 1000));
    EXPECT_EQ(box.Shots().size(), 1);

    // Exit by a termination signal writes the settings, the editor's size among them.
    kapto->terminate();
    ASSERT_TRUE(kapto->waitForFinished(10000));
    TConfiguration saved;
    ASSERT_TRUE(LoadConfigurationFile(box.ConfigFile(), saved));
    EXPECT_EQ(saved.EditorWidth, 850);
    EXPECT_EQ(saved.EditorHeight, 600);
}

// A tray click while the editor waits behind other windows brings it to the front;
// an editor destroyed by another program counts as closed, so the hotkey works again.
TEST_F(EditorEndToEnd, TrayClickRaisesTheEditorAndAForeignDestroyFreesTheHotkey) {
    QProcess* kapto = StartWithEditor();
    ASSERT_NE(kapto, nullptr);

    Xdo({"key", "ctrl+F1"});
    ASSERT_TRUE(WaitForWindow(kapto->processId(), kOverlay));
    Xdo({"mousemove", "200", "150", "mousedown", "1", "mousemove", "500", "400", "mouseup", "1"});
    QString editor;
    ASSERT_TRUE(WaitForWindow(kapto->processId(), kEditor, &editor));
    Xdo({"windowminimize", "--sync", editor});
    ASSERT_TRUE(WaitForNoWindow(kapto->processId(), kEditor));
    const QPoint icon = Box->TrayIconRect().center();
    Xdo({"mousemove", Num(icon.x()), Num(icon.y()), "click", "1"});
    EXPECT_TRUE(WaitForWindow(kapto->processId(), kEditor));
    EXPECT_TRUE(WaitFor([&] { return Xdo({"getactivewindow"}) == editor; }));

    TForeignXClient other;
    ASSERT_TRUE(other.DestroyWindow(editor.toULongLong()));
    ASSERT_TRUE(WaitForNoWindow(kapto->processId(), kEditor));
    QTest::qWait(300);
    Xdo({"key", "ctrl+F1"}); // no longer busy with the lost editor
    ASSERT_TRUE(WaitForWindow(kapto->processId(), kOverlay));
    Xdo({"mousemove", "300", "250", "mousedown", "1", "mousemove", "600", "500", "mouseup", "1"});
    EXPECT_TRUE(WaitForWindow(kapto->processId(), kEditor, &editor)); // a new editor window
    kapto->terminate();
    EXPECT_TRUE(kapto->waitForFinished(10000));
}

} // namespace
