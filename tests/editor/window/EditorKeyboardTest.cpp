// The editor from the keyboard and through assistive technology: the Tab order, the
// focus frame, Space and Enter on buttons, the tool buttons' checked state, the two
// menus; and the zoom: the scale menu's entries, Fit on opening, Ctrl+0 and Ctrl+1,
// the wheel about the pointer.
#include "editor/EditorWindowFixture.h"

#include "editor/window/UShotInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include <QAccessible>
#include <QImage>
#include <QMenu>
#include <QToolButton>

namespace {

class EditorKeyboard : public EditorWindow {};

QWidget* Focused() {
    return QApplication::focusWidget();
}

// Presses Tab until the focus comes back to where it started; the widgets on the way.
QList<QWidget*> TabCycle() {
    QWidget* start = Focused();
    QList<QWidget*> seen;
    for (int i = 0; i < 60; ++i) {
        Xdo({"key", "Tab"});
        WaitFor([&] { return Focused() != (seen.isEmpty() ? start : seen.last()); }, 1000);
        if (Focused() == start) break;
        seen << Focused();
    }
    return seen;
}

QStringList AccessibleChildNames(QAccessibleInterface* a) {
    QStringList names;
    for (int i = 0; i < a->childCount(); ++i)
        if (a->child(i)->role() != QAccessible::Separator)
            names << a->child(i)->text(QAccessible::Name);
    return names;
}

// Where a widget of the Tab chain belongs: 0 top row, 1 tool column, 2 the view
// (with its scale button), 3 the properties frame; -1 anywhere else.
int Area(TEditorForm& form, QWidget* w) {
    const QList<TToolBtn*> top = {
        form.btTakeScreenShot, form.btClipboard, form.btFile, form.btEmail, form.btFTP,
        form.btPrinter,        form.btProgram,   form.btUndo, form.btRedo,  form.btCopyText,
        form.btRedactSensitive};
    if (top.contains(static_cast<TToolBtn*>(w))) return 0;
    for (TToolBtn* b : form.ToolBtn)
        if (w == b) return 1;
    if (form.pShotProp->isAncestorOf(w)) return 3;
    if (form.Shot()->isAncestorOf(w)) return 2;
    return -1;
}

TEST_F(EditorKeyboard, TabWalksTopRowToolsViewAndPropertiesInOrder) {
    ASSERT_EQ(Focused(), View().View()); // the view has the focus on opening
    QList<QWidget*> cycle = TabCycle();
    cycle.prepend(View().View());
    const int first = cycle.indexOf(Form->btTakeScreenShot);
    ASSERT_GE(first, 0);
    std::rotate(cycle.begin(), cycle.begin() + first, cycle.end());
    QList<int> areas;
    for (QWidget* w : cycle)
        areas << Area(*Form, w);
    EXPECT_TRUE(std::is_sorted(areas.begin(), areas.end())) << areas.size();
    EXPECT_EQ(areas.count(0), 9); // Undo and Redo are disabled: nothing to undo yet
    EXPECT_EQ(areas.count(1), int(Form->ToolBtn.size()));
    EXPECT_TRUE(cycle.contains(View().View()));
    EXPECT_GE(areas.count(3), 1);
    EXPECT_EQ(areas.count(-1), 0);
}

TEST_F(EditorKeyboard, FocusedButtonsShowItAndTakeSpaceAndEnter) {
    TToolBtn* arrow = Form->ToolBtn[0];
    const QImage plain = arrow->grab().toImage();
    arrow->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return arrow->hasFocus(); }));
    EXPECT_NE(arrow->grab().toImage(), plain); // the focus is visible

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(arrow);
    EXPECT_TRUE(a->state().checkable);
    EXPECT_FALSE(a->state().checked);
    Xdo({"key", "space"});
    EXPECT_TRUE(arrow->Down());
    EXPECT_TRUE(a->state().checked);
    EXPECT_TRUE(Form->Interaction()->Gesture().Armed());
    EXPECT_EQ(Form->Interaction()->Gesture().ToolId(), 1);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(Form->btFile)->state().checkable);

    Output.SetSize(0, 0);
    Form->btClipboard->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return Form->btClipboard->hasFocus(); }));
    Xdo({"key", "Return"});
    EXPECT_TRUE(WaitFor([&] { return Output.Width() == 560; }));
    Xdo({"key", "Escape"}); // keeps its meaning: the editor stays
    QTest::qWait(100);
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(EditorKeyboard, ObjectAndScaleMenusOpenFromTheKeyboardAsMenusWithTheirItems) {
    TToolBase* shape = AddTool(2, 0, 0);
    View().SetObjectGeometry(shape, {100, 100, 200, 160}, {});
    View().View()->setFocus();
    QMenu* objectMenu = Form->Interaction()->ObjectMenu();
    Xdo({"key", "shift+F10"});
    ASSERT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == objectMenu; }));
    QAccessibleInterface* m = QAccessible::queryAccessibleInterface(objectMenu);
    EXPECT_EQ(m->role(), QAccessible::PopupMenu);
    EXPECT_EQ(m->text(QAccessible::Name), "Object");
    const QStringList items = AccessibleChildNames(m);
    EXPECT_TRUE(items.contains("Delete"));
    EXPECT_TRUE(items.contains("Background"));
    EXPECT_EQ(m->child(0)->role(), QAccessible::MenuItem);
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitFor([&] { return !QApplication::activePopupWidget(); }));
    EXPECT_TRUE(Form->isVisible());

    TShotInfoFrame* info = View().ShotInfoFrame();
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(info->pScale);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), "Scale");
    info->pScale->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([&] { return info->pScale->hasFocus(); }));
    Xdo({"key", "space"});
    ASSERT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == info->ppmScale; }));
    QAccessibleInterface* scale = QAccessible::queryAccessibleInterface(info->ppmScale);
    EXPECT_EQ(scale->role(), QAccessible::PopupMenu);
    EXPECT_EQ(scale->text(QAccessible::Name), "Scale");
    EXPECT_EQ(AccessibleChildNames(scale),
              (QStringList{"400%", "200%", "100%", "80%", "50%", "30%", "Fit"}));
    Xdo({"key", "Escape"});
    EXPECT_TRUE(WaitFor([&] { return !QApplication::activePopupWidget(); }));
}

