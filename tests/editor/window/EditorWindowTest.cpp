// The editor window on the real X server: layout, size and state kept in the
// configuration, sends, the shot frame's capture-area steps, and the view's gestures
// driven by real pointer and keyboard input (xdotool).
#include "editor/EditorWindowFixture.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "core/TCapture.h"
#include "delivery/USendTo.h"
#include "editor/view/ShotInteraction.h"
#include "editor/window/UEditor.h"
#include "editor/view/UShot.h"
#include "editor/window/UShotInfo.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/tools/marker/UToolSequence.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The clipboard's PNG as xclip reads it (the event loop keeps serving meanwhile).
QByteArray ReadClipboardPng() {
    // xclip is a separate process that asks this application, the clipboard's owner, for the PNG.
    // WaitFor keeps the event loop serving that request for up to 10 s, and an empty array comes
    // back if nothing was read.
    QProcess p;
    p.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "image/png", "-o"});
    WaitFor([&] { return p.state() == QProcess::NotRunning; }, 10000);
    return p.readAllStandardOutput();
}

TEST_F(EditorWindow, LayoutHintsAndAccessibleNames) {
    EXPECT_EQ(Form->windowTitle(), "Kapto - Annotation Editor");
    const QStringList hints = {"Take Screen Shot",
                               "Send to Clipboard",
                               "Send to File",
                               "Send to EMail",
                               "Send to FTP",
                               "Send to Printer",
                               "Send to My Program",
                               "Arrow",
                               "Shape",
                               "Sequence",
                               "Text",
                               "Blur"};
    QStringList names;
    // Accessible names of every tool button; a button without an accessible interface adds
    // nothing.
    for (TToolBtn* b : Form->findChildren<TToolBtn*>())
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b))
            names << a->text(QAccessible::Name);
    for (const QString& h : hints)
        EXPECT_TRUE(names.contains(h)) << h.toStdString();
    EXPECT_TRUE(Form->btClipboard->toolTip().contains("Ctrl+C"));
    EXPECT_TRUE(Form->btFile->toolTip().contains("Ctrl+S"));
    // 560x340 is the size of the shot the fixture opens with.
    EXPECT_EQ(View().ShotInfoFrame()->CanvasSizeText().toStdString(), "560x340");
    ASSERT_NE(Form->CurrentShotFrame(), nullptr);
    QAccessibleInterface* cursor =
        QAccessible::queryAccessibleInterface(Form->CurrentShotFrame()->btCursor);
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->text(QAccessible::Name), "Include Cursor");
    EXPECT_TRUE(cursor->state().pressed); // a toggle reports its state
}

TEST_F(EditorWindow, SizeAndStateAreKeptMinimisedStoresNothing) {
    EXPECT_EQ(Form->size(), QSize(780, 570));
    Form->resize(1000, 700);
    // The resize is applied by the window manager, not at once, so the size is waited for before
    // storing it.
    WaitFor([&] { return Form->size() == QSize(1000, 700); });
    Form->StoreWindowState();
    EXPECT_EQ(Config.EditorWidth, 1000);
    EXPECT_EQ(Config.EditorHeight, 700);
    Form->showMaximized();
    // A width above 1000 shows that the window manager has really applied the maximised state.
    WaitFor([&] { return Form->isMaximized() && Form->width() > 1000; });
    Form->StoreWindowState();
    EXPECT_EQ(Config.EditorWindowState, TWindowState::wsMaximized);
    // While maximised only the state is stored; the normal size stays 1000 x 700.
    EXPECT_EQ(Config.EditorWidth, 1000);
    EXPECT_EQ(Config.EditorHeight, 700);
    Form->setWindowState(Qt::WindowMinimized);
    // Width 1 marks the field, so the check after storing shows that a minimised window writes
    // neither size nor state.
    Config.EditorWidth = 1;
    Form->StoreWindowState();
    EXPECT_EQ(Config.EditorWidth, 1);
    EXPECT_EQ(Config.EditorWindowState, TWindowState::wsMaximized);
}

TEST_F(EditorWindow, CannotBeMadeSmallerThan600By400) {
    Form->resize(300, 200);
    // The 200 ms wait gives the window manager time to apply the resize and the minimum size.
    QTest::qWait(200);
    EXPECT_GE(Form->width(), 600);
    EXPECT_GE(Form->height(), 400);
}

