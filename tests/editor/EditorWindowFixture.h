#pragma once
// The editor window on the real X server over a known shot, for the window and undo
// tests: real pointer and keyboard input through xdotool, objects added as the view's
// add-tool gesture adds them.
#include "support/TestWindows.h"

#include "controls/ToolBtn.h"
#include "core/TCapture.h"
#include "core/UConfiguration.h"
#include "delivery/USendTo.h"
#include "editor/view/ShotInteraction.h"
#include "editor/view/UShot.h"
#include "editor/window/UEditor.h"

#include <functional>
#include <memory>
#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

void Xdo(const QStringList& args) {
    QProcess::execute(QStringLiteral("xdotool"), args);
    QTest::qWait(60);
}

// Holds key down on widget as the keyboard does: a press, repeats auto-repeated
// press pairs, then the release.
inline void HoldKey(QWidget* widget, Qt::Key key, int repeats) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    for (int i = 0; i < repeats; ++i) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(widget, &up);
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(widget, &down);
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The capture and settings of a shot the pipeline would hand the editor: a 640 x 400
// screen with a 560 x 340 capture, no enhancement, no toast.
inline TCapture SetUpPipelineShot() {
    SetGeneralDefaults(Config);
    SetEditorDefaults(Config);
    Config.ShowMessage = false;
    Config.Enhance = {};
    Bitmap32 screen(640, 400);
    screen.Clear(0xFF336699);
    Bitmap32 cursor(12, 12);
    cursor.Clear(0xFFFF00FF);
    return TCapture(std::move(screen), std::move(cursor), {100, 100}, {40, 30, 600, 370});
}

// Runs one opening of the editor as the pipeline does: act gets the editor once it is
// on the screen, then the editor is closed (what act changed is let go without the
// question). Returns Execute's result.
inline int OpenEditor(TCapture& capture, const std::function<void(TEditorForm&)>& act) {
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TEditorForm*>(QApplication::activeModalWidget());
        if (!form || !form->windowHandle() || !form->windowHandle()->isExposed()) return;
        driver.stop();
        act(*form);
        if (form->isVisible() && !form->WindowGone()) { // when act left it open
            form->UndoStack()->setClean();
            form->close();
        }
    });
    driver.start(50);
    return TEditorForm::Execute(capture, Config);
}

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetGeneralDefaults(Config);
        SetEditorDefaults(Config);
        Config.ShowMessage = false;
        Config.IncludeCursor = true;
        Config.EditorWidth = 780;
        Config.EditorHeight = 570;
        Config.EditorWindowState = TWindowState::wsNormal;
        Config.Enhance = {};
        Screen.SetSize(640, 400);
        FillScreen();
        Capture = {40, 30, 600, 370};
        Cursor.SetSize(12, 12);
        Cursor.Clear(0xFFFF00FF);
        TEditorInput in;
        in.Config = &Config;
        in.Source = {&Screen, &Capture, &Shot};
        in.CursorImage = &Cursor;
        in.CursorPos = {100, 100};
        in.OutputImage = &Output;
        in.SendTo = [](const Bitmap32& picture, TSendToDestinations d) {
            return SendTo(picture, d);
        };
        Form = std::make_unique<TEditorForm>(in);
        Form->Prepare();
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        QTest::qWait(100);
        Form->activateWindow();
        WaitFor([&] { return Form->isActiveWindow(); }, 2000);
    }
    void TearDown() override { Form.reset(); }
    // The screen the shot is cut from (640 x 400): a gradient unless a test draws its own.
    virtual void FillScreen() {
        for (int y = 0; y < Screen.Height(); ++y) {
            TColor32* row = Screen.ScanLine(y);
            for (int x = 0; x < Screen.Width(); ++x)
                row[x] =
                    0xFF000000u | (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | 0x40;
        }
    }

    TShot& View() { return *Form->Shot(); }
    // A viewport point (device pixels) on the screen, for xdotool.
    QPoint Global(TFloatPoint bitmapPoint) {
        const TFloatPoint c = View().BitmapToControl(bitmapPoint);
        const qreal dpr = View().View()->devicePixelRatioF();
        return View().View()->mapToGlobal(QPoint(int(c.X / dpr), int(c.Y / dpr)));
    }
    void Drag(TFloatPoint from, TFloatPoint to) {
        const QPoint a = Global(from), b = Global(to);
        const QPoint m = (a + b) / 2;
        Xdo({"mousemove", QString::number(a.x()), QString::number(a.y()), "mousedown", "1"});
        Xdo({"mousemove", QString::number(m.x()), QString::number(m.y())});
        Xdo({"mousemove", QString::number(b.x()), QString::number(b.y()), "mouseup", "1"});
    }
    void Click(TFloatPoint at, int repeat = 1, int button = 1) {
        const QPoint a = Global(at);
        Xdo({"mousemove", QString::number(a.x()), QString::number(a.y()), "click", "--repeat",
             QString::number(repeat), "--delay", "40", QString::number(button)});
    }
    void Arm(int toolId) { Form->ToolBtn[toolId - 1]->OnClick(Form->ToolBtn[toolId - 1]); }
    int ObjectCount() { return View().Layers().Count(); }
    TToolBase* AddTool(int toolId, int x, int y) {
        View().FAddToolID = toolId;
        TToolBase* object = View().AddTool(x, y);
        View().FAddToolID = 0;
        return object;
    }

    TConfiguration Config;
    Bitmap32 Screen, Shot, Cursor, Output;
    TRect Capture;
    std::unique_ptr<TEditorForm> Form;
};

} // namespace