bool Operable(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ScrollBar:
        return true;
    default:
        return false;
    }
}

// The editor as assistive technology walks it: every operable control has a name, and
// all but the two scroll bars (the pointer and the wheel move the view) and
// the colour button are reached by Tab.
TEST_F(EditorKeyboard, EveryOperableControlIsNamedAndMostAreReachedByTab) {
    int controls = 0, unnamed = 0, tabbable = 0, disabled = 0;
    QStringList missing;
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* a) {
        if (!a || a->state().invisible) return;
        if (Operable(a->role())) {
            ++controls;
            if (a->text(QAccessible::Name).trimmed().isEmpty()) {
                ++unnamed;
                missing << QString::fromLatin1(a->object()->metaObject()->className());
            }
            auto* w = qobject_cast<QWidget*>(a->object());
            if (w && !w->isEnabled()) ++disabled;
            if (w && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) ++tabbable;
        }
        for (int i = 0; i < a->childCount(); ++i)
            walk(a->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(Form.get()));
    std::printf("editor window: %d operable controls (%d disabled), %d unnamed, %d reachable "
                "by Tab\n",
                controls, disabled, unnamed, tabbable);
    EXPECT_EQ(unnamed, 0) << missing.join(", ").toStdString();
    EXPECT_EQ(tabbable, controls - disabled - 3); // two scroll bars and the colour button
}

// Clicks the entry of the scale menu with that caption, opened as the pointer opens it.
void PickScale(TShotInfoFrame* info, const QString& caption) {
    QTest::mouseClick(info->pScale, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return QApplication::activePopupWidget() == info->ppmScale; }));
    for (QAction* a : info->ppmScale->actions())
        if (a->text() == caption) {
            const QPoint at = info->ppmScale->actionGeometry(a).center();
            QTest::mouseClick(info->ppmScale, Qt::LeftButton, {}, at);
        }
    WaitFor([&] { return !QApplication::activePopupWidget(); });
}