TEST_F(EditorWindow, TwoClipboardSendsWithAChangeGiveTwoPictures) {
    Form->SendCanvas(TSendToDestination::destClipboard);
    const QByteArray first = ReadClipboardPng();
    ASSERT_FALSE(first.isEmpty());
    View().FAddToolMode = true;
    // The shape is given a rectangle without OnObjectAdded; this only changes what the canvas
    // shows.
    TToolBase* shape = AddTool(2, 50, 50);
    View().SetObjectGeometry(shape, {50, 50, 200, 150}, {});
    Form->SendCanvas(TSendToDestination::destClipboard);
    const QByteArray second = ReadClipboardPng();
    ASSERT_FALSE(second.isEmpty());
    // Two sends must yield two different pictures, and sending to the clipboard must leave the
    // window open.
    EXPECT_NE(first, second);
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(EditorWindow, CaptureStepsKeepObjectsOverTheirContent) {
    TShotFrame* frame = Form->CurrentShotFrame();
    ASSERT_NE(frame, nullptr);
    TToolBase* shape = AddTool(2, 0, 0);
    View().SetObjectGeometry(shape, {100, 100, 150, 150}, {});
    View().SetSelection(nullptr);
    frame = Form->CurrentShotFrame();
    // Each step must keep objects over the same content. The row added at the top takes
    // Capture.Top to 29 and moves the shape down by one.
    EXPECT_TRUE(frame->Step(6)); // one row more at the top
    EXPECT_EQ(Capture.Top, 29);
    EXPECT_EQ(shape->Location(), (TFloatRect{100, 101, 150, 151}));
    // Step(8) moves objects one pixel to the right.
    EXPECT_TRUE(frame->Step(8));
    EXPECT_EQ(shape->Location(), (TFloatRect{101, 101, 151, 151}));
    EXPECT_TRUE(frame->Step(2)); // a row at the bottom: objects stay
    EXPECT_EQ(shape->Location(), (TFloatRect{101, 101, 151, 151}));
    // One row added at the top and one at the bottom, with one column, turn 560x340 into 561x342.
    EXPECT_EQ(View().Bitmap().Height(), 342);
    EXPECT_EQ(View().Bitmap().Width(), 561);
}

TEST_F(EditorWindow, HeldStepRepeatsOnItsTimersAndStopsAtTheLimit) {
    TShotFrame* frame = Form->CurrentShotFrame();
    Capture.Right = 630;
    // Timer1 runs first and Timer2 takes over afterwards. The steps must then take Capture.Right
    // from 630 to 640 and no further.
    frame->StartRepeat(4);
    EXPECT_TRUE(frame->Timer1->isActive());
    EXPECT_FALSE(frame->Timer2->isActive());
    WaitFor([&] { return frame->Timer2->isActive(); });
    WaitFor([&] { return Capture.Right == 640; });
    // Waiting another 50 ms shows that no further step goes past the limit.
    QTest::qWait(50);
    EXPECT_EQ(Capture.Right, 640); // the screen's width is the limit
    frame->StopRepeat();
    EXPECT_FALSE(frame->Repeating());
}

TEST_F(EditorWindow, IncludeCursorAffectsTheNextSendOnly) {
    // The point (63, 73) in shot coordinates; pixel() subtracts the canvas rectangle's top-left to
    // index Output.
    const TFloatPoint at{100 - 40 + 3, 100 - 30 + 3}; // inside the cursor, shot coordinates
    Form->SendCanvas(TSendToDestination::destClipboard);
    const TRect canvas = View().GetCanvasRect();
    auto pixel = [&] { return Output.ScanLine(int(at.Y) - canvas.Top)[int(at.X) - canvas.Left]; };
    // With the cursor included, the sent picture has the cursor's pixel value at that point.
    EXPECT_EQ(pixel(), 0xFFFF00FFu);
    TShotFrame* frame = Form->CurrentShotFrame();
    frame->btCursor->SetDown(false);
    frame->btCursor->OnClick(frame->btCursor);
    Form->SendCanvas(TSendToDestination::destClipboard);
    // After "Include Cursor" is switched off, the same point of the next send no longer holds that
    // value.
    EXPECT_NE(pixel(), 0xFFFF00FFu);
    EXPECT_TRUE(Config.IncludeCursor); // the next shot starts from the setting again
}

TEST_F(EditorWindow, AddToolGesturesWithRealInput) {
    const int base = ObjectCount();
    // Shape: up and to the left gives the same rectangle; 50 x 9 is removed.
    Arm(2);
    Drag({200, 150}, {140, 110});
    ASSERT_EQ(ObjectCount(), base + 1);
    TToolBase* shape = View().Selection();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Location(), (TFloatRect{140, 110, 200, 150}));
    // Once the object is placed, the tool's button is no longer down.
    EXPECT_FALSE(Form->ToolBtn[1]->Down());
    Arm(2);
    Drag({300, 200}, {350, 209});
    EXPECT_EQ(ObjectCount(), base + 1);
    // Arrow: 9 x 30 stays, 9 x 9 goes.
    Arm(1);
    // The arrow drags: 9 x 30 makes an object, while 9 x 9 adds nothing.
    Drag({300, 60}, {309, 90});
    EXPECT_EQ(ObjectCount(), base + 2);
    Arm(1);
    Drag({400, 60}, {409, 69});
    EXPECT_EQ(ObjectCount(), base + 2);
    // Marker: placed by a click.
    Arm(3);
    Click({450, 250});
    ASSERT_EQ(ObjectCount(), base + 3);
    ASSERT_NE(View().Selection(), nullptr);
    EXPECT_EQ(View().Selection()->Kind(), TToolKind::tkSequence);
    EXPECT_EQ(View().Selection()->SequenceNumber(), 1);
    // Blur: kept, at the bottom.
    Arm(5);
    Drag({20, 20}, {90, 60});
    EXPECT_EQ(ObjectCount(), base + 4);
    // The blur object is placed at layer index 0, below the others, and is the one selected.
    EXPECT_EQ(View().Layers().Items(0), View().Selection());
    // Text: the editor opens for a kept box; a plain click leaves nothing.
    bool editorSeen = false;
    // Every 50 ms the timer closes any modal widget other than the annotation editor and notes
    // that one was seen. Without it, the text editor would stay open at the release.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // The text editor, not the annotation editor (which is modal to no window).
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != Form.get()) {
            editorSeen = true;
            modal->close();
        }
    });
    closer.start(50);
    Arm(4);
    Drag({250, 260}, {380, 320});
    EXPECT_TRUE(editorSeen);
    EXPECT_EQ(ObjectCount(), base + 5);
    Arm(4);
    // A click with the text tool armed opens nothing and adds no object.
    Click({100, 300});
    EXPECT_EQ(ObjectCount(), base + 5);

    // The editor window with a few objects, for a look.
    Form->grab().save(QCoreApplication::applicationDirPath() + "/editor-window.png");
}

