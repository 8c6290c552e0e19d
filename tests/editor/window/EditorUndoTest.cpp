// Undo and redo in the editor window: every kind of change of the document is one
// step that undo reverses and redo repeats exactly (flattened pictures compared), a
// continuous change is one step, and the tool defaults stay as the user left them.
#include "editor/EditorWindowFixture.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/tools/cursor/UToolCursorFrame.h"
#include "editor/tools/shape/UToolShape.h"
#include "editor/tools/shape/UToolShapeFrame.h"
#include "editor/tools/text/UTextEditor.h"
#include "editor/tools/text/UToolText.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QUndoStack>

namespace {

// Sizes are compared first so that the row loop can read Width() pixels from every row of both
// pictures. The loop then stops at the first row whose pixels differ.
bool SamePicture(const Bitmap32& a, const Bitmap32& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        if (!std::equal(a.ScanLine(y), a.ScanLine(y) + a.Width(), b.ScanLine(y))) return false;
    return true;
}

// Helpers that make changes through the same window calls the user's actions reach, so that each
// change leaves its entries in the window's undo history.
class EditorUndo : public EditorWindow {
protected:
    // The tool is created at the rectangle's top-left corner truncated to whole pixels.
    // SetObjectGeometry then gives it the exact rectangle, and OnObjectAdded comes last, so
    // AddShape alone raises the history count by one, as the "add" case checks.
    TToolBase* AddObject(int toolId, const TFloatRect& r) {
        TToolBase* object = AddTool(toolId, int(r.Left), int(r.Top));
        View().SetObjectGeometry(object, r, {});
        Form->Interaction()->OnObjectAdded(object);
        return object;
    }
    // Tool id 2 makes the objects that the tests cast to TToolShape and whose frame is
    // TToolShapeFrame.
    TToolBase* AddShape(const TFloatRect& r) { return AddObject(2, r); }
    // The flattened canvas picture, the value every before-and-after comparison uses.
    Bitmap32 Canvas() {
        Bitmap32 b;
        View().GetCanvasImage(b);
        return b;
    }
    // The properties frame on show, after selecting object.
    template <class T> T* FrameOf(TToolBase* object) {
        // Selecting the object is what puts its frame into pShotProp. The first child of type T
        // found there is returned, or null if there is none.
        View().SetSelection(object);
        return Form->pShotProp->findChild<T*>();
    }
    // Calls the button's own OnClick handler with the button as sender, so no pointer event is
    // needed.
    void Press(TToolBtn* b) { b->OnClick(b); }
    // Runs the text editor on text: the memo gets typed, then OK or Cancel.
    void EditText(TToolBase* text, const QString& typed, bool ok) {
        TTextEditorForm& form = TextEditorForm();
        // The zero-delay timer fires from the event loop once the editor started by EditText runs.
        // It fills the memo and closes the form, and the tests read the result right after
        // EditText returns.
        QTimer::singleShot(0, &form, [&] {
            form.Memo->setPlainText(typed);
            (ok ? form.btOK : form.btCancel)->click();
        });
        static_cast<TToolText*>(text)->EditText();
    }
    // The window's undo stack, used through History() or Form->UndoStack() alike.
    QUndoStack& History() { return *Form->UndoStack(); }
    // The centre of a horizontal slider's handle, in its own coordinates.
    static QPoint HandleCentre(QSlider* slider) {
        // The option is built from the slider's range and current value so the style reports where
        // the handle is drawn now. The orientation is set to horizontal, as the helper's comment
        // states.
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = Qt::Horizontal;
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->value();
        return slider->style()
            ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider)
            .center();
    }
    // Drags the slider's handle dx pixels to the right with the mouse, no pause.
    static void DragHandle(QSlider* slider, int dx) {
        // Press at the handle centre, three moves at thirds of dx, release at the full dx. For dx
        // = 40 the moves go to +13, +26 and +40 by integer division, and the release is at +40.
        const QPoint from = HandleCentre(slider);
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 3; ++step)
            QTest::mouseMove(slider, from + QPoint(dx * step / 3, 0));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
};

