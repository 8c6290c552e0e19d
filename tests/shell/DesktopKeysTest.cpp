// The Activate page where the desktop, not Kapto, owns the keys: what the desktop
// bound and its settings button, or the sway lines that bind the kapto commands.
#include "controls/TreeView32.h"
#include "shell/ActivatePage.h"
#include "shell/HotKeyEdit.h"
#include "shell/ShellTestSupport.h"
#include "shell/UMain.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

class DesktopKeys : public ShellTest {
protected:
    void Create(bool ADesktopBinds, bool ANotOffered) {
        auto hotkeys = std::make_unique<TFakeHotkeys>();
        Hotkeys = hotkeys.get();
        Hotkeys->DesktopBinds = ADesktopBinds;
        Hotkeys->NotOffered = ANotOffered;
        Form = std::make_unique<TMainForm>(std::move(hotkeys));
        Page = Form->ActivatePage;
    }

    // The Activate page, open and on screen, saved to /work/shots when that exists.
    void ShowPage(const QString& AName) {
        Form->show();
        TTreeView32& tree = *Form->FTreeView32;
        tree.SetSelected(tree.GetItemAbsoluteIndex(0));
        Form->TreeView32Change(&tree);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        const QDir shots(QStringLiteral("/work/shots"));
        if (shots.exists())
            Form->grab().save(shots.filePath(QStringLiteral("activate-%1.png").arg(AName)));
    }

    TFakeHotkeys* Hotkeys = nullptr;
    std::unique_ptr<TMainForm> Form;
    TActivatePage* Page = nullptr;
};

TEST_F(DesktopKeys, ShowWhatTheDesktopBoundAndFollowItsChanges) {
    Create(true, false);
    Hotkeys->Bound = {{2, QStringLiteral("Print")}, {1, QStringLiteral("Meta+Shift+S")}};
    emit Hotkeys->BindingsChanged();
    ShowPage(QStringLiteral("portal"));
    EXPECT_TRUE(Page->mmDesktopKeys->isVisible());
    EXPECT_EQ(Page->mmDesktopKeys->toPlainText(),
              QStringLiteral("Capture entire desktop: Print\n"
                             "Capture active window: not bound\n"
                             "Capture window or rectangle: Meta+Shift+S"));
    Hotkeys->Bound[3] = QStringLiteral("Alt+Print");
    emit Hotkeys->BindingsChanged();
    EXPECT_TRUE(Page->mmDesktopKeys->toPlainText().contains(
        QStringLiteral("Capture active window: Alt+Print")));

    // The desktop's own settings open from the button, by mouse and by keyboard.
    QPushButton* button = Page->btShortcutSettings;
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->accessibleName(), button->text());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Hotkeys->SettingsOpened, 1);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(Hotkeys->SettingsOpened, 2);
}

TEST_F(DesktopKeys, WithoutGlobalHotkeysTheSwayLinesUseTheStoredKeysAndCanBeCopied) {
    Config.Hotkey = scCtrl | scShift | 0x41; // Ctrl+Shift+A
    Create(false, true);
    ShowPage(QStringLiteral("sway"));
    const QString lines = QStringLiteral("bindsym Print exec kapto desktop\n"
                                         "bindsym Mod1+Print exec kapto window\n"
                                         "bindsym Ctrl+Shift+a exec kapto region");
    EXPECT_EQ(Page->mmDesktopKeys->toPlainText(), lines);
    EXPECT_FALSE(Page->btShortcutSettings->isVisible());

    // Selected and copied with the keyboard, as a user takes them to the sway config.
    Page->mmDesktopKeys->setFocus();
    QTest::keyClick(Page->mmDesktopKeys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Page->mmDesktopKeys, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), lines);

    // A new hotkey, once applied, is the key of the region line.
    Form->HotKey->setFocus();
    QTest::keyClick(Form->HotKey, Qt::Key_F2, Qt::ControlModifier);
    Form->btRefreshHotkeyClick();
    EXPECT_TRUE(Page->mmDesktopKeys->toPlainText().endsWith(
        QStringLiteral("bindsym Ctrl+F2 exec kapto region")));
}

TEST_F(DesktopKeys, WhereTheKeysAreKaptosNothingMoreIsShown) {
    Create(false, false);
    ShowPage(QStringLiteral("x11"));
    EXPECT_FALSE(Page->mmDesktopKeys->isVisible());
    EXPECT_FALSE(Page->btShortcutSettings->isVisible());
}

} // namespace
