// The options window through the accessibility interfaces, as assistive
// technology sees it.
#include "shell/ShellTestSupport.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "controls/TreeView32.h"
#include "shell/EdgeEffectPage.h"
#include "shell/UMain.h"
#include "support/TestWindows.h"

#include <cstdio>
#include <functional>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

namespace {

class OptionAccessibility : public ShellTest {
protected:
    void Create() { Form = std::make_unique<TMainForm>(std::make_unique<TFakeHotkeys>()); }
    std::unique_ptr<TMainForm> Form;
};

TEST_F(OptionAccessibility, TheTreeIsAListOfItsRowsWithTheirChecksAndActions) {
    Config.ShowEditor = true;
    Config.Enhance = {TEnhanceStyle::ehEdgeEffect};
    Create();
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(Form->FTreeView32);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->role(), QAccessible::List);
    ASSERT_EQ(tree->childCount(), TMainForm::kPageCount);
    // Each row's position, parent and indexOfChild must agree, and its name must be the caption of
    // the tree item at that index.
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* row = tree->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name),
                  Form->FTreeView32->GetItemAbsoluteIndex(i)->FCaption);
        EXPECT_EQ(tree->indexOfChild(row), i);
        EXPECT_EQ(row->parent(), tree);
    }
    // Each call asks the interface afresh, so it reflects changes made through the actions below.
    const auto state = [&](int AIndex) { return tree->child(AIndex)->state(); };
    EXPECT_FALSE(state(0).checkable); // "Activate"
    EXPECT_TRUE(state(3).checkable);
    EXPECT_TRUE(state(3).checked);  // "Edge Effect"
    EXPECT_FALSE(state(5).checked); // "Watermark"
    EXPECT_TRUE(state(9).disabled); // "File", greyed while the editor is on
    EXPECT_FALSE(state(7).disabled);

    // Toggling Watermark through the action interface must tick the row and write ehWatermark into
    // Config.Enhance, as a click would.
    auto* watermark = tree->child(5)->actionInterface();
    ASSERT_NE(watermark, nullptr);
    EXPECT_TRUE(watermark->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    watermark->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(state(5).checked);
    EXPECT_TRUE(Config.Enhance.Contains(TEnhanceStyle::ehWatermark));
    // A greyed row cannot be toggled.
    tree->child(9)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // File still being a destination is the evidence that the toggle on row 9 did nothing.
    EXPECT_TRUE(Config.Destinations.Contains(TSendToDestination::destFile));

    // Pressing the FTP row selects it, which switches the page, the title and the stored index as
    // a tree click does.
    tree->child(11)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(state(11).selected);
    EXPECT_EQ(Form->PageControl->currentIndex(), 11);
    EXPECT_EQ(Form->pTitle->text(), QStringLiteral("  FTP"));
    EXPECT_EQ(Config.AbsoluteIndex, 11);
}

TEST_F(OptionAccessibility, FlatButtonsAreNamedButtonsWithTheirPressedState) {
    Create();
    const QList<QWidget*> buttons = Form->findChildren<QWidget*>();
    int count = 0;
    for (QWidget* w : buttons) {
        // Only TToolBtn and TColorBtn widgets are counted, and requiring at least 20 keeps an
        // empty search from passing.
        if (!qobject_cast<TToolBtn*>(w) && !qobject_cast<TColorBtn*>(w)) continue;
        ++count;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->metaObject()->className();
    }
    EXPECT_GE(count, 20);
    // The pressed state is read from the same interface before and after SetDown, so it must
    // follow the button live.
    TToolBtn* top = Form->EdgeEffectPage->btEdgTop;
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(top);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Top"));
    EXPECT_FALSE(a->state().pressed);
    top->SetDown(true);
    EXPECT_TRUE(a->state().pressed);
}