TEST_F(EditorUndo, EveryKindOfChangeUndoesAndRedoesExactly) {
    QUndoStack* undo = Form->UndoStack();
    // Tool id 4 is the text tool (cast to TToolText below). Its box lies away from both shapes, so
    // text changes show on the canvas.
    TToolBase* text = AddObject(4, {300, 220, 440, 280});
    TToolBase* first = AddShape({50, 50, 150, 120});
    TToolBase* second = AddShape({100, 80, 220, 200});
    struct TCase {
        const char* Name;
        std::function<void()> Action;
        int Steps = 1;
    };
    // Each Action is one user change. Steps is how many history entries it must add and how many
    // undo and redo calls the loop then makes; it defaults to 1.
    const TCase cases[] = {
        {"add",
         [&] {
             AddShape({500, 40, 600, 90});
         }}, // beyond the shot: the canvas grows
        {"move",
         [&] {
             // The old rectangle is kept so OnGeometryChanged can record the move from it. The
             // shape is shifted 17 right and 9 up.
             const TFloatRect old = second->Location();
             View().SetObjectGeometry(second, old.Translated(17, -9), {});
             View().SetSelection(second);
             Form->Interaction()->OnGeometryChanged(second, old, {});
         }},
        {"z-order",
         [&] {
             View().SetSelection(second);
             Form->Interaction()->ObjectMenuClick(8);
         }},
        {"track bar stepped by a held key",
         [&] {
             auto* f = FrameOf<TToolShapeFrame>(second);
             // The border size this leaves, 7, is what the Config check after the loop expects as
             // the stored shape default.
             HoldKey(f->tkBorderSize, Qt::Key_Right, 6 - f->tkBorderSize->value()); // to 7
         }},
        {"fill colour",
         [&] {
             auto* f = FrameOf<TToolShapeFrame>(second);
             // Opacity and fill colour are separate entries, hence Steps = 2 for this case.
             f->tkOpacity->setValue(200); // one step of its own: another property
             f->clbFillColor->SetSelectedColor(0x00FF8000);
             f->clbFillColor->OnColorSelected(f->clbFillColor);
         },
         2},
        {"shadow",
         [&] {
             auto* f = FrameOf<TToolShapeFrame>(first);
             // The down state is flipped before the press, so the handler sees a change whichever
             // state the button was in.
             f->btShadow->SetDown(!f->btShadow->Down());
             Press(f->btShadow);
         }},
        {"apply to all", [&] { Press(FrameOf<TToolShapeFrame>(second)->btApplyToAll); }},
        {"text", [&] { EditText(text, QStringLiteral("Hello"), true); }},
        {"cursor picture",
         [&] {
             // The cursor object's frame is reached through selection like any other object's.
             auto* f = FrameOf<TToolCursorFrame>(View().CursorObj());
             Press(f->btHandPointer);
         }},
        {"delete",
         [&] {
             View().SetSelection(first);
             Form->Interaction()->DeleteSelection();
         }},
        {"background",
         [&] {
             // With nothing selected the panel shows the shot frame, which CurrentShotFrame
             // returns.
             View().SetSelection(nullptr);
             TShotFrame* f = Form->CurrentShotFrame();
             f->clbBackgroundColor->SetSelectedColor(0x0000FF00);
             f->clbBackgroundColor->OnColorSelected(f->clbBackgroundColor);
         }},
        {"cursor",
         [&] {
             View().SetSelection(nullptr);
             TShotFrame* f = Form->CurrentShotFrame();
             // Raising the "Include Cursor" toggle before its handler runs hides the cursor from
             // the canvas.
             f->btCursor->SetDown(false);
             f->btCursor->OnClick(f->btCursor);
         }},
        {"capture area",
         [&] {
             View().SetSelection(nullptr);
             TShotFrame* f = Form->CurrentShotFrame();
             for (int tag : {6, 6, 8, 2, 4})
                 f->Step(tag);
             f->FinishSteps(); // one press-and-hold: one step in the history
         }},
    };
    // Every case redoes its change at the end, so the cases build on one another. For example,
    // "delete" removes the first shape, which has just had its shadow changed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Picture, capture area and history count are taken before the action, because undo must
        // bring back the first two and the count must grow by exactly Steps.
        const Bitmap32 before = Canvas();
        const TRect captureBefore = Capture;
        const int count = undo->count();
        c.Action();
        EXPECT_EQ(undo->count(), count + c.Steps);
        const Bitmap32 after = Canvas();
        // A change that leaves the picture alone would make the undo and redo checks prove
        // nothing, so each one must alter it.
        EXPECT_FALSE(SamePicture(before, after));
        for (int i = 0; i < c.Steps; ++i)
            undo->undo();
        EXPECT_TRUE(SamePicture(Canvas(), before));
        // Only the "capture area" case moves Capture, but every case must leave it as it was after
        // its undo.
        EXPECT_EQ(Capture, captureBefore);
        for (int i = 0; i < c.Steps; ++i)
            undo->redo();
        // Redo must give back exactly the picture the action made, not merely some changed
        // picture.
        EXPECT_TRUE(SamePicture(Canvas(), after));
    }
    // Undo and redo never touch the tool defaults the changes stored; the canvas
    // colour is the editor's own and follows the canvas.
    const TConfiguration changed = Config;
    EXPECT_EQ(changed.ShapeToolBorderSize, 7);
    while (undo->canUndo())
        undo->undo();
    // Everything is undone, then the one field allowed to follow the canvas,
    // EditorBackgroundColor, is copied over so the rest can be compared whole.
    TConfiguration undone = Config;
    undone.EditorBackgroundColor = changed.EditorBackgroundColor;
    EXPECT_TRUE(undone == changed);
    // Undoing everything must also take the text back to the placeholder it had before "text"
    // typed "Hello".
    EXPECT_EQ(static_cast<TToolText*>(text)->FTextData, TToolText::Placeholder());
    while (undo->canRedo())
        undo->redo();
    // After redoing everything, the background colour is also back, so the whole configuration
    // matches again.
    EXPECT_TRUE(Config == changed);
}

