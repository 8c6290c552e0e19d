// The options window through the accessibility interfaces, as assistive
// technology sees it.
#include "shell/ShellTestSupport.h"

#include "controls/ColorBtn.h"
#include "controls/ToolBtn.h"
#include "controls/TreeView32.h"
#include "shell/EdgeEffectPage.h"
#include "shell/UMain.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>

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
    for (int i = 0; i < tree->childCount(); ++i) {
        QAccessibleInterface* row = tree->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(row->text(QAccessible::Name),
                  Form->FTreeView32->GetItemAbsoluteIndex(i)->FCaption);
        EXPECT_EQ(tree->indexOfChild(row), i);
        EXPECT_EQ(row->parent(), tree);
    }
    const auto state = [&](int AIndex) { return tree->child(AIndex)->state(); };
    EXPECT_FALSE(state(0).checkable); // "Activate"
    EXPECT_TRUE(state(3).checkable);
    EXPECT_TRUE(state(3).checked);  // "Edge Effect"
    EXPECT_FALSE(state(5).checked); // "Watermark"
    EXPECT_TRUE(state(9).disabled); // "File", greyed while the editor is on
    EXPECT_FALSE(state(7).disabled);

    auto* watermark = tree->child(5)->actionInterface();
    ASSERT_NE(watermark, nullptr);
    EXPECT_TRUE(watermark->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    watermark->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(state(5).checked);
    EXPECT_TRUE(Config.Enhance.Contains(TEnhanceStyle::ehWatermark));
    // A greyed row cannot be toggled.
    tree->child(9)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(Config.Destinations.Contains(TSendToDestination::destFile));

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
        if (!qobject_cast<TToolBtn*>(w) && !qobject_cast<TColorBtn*>(w)) continue;
        ++count;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << w->metaObject()->className();
    }
    EXPECT_GE(count, 20);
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
        for (QLabel* label : Form->PageControl->findChildren<QLabel*>())
            if (label->buddy() == w) {
                EXPECT_EQ(name, label->text()) << name.toStdString();
                ++labelled;
            }
    }
    EXPECT_GE(labelled, 20);
}

} // namespace
