// The options window driven from the keyboard alone: keys reach the window as the
// window system delivers them, to whichever widget has the focus.
#include "shell/ShellTestSupport.h"

#include "controls/TreeView32.h"
#include "shell/HotKeyEdit.h"
#include "shell/UMain.h"
#include "support/TestWindows.h"

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

namespace {

class OptionKeyboard : public ShellTest {
protected:
    // A fresh window opened from the tray's "Options".
    void Open() {
        Form.reset();
        Form = std::make_unique<TMainForm>(std::make_unique<TFakeHotkeys>());
        Form->itOptionsClick();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == Form.get(); }));
    }
    void Press(Qt::Key AKey) { QTest::keyClick(Form->windowHandle(), AKey); }
    QString Page() const {
        const QString title = Form->pTitle->text().trimmed();
        EXPECT_EQ(Form->PageControl->currentIndex(), Config.AbsoluteIndex) << title.toStdString();
        return title;
    }

    std::unique_ptr<TMainForm> Form;
};

TEST_F(OptionKeyboard, TheTreeTakesTheFocusAndItsKeysWalkThePages) {
    Config.AbsoluteIndex = 0;
    Config.Enhance = {};
    Config.ShowEditor = false;
    Config.Destinations = {TSendToDestination::destClipboard};
    Open();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == Form->FTreeView32; }));
    Press(Qt::Key_Down);
    EXPECT_EQ(Page(), "Capture");
    Press(Qt::Key_Down);
    EXPECT_EQ(Page(), "Enhance");
    Press(Qt::Key_Left); // collapses "Enhance"
    Press(Qt::Key_Down);
    EXPECT_EQ(Page(), "Send To");
    Press(Qt::Key_Up);
    EXPECT_EQ(Page(), "Enhance");
    Press(Qt::Key_Right); // expands it
    EXPECT_EQ(Page(), "Enhance");
    Press(Qt::Key_Right); // and goes to its first child
    EXPECT_EQ(Page(), "Edge Effect");
    Press(Qt::Key_Space);
    EXPECT_TRUE(Config.Enhance.Contains(TEnhanceStyle::ehEdgeEffect));
    Press(Qt::Key_Space);
    EXPECT_FALSE(Config.Enhance.Contains(TEnhanceStyle::ehEdgeEffect));
    Press(Qt::Key_Left); // from a child to its parent
    EXPECT_EQ(Page(), "Enhance");
    Press(Qt::Key_End);
    EXPECT_EQ(Page(), "My Program");
    Press(Qt::Key_Space);
    EXPECT_TRUE(Config.Destinations.Contains(TSendToDestination::destProgram));
    Press(Qt::Key_Down); // stays on the last row
    EXPECT_EQ(Page(), "My Program");
    Press(Qt::Key_Home);
    EXPECT_EQ(Page(), "Activate");
    Press(Qt::Key_Up); // stays on the first row
    EXPECT_EQ(Page(), "Activate");
    EXPECT_EQ(QApplication::focusWidget(), Form->FTreeView32);
}

TEST_F(OptionKeyboard, SpaceLeavesAGreyedDestinationAlone) {
    Config.AbsoluteIndex = 7; // "Annotation Editor"
    Config.ShowEditor = true;
    Config.Destinations = {};
    Open();
    Press(Qt::Key_Down);
    ASSERT_EQ(Page(), "Clipboard");
    Press(Qt::Key_Space);
    EXPECT_TRUE(Config.Destinations.IsEmpty());
    Press(Qt::Key_Up);
    Press(Qt::Key_Space); // the editor goes off, the destinations come back
    EXPECT_FALSE(Config.ShowEditor);
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    EXPECT_TRUE(Config.Destinations.Contains(TSendToDestination::destClipboard));
}

// Escape closes the window from the tree and from a field of a page (the hot-key
// field too, which keeps its key); the program stays in the tray. Tab leaves the
// hot-key field.
TEST_F(OptionKeyboard, EscapeClosesTheWindowAndTabLeavesTheHotKeyField) {
    // From the tree, Tab passes the buttons below it on its way to the page's field.
    const auto TabToHotKey = [&] {
        for (int i = 0; i < 4; ++i) {
            Press(Qt::Key_Tab);
            if (WaitFor([&] { return QApplication::focusWidget() == Form->HotKey; }, 1000))
                return true;
        }
        return false;
    };
    Config.AbsoluteIndex = 0; // "Activate"
    Open();
    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !Form->isVisible(); }));
    EXPECT_FALSE(Form->ExitRequested());
    Open();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == Form->FTreeView32; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                        : "none");
    ASSERT_TRUE(TabToHotKey());
    Press(Qt::Key_Escape);
    EXPECT_TRUE(WaitFor([&] { return !Form->isVisible(); }));
    EXPECT_EQ(Form->HotKey->Value(), Config.Hotkey);

    Open();
    ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == Form->FTreeView32; }));
    ASSERT_TRUE(TabToHotKey());
    Press(Qt::Key_Tab);
    EXPECT_TRUE(WaitFor([&] { return QApplication::focusWidget() != Form->HotKey; }));
    EXPECT_EQ(Form->HotKey->Value(), Config.Hotkey);
}

} // namespace