TEST_F(EditorUndo, UndoRefillsTheFrameOnShow) {
    auto* shape = static_cast<TToolShape*>(AddShape({100, 100, 200, 180}));
    auto* f = FrameOf<TToolShapeFrame>(shape);
    const int size = f->tkBorderSize->value();
    // A value set by the program, with no mouse or key, still records one entry.
    f->tkBorderSize->setValue(size + 3);
    History().undo();
    // The frame is looked up again after undo and after redo rather than reusing f, since the
    // panel's frame may have been rebuilt.
    f = Form->pShotProp->findChild<TToolShapeFrame*>();
    EXPECT_EQ(f->tkBorderSize->value(), size);
    // The label beside the track bar must show the restored number too, not only the slider's
    // position.
    EXPECT_EQ(f->lbBorderSize->text(), QString::number(size));
    EXPECT_EQ(shape->FStyle.BorderSize, size);
    History().redo();
    f = Form->pShotProp->findChild<TToolShapeFrame*>();
    EXPECT_EQ(f->tkBorderSize->value(), size + 3);
}

TEST_F(EditorUndo, ARedoThatHidesTheSelectedCursorDeselectsIt) {
    View().SetSelection(nullptr);
    TShotFrame* f = Form->CurrentShotFrame();
    f->btCursor->SetDown(false);
    // Hiding the cursor is one entry. Undo shows the cursor again, so that it can be selected
    // before the redo.
    f->btCursor->OnClick(f->btCursor); // "Include Cursor" off
    History().undo();
    ASSERT_TRUE(View().CursorObj()->Visible());
    // Selecting the cursor before the redo makes the redo hide a selected object, which must then
    // leave nothing selected.
    View().SetSelection(View().CursorObj());
    History().redo();
    EXPECT_FALSE(View().CursorObj()->Visible());
    EXPECT_EQ(View().Selection(), nullptr);
    EXPECT_FALSE(View().SelLayer()->Visible()); // no frame around nothing
    EXPECT_NE(Form->CurrentShotFrame(), nullptr);
}