TEST_F(EditorWindow, PressAndDragOfAnUnselectedObjectMovesItAtOnce) {
    TToolBase* shape = AddTool(2, 0, 0);
    View().SetObjectGeometry(shape, {100, 100, 200, 180}, {});
    View().SetSelection(nullptr);
    // Press inside the unselected shape, then move 30 right and 20 down: it becomes selected and
    // lands at 130,120,230,200.
    Drag({150, 140}, {180, 160});
    EXPECT_EQ(View().Selection(), shape);
    EXPECT_EQ(shape->Location(), (TFloatRect{130, 120, 230, 200}));
}

TEST_F(EditorWindow, WheelPanAndDoubleClick) {
    Click({300, 200});
    const TFloatPoint p{300, 200};
    const QPoint g = Global(p);
    // In X, buttons 5 and 4 are the wheel. Ten clicks of 5 over the point leave the scale at 0.2,
    // and thirty clicks of 4 bring it to 6.0, shown as "600%".
    Xdo({"mousemove", QString::number(g.x()), QString::number(g.y()), "click", "--repeat", "10",
         "--delay", "20", "5"});
    EXPECT_DOUBLE_EQ(View().Scale(), 0.2);
    Xdo({"click", "--repeat", "30", "--delay", "20", "4"});
    EXPECT_DOUBLE_EQ(View().Scale(), 6.0);
    EXPECT_EQ(View().ShotInfoFrame()->ScaleText(), "600%");
    const int h = View().HorzScrollBar()->value();
    // At that zoom a left-button drag 40 pixels to the left pans the view, raising the horizontal
    // scroll value by 40.
    Xdo({"mousedown", "1"});
    Xdo({"mousemove_relative", "--", "-40", "0"});
    Xdo({"mouseup", "1"});
    EXPECT_EQ(View().HorzScrollBar()->value(), h + 40);
    // A double-click, two clicks 60 ms apart, sets the scale back to 1.0.
    Xdo({"click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_DOUBLE_EQ(View().Scale(), 1.0);
}

TEST_F(EditorWindow, ObjectMenuDeleteAndKeyboard) {
    TShotInteraction* in = Form->Interaction();
    View().SetSelection(View().CursorObj());
    in->ObjectMenuPopup();
    const QList<QAction*> actions = in->ObjectMenu()->actions();
    // The menu's first and third actions swap their enabled states between the cursor and a blur
    // object.
    EXPECT_FALSE(actions[0]->isEnabled()); // the cursor cannot be deleted
    EXPECT_TRUE(actions[2]->isEnabled());
    TToolBase* blur = AddTool(5, 10, 10);
    View().SetObjectGeometry(blur, {10, 10, 60, 60}, {});
    in->ObjectMenuPopup();
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[2]->isEnabled());

    TToolBase* shape = AddTool(2, 0, 0);
    View().SetObjectGeometry(shape, {100, 100, 112, 150}, {});
    View().View()->setFocus();
    QTest::qWait(50);
    Xdo({"key", "ctrl+Right"});
    // Ctrl+Right moves the shape one pixel. The three Shift+Left presses that follow must leave
    // the width at 10.
    EXPECT_EQ(shape->Location(), (TFloatRect{101, 100, 113, 150}));
    Xdo({"key", "shift+Left"});
    Xdo({"key", "shift+Left"});
    Xdo({"key", "shift+Left"});
    EXPECT_DOUBLE_EQ(shape->Location().Width(), 10);
    const int count = ObjectCount();
    Xdo({"key", "Delete"});
    EXPECT_EQ(ObjectCount(), count - 1);

    // Nothing selected: the keys step the capture area instead.
    View().SetSelection(nullptr);
    View().View()->setFocus();
    // With nothing selected, Ctrl+Left takes Capture.Right from 600 to 599 and Shift+Up takes
    // Capture.Top to 29.
    Xdo({"key", "ctrl+Left"});
    EXPECT_EQ(Capture.Right, 599);
    Xdo({"key", "shift+Up"});
    EXPECT_EQ(Capture.Top, 29);
}

TEST_F(EditorWindow, ScaleMenuChecksTheCurrentScaleOnly) {
    TShotInfoFrame* info = View().ShotInfoFrame();
    View().SetScale(0.8);
    info->ppmScalePopup();
    int checked = 0;
    for (QAction* a : info->ppmScale->actions())
        if (a->isChecked()) {
            ++checked;
            EXPECT_EQ(a->text(), "80%");
        }
    EXPECT_EQ(checked, 1);
    View().SetScale(1.2);
    info->ppmScalePopup();
    for (QAction* a : info->ppmScale->actions())
        EXPECT_FALSE(a->isChecked());
    // itScale100Click takes a percentage: 50 gives a scale of 0.5 and the text "50%".
    info->itScale100Click(50);
    EXPECT_DOUBLE_EQ(View().Scale(), 0.5);
    EXPECT_EQ(info->ScaleText(), "50%");
}

TEST_F(EditorWindow, ClickedToolButtonArmsAlsoWhenReleased) {
    Form->ToolBtn[0]->SetDown(true);
    // Arm must leave the tool armed whether its button starts down or up.
    Arm(1);
    Form->ToolBtn[0]->SetDown(false);
    Arm(1);
    EXPECT_TRUE(Form->Interaction()->Gesture().Armed());
    EXPECT_EQ(Form->Interaction()->Gesture().ToolId(), 1);
}

// Execute keeps one window from opening to opening; each opening starts as a new
// window does: its stored size or state, a new shot at 100 %, an empty history, no
// tool armed, nothing selected and the shot's own frame in the panel.
TEST(EditorReopen, EachOpeningHasItsStoredGeometryAndANewShot) {
    // One capture serves every opening. Each row gives the stored state and size, and the size the
    // window must then have.
    TCapture capture = SetUpPipelineShot();
    const struct {
        TWindowState State;
        int Width, Height; // stored; 0: none
        QSize Expected;    // empty: maximised
    } openings[] = {
        {TWindowState::wsNormal, 700, 500, {700, 500}},
        {TWindowState::wsMaximized, 700, 500, {}},
        {TWindowState::wsNormal, 820, 560, {820, 560}},
        {TWindowState::wsMaximized, 0, 0, {}},
        {TWindowState::wsNormal, 0, 0, {TEditorForm::DefaultWidth, TEditorForm::DefaultHeight}},
    };
    // The QPointer turns null if the window is destroyed, so the checks after each opening also
    // show that the same window survives.
    QPointer<TEditorForm> window;
    for (const auto& o : openings) {
        SCOPED_TRACE(o.Expected.isEmpty() ? "maximised" : "normal");
        Config.EditorWindowState = o.State;
        Config.EditorWidth = o.Width;
        Config.EditorHeight = o.Height;
        // Only the 820 x 560 opening ends by taking a new shot, which makes OpenEditor return
        // mrTakeScreenShot instead of mrClosed.
        const bool takeAgain = o.Width == 820; // that one ends with "Take Screen Shot"
        const int result = OpenEditor(capture, [&](TEditorForm& form) {
            // The first opening records the window, and every later one must get the same object.
            if (!window) window = &form;
            EXPECT_EQ(&form, window.data());
            if (o.Expected.isEmpty()) {
                EXPECT_TRUE(WaitFor([&] { return form.isMaximized() && form.width() > 1000; }));
            } else {
                EXPECT_TRUE(WaitFor([&] { return form.size() == o.Expected; }))
                    << form.width() << "x" << form.height();
                EXPECT_FALSE(form.isMaximized());
            }
            TShot& shot = *form.Shot();
            EXPECT_TRUE(shot.View()->isVisible());
            EXPECT_TRUE(WaitFor([&] { return form.isActiveWindow(); }, 2000));
            EXPECT_EQ(QApplication::focusWidget(), shot.View());
            EXPECT_EQ(shot.Bitmap().Width(), 560);
            // A new shot holds only two layers, so nothing added during an earlier opening may
            // remain.
            EXPECT_EQ(shot.Layers().Count(), 2); // the selection frame and the cursor
            EXPECT_EQ(shot.Selection(), nullptr);
            EXPECT_DOUBLE_EQ(shot.Scale(), 1);
            EXPECT_EQ(form.UndoStack()->count(), 0);
            EXPECT_FALSE(form.Interaction()->Gesture().Armed());
            for (TToolBtn* b : form.ToolBtn)
                EXPECT_FALSE(b->Down());
            ASSERT_NE(form.CurrentShotFrame(), nullptr);
            EXPECT_TRUE(form.CurrentShotFrame()->isVisible());
            EXPECT_EQ(form.pShotProp->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);

            // What this opening leaves behind: an object with its history, an armed
            // tool, a zoom.
            shot.FAddToolID = 1;
            form.Interaction()->OnObjectAdded(shot.AddTool(100, 100));
            shot.FAddToolID = 0;
            form.ToolBtn[1]->SetDown(true);
            form.ToolBtn[1]->OnClick(form.ToolBtn[1]);
            shot.SetScale(0.5);
            EXPECT_EQ(form.UndoStack()->count(), 1);
            form.UndoStack()->setClean(); // as after a send: no question on closing
            if (takeAgain) form.btTakeScreenShot->OnClick(form.btTakeScreenShot);
        });
        EXPECT_EQ(result, takeAgain ? TEditorForm::mrTakeScreenShot : TEditorForm::mrClosed);
        ASSERT_TRUE(window);
        EXPECT_FALSE(window->isVisible());
        // The shot is released when the window closes, not kept until the next opening.
        EXPECT_EQ(window->Shot(), nullptr); // let go at once on closing
    }
}

} // namespace