// The whole canvas lies inside the viewport.
bool ShowsAll(TShot& shot) {
    const TRect b = shot.GetBitmapRect();
    const TFloatPoint a = shot.BitmapToControl(TFloatPoint{0, 0});
    const TFloatPoint z = shot.BitmapToControl(TFloatPoint{double(b.Right), double(b.Bottom)});
    return a.X >= -0.5 && a.Y >= -0.5 && z.X <= shot.View()->ViewWidth() + 0.5 &&
           z.Y <= shot.View()->ViewHeight() + 0.5;
}

TEST_F(EditorKeyboard, ScaleMenuAndKeysZoomTo400200100AndFit) {
    TShotInfoFrame* info = View().ShotInfoFrame();
    PickScale(info, "200%");
    EXPECT_DOUBLE_EQ(View().Scale(), 2.0);
    EXPECT_EQ(info->ScaleText(), "200%");
    PickScale(info, "400%");
    EXPECT_DOUBLE_EQ(View().Scale(), 4.0);
    EXPECT_FALSE(ShowsAll(View()));
    PickScale(info, "Fit");
    EXPECT_TRUE(View().FitMode());
    EXPECT_TRUE(ShowsAll(View()));
    info->ppmScalePopup();
    for (QAction* a : info->ppmScale->actions())
        EXPECT_EQ(a->isChecked(), a->text() == "Fit") << a->text().toStdString();

    View().View()->setFocus();
    View().SetScale(3);
    Xdo({"key", "ctrl+1"});
    EXPECT_DOUBLE_EQ(View().Scale(), 1.0);
    EXPECT_EQ(info->ScaleText(), "100%");
    View().SetScale(3);
    Xdo({"key", "ctrl+0"});
    EXPECT_TRUE(View().FitMode());
    EXPECT_TRUE(ShowsAll(View()));
}

TEST_F(EditorKeyboard, TheWheelZoomsAboutThePointer) {
    View().SetScale(2);
    const TFloatPoint p{150, 100};
    const TFloatPoint before = View().BitmapToControl(p);
    const QPoint g = Global(p);
    Xdo({"mousemove", QString::number(g.x()), QString::number(g.y()), "click", "4"});
    ASSERT_NEAR(View().Scale(), 2.2, 1e-9);
    TFloatPoint after = View().BitmapToControl(p);
    EXPECT_NEAR(after.X, before.X, 1.5);
    EXPECT_NEAR(after.Y, before.Y, 1.5);
    Xdo({"click", "5"});
    ASSERT_NEAR(View().Scale(), 2.0, 1e-9);
    after = View().BitmapToControl(p);
    EXPECT_NEAR(after.X, before.X, 1.5);
    EXPECT_NEAR(after.Y, before.Y, 1.5);
}

// A shot larger than the window opens whole; one that fits opens at 100 %. The view
// keeps fitting while the window grows, until the user zooms.
TEST(EditorZoom, AShotLargerThanTheViewOpensAtFit) {
    TCapture capture = SetUpPipelineShot();
    Config.EditorWidth = 780;
    Config.EditorHeight = 570;
    Config.EditorWindowState = TWindowState::wsNormal;
    capture.Screen.SetSize(1920, 1080);
    capture.Screen.Clear(0xFF336699);
    capture.Rect = {0, 0, 1920, 1080};
    OpenEditor(capture, [](TEditorForm& form) {
        TShot& shot = *form.Shot();
        EXPECT_TRUE(shot.FitMode());
        EXPECT_LT(shot.Scale(), 0.5);
        EXPECT_TRUE(ShowsAll(shot));
        EXPECT_EQ(shot.ShotInfoFrame()->ScaleText(),
                  QString::number(std::lround(shot.Scale() * 100)) + "%");
        const double small = shot.Scale();
        form.showMaximized();
        EXPECT_TRUE(WaitFor([&] { return shot.Scale() > small; }));
        EXPECT_TRUE(ShowsAll(shot));
    });
    capture.Rect = {40, 30, 600, 370};
    OpenEditor(capture, [](TEditorForm& form) { EXPECT_DOUBLE_EQ(form.Shot()->Scale(), 1.0); });
}

} // namespace