// Real pointer events reach the slider through xdotool, so the press, moves and release go the way
// a user's drag would.
TEST_F(EditorUndo, ATrackBarDraggedWithTheMouseIsOneStep) {
    auto* shape = static_cast<TToolShape*>(AddShape({100, 100, 200, 180}));
    // The default opacity of 0 makes the later "greater than 0" proof that the drag changed
    // something.
    ASSERT_EQ(shape->FStyle.Opacity, 0); // the default: no fill
    const Bitmap32 before = Canvas();
    QSlider* opacity = FrameOf<TToolShapeFrame>(shape)->tkOpacity;
    const int count = History().count();
    // xdotool takes screen coordinates, hence the handle centre mapped to global.
    const QPoint from = opacity->mapToGlobal(HandleCentre(opacity));
    // Moving to the handle and pressing the button happen in one xdotool call. The three moves
    // then go to +30, +60 and +90 pixels.
    Xdo({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    for (int dx : {30, 60, 90})
        Xdo({"mousemove", QString::number(from.x() + dx), QString::number(from.y())});
    Xdo({"mouseup", "1"});
    EXPECT_GT(shape->FStyle.Opacity, 0);
    // Three moves between press and release still add exactly one entry.
    EXPECT_EQ(History().count(), count + 1);
    History().undo();
    EXPECT_EQ(shape->FStyle.Opacity, 0);
    EXPECT_TRUE(SamePicture(Canvas(), before));
}

// Each gesture on a slider is one step, however quickly the next follows: a drag from
// press to release, a key held down (auto-repeat included); two of them are two.
TEST_F(EditorUndo, EachGestureOnASliderIsOneStep) {
    // Each case runs on a new shape, with the number of entries its gestures must add.
    const struct {
        const char* Name;
        std::function<void(QSlider*)> Gestures;
        int Steps;
    } cases[] = {
        {"one drag", [](QSlider* s) { DragHandle(s, 60); }, 1},
        {"two drags",
         [](QSlider* s) {
             DragHandle(s, 40);
             DragHandle(s, 40);
         },
         2},
        {"one held key", [](QSlider* s) { HoldKey(s, Qt::Key_Right, 5); }, 1},
        {"two key presses",
         [](QSlider* s) {
             QTest::keyClick(s, Qt::Key_Right);
             QTest::keyClick(s, Qt::Key_Right);
         },
         2},
    };
    // The view is shown so that the slider receives the synthesized mouse and key events.
    View().show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Config.ShapeToolOpacity = 0; // the last case's opacity became the default
        auto* shape = static_cast<TToolShape*>(AddShape({100, 100, 200, 180}));
        QSlider* opacity = FrameOf<TToolShapeFrame>(shape)->tkOpacity;
        // Index rather than count: the undone entries of the previous case stay counted until the
        // next push removes them, and the index is where new entries land.
        const int steps = History().index();
        c.Gestures(opacity);
        EXPECT_GT(shape->FStyle.Opacity, 0);
        EXPECT_EQ(History().index(), steps + c.Steps);
        for (int i = 0; i < c.Steps; ++i)
            History().undo();
        // Undoing exactly Steps entries must bring the opacity back to 0, so no gesture was split
        // into more entries than counted.
        EXPECT_EQ(shape->FStyle.Opacity, 0);
    }
}

TEST_F(EditorUndo, TextEditsAreOneStepPerOpeningAndCancelIsNone) {
    TToolBase* text = AddObject(4, {100, 100, 260, 160});
    AddShape({300, 20, 340, 60}); // the text's adding is no longer the last step
    auto* t = static_cast<TToolText*>(text);
    const int count = History().count();
    // Cancel must leave the history and the placeholder text as they were, even though text was
    // typed.
    EditText(text, QStringLiteral("typed, then cancelled"), false);
    EXPECT_EQ(History().count(), count);
    EXPECT_EQ(t->FTextData, TToolText::Placeholder());
    EditText(text, QStringLiteral("one"), true);
    EditText(text, QStringLiteral("two"), true);
    // Each opening of the editor closed with OK is one entry, so undo goes back one text at a
    // time: "two", then "one", then the placeholder.
    EXPECT_EQ(History().count(), count + 2);
    History().undo();
    EXPECT_EQ(t->FTextData, "one");
    History().undo();
    EXPECT_EQ(t->FTextData, TToolText::Placeholder());
    History().redo();
    EXPECT_EQ(t->FTextData, "one");
}

TEST_F(EditorUndo, ANewTextWithItsWordsIsOneStep) {
    const int count = History().count();
    QTimer typing;
    // The timer polls every 20 ms because the editor opens only at the drag's release, inside
    // Drag. It acts once the form is visible and stops itself, and WaitFor waits for that stop.
    QObject::connect(&typing, &QTimer::timeout, [&] {
        TTextEditorForm& form = TextEditorForm();
        if (!form.isVisible()) return;
        typing.stop();
        form.Memo->setPlainText(QStringLiteral("Hello"));
        form.btOK->click();
    });
    typing.start(20);
    Arm(4);
    Drag({100, 100}, {260, 170}); // the editor opens at the release
    WaitFor([&] { return !typing.isActive(); });
    // Creating the box and its words together add one entry. The new text is then the selection.
    ASSERT_EQ(History().count(), count + 1);
    auto* t = dynamic_cast<TToolText*>(View().Selection());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->FTextData, "Hello");
    const int objects = ObjectCount();
    History().undo();
    // Undo takes the whole object away, and redo brings it back with its words.
    EXPECT_EQ(ObjectCount(), objects - 1);
    History().redo();
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(t->FTextData, "Hello");
}