// Every field a user operates on the pages has a name; labelled fields have their
// label as buddy, which takes the caption.
TEST_F(OptionAccessibility, EveryPageControlCarriesItsCaption) {
    Create();
    int labelled = 0;
    for (QWidget* w : Form->PageControl->findChildren<QWidget*>()) {
        // Only widgets a user operates directly are checked; labels and containers are passed
        // over.
        const bool control = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QSlider*>(w) || qobject_cast<QCheckBox*>(w) ||
                             qobject_cast<QRadioButton*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                             qobject_cast<QPushButton*>(w);
        // The line edits inside drop-downs and the hot-key field belong to them.
        if (!control || w->parentWidget()->inherits("QComboBox") ||
            w->parentWidget()->inherits("QKeySequenceEdit"))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        // Here a drop-down's name is its text; its caption is its own name and its
        // label's relation.
        const QString name =
            qobject_cast<QComboBox*>(w) ? w->accessibleName() : a->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty())
            << w->metaObject()->className() << " " << w->toolTip().toStdString();
        // Each buddy label must carry the same text as its control's name, and requiring at least
        // 20 pairs catches a layout with no buddies set.
        for (QLabel* label : Form->PageControl->findChildren<QLabel*>())
            if (label->buddy() == w) {
                EXPECT_EQ(name, label->text()) << name.toStdString();
                ++labelled;
            }
    }
    EXPECT_GE(labelled, 20);
}

// What assistive technology finds on each page: the controls a user can operate,
// each with a name, and how many of them Tab reaches from the tree. The figures are
// printed for the record.
TEST_F(OptionAccessibility, EveryOperableControlIsNamedAndTheFiguresArePrinted) {
    Create();
    // Shows and activates the window, which the Tab walk needs for keyboard focus.
    Form->itOptionsClick();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    // Roles a user can act on; any other interface found is only walked through.
    const auto operable = [](QAccessible::Role ARole) {
        switch (ARole) {
        case QAccessible::Button:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::ListItem:
        case QAccessible::Link:
            return true;
        default:
            return false;
        }
    };
    QSet<QAccessibleInterface*> controls;
    QStringList unnamed;
    QSet<QWidget*> tabbed;
    TTreeView32& tree = *Form->FTreeView32;
    for (int i = 0; i < TMainForm::kPageCount; ++i) {
        tree.SetSelected(tree.GetItemAbsoluteIndex(i));
        Form->TreeView32Change(&tree);
        // Operable controls shown with this page (the tree's rows included).
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* AItem) {
            // Depth-first over the interface tree; the controls set keeps each interface pointer
            // once across pages, and unnamed ones are recorded by role and class, or as "row" when
            // no object backs them.
            for (int c = 0; c < AItem->childCount(); ++c) {
                QAccessibleInterface* child = AItem->child(c);
                // The continue also skips the child's subtree, so anything under an invisible
                // interface adds nothing.
                if (!child || child->state().invisible) continue;
                if (operable(child->role()) && !controls.contains(child)) {
                    controls.insert(child);
                    if (child->text(QAccessible::Name).trimmed().isEmpty())
                        unnamed << QString::number(child->role()) + u' ' +
                                       (child->object() ? child->object()->metaObject()->className()
                                                        : "row");
                }
                walk(child);
            }
        };
        walk(QAccessible::queryAccessibleInterface(Form.get()));
        // Tab from the tree round the window.
        tree.setFocus();
        ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == &tree; }));
        // Up to 100 Tab presses go to the window; the loop stops when focus returns to the tree or
        // is lost, and every widget reached joins tabbed.
        for (int presses = 0; presses < 100; ++presses) {
            QTest::keyClick(Form->windowHandle(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus == &tree) break;
            tabbed.insert(focus);
        }
    }
    // The counts are unions over all pages and are only printed; the unnamed list alone decides
    // the result.
    std::printf("options window: %lld operable controls, %lld unnamed, %lld reachable by Tab "
                "(plus the tree)\n",
                qlonglong(controls.size()), qlonglong(unnamed.size()), qlonglong(tabbed.size()));
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();
}

} // namespace
