// The shot view's interaction in the editor window with real pointer and keyboard
// input (xdotool): the object menu follows the right-clicked object, held arrow keys,
// keyboard resizing, the pointer's shape, tool keys, a tool kept armed, gestures cut
// short by undo, and a gesture that runs out of memory.
#include "editor/EditorWindowFixture.h"

#include "delivery/ModalDriver.h"
#include "delivery/UMessage.h"
#include "editor/document/EditorUndo.h"
#include "editor/window/UShotFrame.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "editor/tools/cursor/UToolCursor.h"

#include <QLabel>
#include <QMenu>
#include <QUndoStack>

namespace {

class ViewInteraction : public EditorWindow {
protected:
    TToolBase* Shape(const TFloatRect& r) {
        TToolBase* shape = AddTool(2, 0, 0);
        View().SetObjectGeometry(shape, r, {});
        View().SetSelection(nullptr);
        return shape;
    }
    TToolBase* Arrow(TFloatPoint a, TFloatPoint b) {
        TToolBase* arrow = AddTool(1, 0, 0);
        View().SetObjectGeometry(arrow, {}, {a, b});
        View().SetSelection(nullptr);
        return arrow;
    }
    void Focus() {
        View().View()->setFocus();
        WaitFor([&] { return View().View()->hasFocus(); }, 2000);
    }
    QPoint Centre(QWidget* w) { return w->mapToGlobal(w->rect().center()); }
    void ClickAt(QPoint g, int repeat = 1) {
        Xdo({"mousemove", QString::number(g.x()), QString::number(g.y()), "click", "--repeat",
             QString::number(repeat), "--delay", "40", "1"});
    }
    QMenu* Menu() { return Form->Interaction()->ObjectMenu(); }
    TObjectGeometry Geometry(const TToolBase* o) { return {o->Location(), o->FPoints}; }
};

bool Same(const TObjectGeometry& a, const TObjectGeometry& b) {
    return a.Location == b.Location && a.Points == b.Points;
}

TEST_F(ViewInteraction, RightClickSelectsTheObjectUnderThePointerForItsMenu) {
    TToolBase* arrow = Arrow({300, 60}, {400, 120});
    TToolBase* shape = Shape({100, 200, 200, 280});
    View().SetSelection(arrow);
    const int count = ObjectCount();

    // The right button drags nothing: the press selects, the release opens the menu.
    Click({150, 240}, 1, 3);
    ASSERT_TRUE(WaitFor([&] { return Menu()->isVisible(); }));
    EXPECT_EQ(View().Selection(), shape);
    EXPECT_EQ(shape->Location(), (TFloatRect{100, 200, 200, 280}));
    const QAction* del = Menu()->actions()[0];
    ASSERT_EQ(del->text(), "Delete");
    ClickAt(Menu()->mapToGlobal(Menu()->actionGeometry(Menu()->actions()[0]).center()));
    ASSERT_TRUE(WaitFor([&] { return ObjectCount() == count - 1; }));
    EXPECT_GE(View().Layers().IndexOf(arrow), 0);
    EXPECT_EQ(View().Selection(), nullptr);

    // On the bare canvas no menu opens for an object elsewhere.
    View().SetSelection(arrow);
    Click({500, 300}, 1, 3);
    QTest::qWait(200);
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_EQ(ObjectCount(), count - 1);
}

TEST_F(ViewInteraction, ShiftArrowsResizeOnlyWhatTheMouseResizes) {
    TToolBase* shape = Shape({100, 100, 140, 150});
    TToolBase* marker = AddTool(3, 300, 200);
    const TFloatRect markerAt = marker->Location();
    Focus();
    Xdo({"key", "shift+Right"});
    EXPECT_EQ(marker->Location(), markerAt);
    Xdo({"key", "ctrl+shift+Right"}); // the move part still applies
    EXPECT_EQ(marker->Location(), markerAt.Translated(1, 0));

    View().SetSelection(View().CursorObj());
    const TFloatRect cursorAt = View().CursorObj()->Location();
    Xdo({"key", "shift+Down"});
    EXPECT_EQ(View().CursorObj()->Location(), cursorAt);

    View().SetSelection(shape);
    Xdo({"key", "shift+Down"});
    EXPECT_EQ(shape->Location(), (TFloatRect{100, 100, 140, 151}));
}

TEST_F(ViewInteraction, AHeldArrowKeyRepeatsAndIsOneUndoStep) {
    TToolBase* shape = Shape({100, 100, 140, 150});
    View().SetSelection(shape);
    Focus();
    const int steps = Form->UndoStack()->count();
    // The keyboard's own auto-repeat: the shape keeps moving while the key is down.
    Xdo({"keydown", "ctrl+Right"});
    const bool repeated = WaitFor([&] { return shape->Location().Left >= 104; }, 5000);
    Xdo({"keyup", "ctrl+Right"});
    ASSERT_TRUE(repeated);
    const double left = shape->Location().Left;
    ASSERT_TRUE(WaitFor([&] { return Form->UndoStack()->count() == steps + 1; }));
    EXPECT_EQ(shape->Location().Left, left); // nothing more after the release
    Form->UndoStack()->undo();
    EXPECT_EQ(shape->Location(), (TFloatRect{100, 100, 140, 150}));

    // Held Shift+Down grows it the same way.
    Xdo({"keydown", "shift+Down"});
    const bool grew = WaitFor([&] { return shape->Location().Height() >= 54; }, 5000);
    Xdo({"keyup", "shift+Down"});
    ASSERT_TRUE(grew);
    EXPECT_TRUE(WaitFor([&] { return Form->UndoStack()->index() == steps + 1; }));
    Form->UndoStack()->undo();
    EXPECT_EQ(shape->Location(), (TFloatRect{100, 100, 140, 150}));
}

TEST_F(ViewInteraction, PointerIsTheArrowOverObjectsAndTheHandOnTheCanvas) {
    Shape({100, 100, 200, 180});
    const auto shapeAt = [&](TFloatPoint p) {
        const QPoint g = Global(p);
        Xdo({"mousemove", QString::number(g.x()), QString::number(g.y())});
        return View().View()->cursor().shape();
    };
    EXPECT_TRUE(WaitFor([&] { return shapeAt({150, 140}) == Qt::ArrowCursor; }, 2000));
    EXPECT_TRUE(WaitFor([&] { return shapeAt({400, 300}) == Qt::BitmapCursor; }, 2000));
    // Selected, its inside still shows the arrow; a side handle its sizing cursor.
    Click({150, 140});
    EXPECT_TRUE(WaitFor([&] { return shapeAt({151, 141}) == Qt::ArrowCursor; }, 2000));
    EXPECT_TRUE(WaitFor([&] { return shapeAt({199, 140}) == Qt::SizeHorCursor; }, 2000));
    EXPECT_TRUE(WaitFor([&] { return shapeAt({400, 300}) == Qt::BitmapCursor; }, 2000));
}

TEST_F(ViewInteraction, ToolKeysArmTheToolsTheirTooltipsName) {
    Focus();
    for (int i = 0; i < 5; ++i) {
        TToolBtn* b = Form->ToolBtn[i];
        const QString tip = b->toolTip();
        ASSERT_TRUE(tip.startsWith(b->Hint() + " (") && tip.endsWith(")")) << tip.toStdString();
        const QString key = tip.mid(b->Hint().size() + 2, 1);
        Xdo({"key", key.toLower()});
        EXPECT_EQ(Form->Interaction()->Gesture().ToolId(), i + 1) << tip.toStdString();
        EXPECT_TRUE(b->Down());
        Xdo({"key", "Escape"});
        EXPECT_FALSE(Form->Interaction()->Gesture().Armed());
        EXPECT_FALSE(b->Down());
    }
    EXPECT_EQ(Form->ToolBtn[0]->toolTip(), "Arrow (A)");
    // A key and a drag make the object.
    const int count = ObjectCount();
    Xdo({"key", "s"});
    Drag({100, 100}, {180, 160});
    EXPECT_EQ(ObjectCount(), count + 1);

    // C shows and hides the cursor object, one undo step each.
    View().SetSelection(nullptr);
    ASSERT_NE(Form->CurrentShotFrame(), nullptr);
    EXPECT_EQ(Form->CurrentShotFrame()->btCursor->toolTip(), "Include Cursor (C)");
    ASSERT_TRUE(View().CursorVisible());
    Focus();
    Xdo({"key", "c"});
    EXPECT_FALSE(View().CursorVisible());
    EXPECT_FALSE(Form->CurrentShotFrame()->btCursor->Down());
    Form->UndoStack()->undo();
    EXPECT_TRUE(View().CursorVisible());
}

TEST_F(ViewInteraction, ADoubleClickedToolStaysArmedUntilEscapeOrAnotherTool) {
    const int count = ObjectCount();
    ClickAt(Centre(Form->ToolBtn[2]), 2); // marker
    for (int i = 0; i < 3; ++i)
        Click({100.0 + 60 * i, 100});
    ASSERT_EQ(ObjectCount(), count + 3);
    EXPECT_EQ(View().Selection()->SequenceNumber(), 3);
    EXPECT_TRUE(Form->ToolBtn[2]->Down());
    EXPECT_EQ(Form->Interaction()->Gesture().ToolId(), 3);
    Focus();
    Xdo({"key", "Escape"});
    EXPECT_FALSE(Form->Interaction()->Gesture().Armed());
    EXPECT_FALSE(Form->ToolBtn[2]->Down());
    Click({100, 300});
    EXPECT_EQ(ObjectCount(), count + 3);

    // Another tool ends it; a single click is one object as before.
    ClickAt(Centre(Form->ToolBtn[1]), 2); // shape
    Drag({300, 100}, {350, 150});
    ClickAt(Centre(Form->ToolBtn[0])); // arrow, once
    Drag({300, 200}, {380, 260});
    Drag({300, 280}, {380, 330});
    EXPECT_EQ(ObjectCount(), count + 5);
    EXPECT_FALSE(Form->Interaction()->Gesture().Armed());
    EXPECT_FALSE(Form->ToolBtn[0]->Down());
    EXPECT_FALSE(Form->ToolBtn[1]->Down());
}

// Ctrl+Z in the middle of a gesture: the gesture ends there as a step of its own, which
// the undo then takes back; the rest of the drag changes nothing.
TEST_F(ViewInteraction, UndoDuringAGestureEndsItFirst) {
    struct TCase {
        const char* Name;
        TFloatPoint From, Mid;
    };
    const TFloatRect box{100, 100, 200, 180};
    const TCase cases[] = {
        {"move", {150, 140}, {170, 150}},
        {"resize", {199, 140}, {230, 140}},
        {"point", {400, 330}, {420, 300}},
        {"new object", {300, 40}, {360, 90}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Form->UndoStack()->clear();
        TToolBase* shape = Shape(box);
        TToolBase* arrow = Arrow({300, 300}, {400, 330});
        TToolBase* object = nullptr;
        if (c.Name == std::string("resize")) View().SetSelection(shape);
        if (c.Name == std::string("point")) View().SetSelection(arrow);
        if (c.Name == std::string("new object")) Arm(2);
        if (c.Name != std::string("new object"))
            object = c.Name == std::string("point") ? arrow : shape;
        const TObjectGeometry before = object ? Geometry(object) : TObjectGeometry{};
        const int count = ObjectCount();
        const QPoint a = Global(c.From), m = Global(c.Mid), end = Global({c.Mid.X + 40, 250});
        Xdo({"mousemove", QString::number(a.x()), QString::number(a.y()), "mousedown", "1"});
        Xdo({"mousemove", QString::number(m.x()), QString::number(m.y())});
        Xdo({"key", "ctrl+z"});
        Xdo({"mousemove", QString::number(end.x()), QString::number(end.y())});
        Xdo({"mouseup", "1"});
        EXPECT_EQ(ObjectCount(), count);
        if (object) {
            EXPECT_TRUE(Same(Geometry(object), before));
        }
        // The cut-short gesture is the step that was undone.
        ASSERT_EQ(Form->UndoStack()->count(), 1);
        EXPECT_EQ(Form->UndoStack()->index(), 0);
        Form->UndoStack()->redo();
        if (object)
            EXPECT_FALSE(Same(Geometry(object), before));
        else
            EXPECT_EQ(ObjectCount(), count + 1);
        Form->UndoStack()->undo();
        Form->UndoStack()->clear();
        View().SetSelection(nullptr);
        View().Layers().Delete(shape->Index());
        View().Layers().Delete(arrow->Index());
    }
}

TEST_F(ViewInteraction, AGestureOutOfMemoryDropsItsObjectWithAMessage) {
    TToolBase* shape = Shape({100, 100, 200, 180});
    View().SetSelection(shape);
    const int count = ObjectCount();
    const int steps = Form->UndoStack()->count();
    // A marker this large cannot be drawn in any memory.
    Config.SequenceToolBorderSize = 100000000;
    QString message;
    WhenModal<TMessageForm>([&](TMessageForm* box) {
        message = box->lbMessage->text();
        box->accept();
    });
    Arm(3);
    Click({300, 200});
    ASSERT_TRUE(WaitFor([&] { return !message.isEmpty(); }));
    EXPECT_TRUE(message.contains("memory")) << message.toStdString();
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(ObjectCount(), count);
    EXPECT_EQ(Form->UndoStack()->count(), steps);
    EXPECT_FALSE(Form->Interaction()->Gesture().Armed());
    EXPECT_FALSE(Form->ToolBtn[2]->Down());
    EXPECT_EQ(shape->Location(), (TFloatRect{100, 100, 200, 180}));

    // The editor goes on as before.
    Config.SequenceToolBorderSize = 2;
    Arm(3);
    Click({300, 200});
    EXPECT_EQ(ObjectCount(), count + 1);
    EXPECT_EQ(Form->UndoStack()->count(), steps + 1);
}

} // namespace