TEST_F(EditorUndo, MarkerDeleteUndoRestoresTheNumbers) {
    TToolBase* m[3];
    for (int i = 0; i < 3; ++i) {
        // FAddToolMode is set again before each AddTool call.
        View().FAddToolMode = true;
        m[i] = AddTool(3, 100 + 60 * i, 100);
        Form->Interaction()->OnObjectAdded(m[i]);
    }
    View().SetSelection(m[1]);
    Form->Interaction()->DeleteSelection();
    // Deleting the middle marker renumbers the third to 2, and undo must bring back 1, 2 and 3 in
    // order.
    EXPECT_EQ(m[2]->SequenceNumber(), 2);
    Form->UndoStack()->undo();
    EXPECT_EQ(m[0]->SequenceNumber(), 1);
    EXPECT_EQ(m[1]->SequenceNumber(), 2);
    EXPECT_EQ(m[2]->SequenceNumber(), 3);
}

TEST_F(EditorUndo, ADragIsOneStepAndSendingKeepsTheHistory) {
    TToolBase* shape = AddShape({100, 100, 200, 180});
    View().SetSelection(nullptr);
    const int count = Form->UndoStack()->count();
    // The press lands inside the unselected shape and the pointer ends 40 right and 30 down, so
    // 100,100,200,180 becomes 140,130,240,210 in one entry.
    Drag({150, 140}, {190, 170}); // several moves in between
    EXPECT_EQ(shape->Location(), (TFloatRect{140, 130, 240, 210}));
    EXPECT_EQ(Form->UndoStack()->count(), count + 1);
    // A send must not add to or clear the history, so the keys below still undo and redo the drag.
    Form->SendCanvas(TSendToDestination::destClipboard);
    EXPECT_EQ(Form->UndoStack()->count(), count + 1);
    // The view gets focus so that the Ctrl+Z and Ctrl+Y key events from xdotool reach the editor.
    View().View()->setFocus();
    Xdo({"key", "ctrl+z"});
    EXPECT_EQ(shape->Location(), (TFloatRect{100, 100, 200, 180}));
    Xdo({"key", "ctrl+y"});
    EXPECT_EQ(shape->Location(), (TFloatRect{140, 130, 240, 210}));
}

} // namespace
