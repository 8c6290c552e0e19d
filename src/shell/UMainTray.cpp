// TMainForm: the tray icon, its balloon and its menu.

#include "shell/UMain.h"

#include "controls/TreeView32.h"
#include "core/UCommon.h"
#include "core/UConfiguration.h"
#include "delivery/UPlacement.h"
#include "editor/window/UEditor.h"
#include "platform/ShortCut.h"
#include "shell/ProgramIcon.h"
#include "shell/UAbout.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

void TMainForm::CreateTray() {
    PopupMenu = new QMenu(this);
    itTakeScreenShot = PopupMenu->addAction(QStringLiteral("Take Screen Shot"));
    QFont bold = PopupMenu->font();
    bold.setBold(true);
    itTakeScreenShot->setFont(bold);
    // The shortcut is only shown: the global hotkey does the work.
    itTakeScreenShot->setShortcutContext(Qt::WidgetShortcut);
    itTakeScreenShot->setShortcutVisibleInContextMenu(true);
    PopupMenu->addSeparator();
    itOptions = PopupMenu->addAction(QStringLiteral("Options"));
    itLaunchAtWindowsStart = PopupMenu->addAction(QStringLiteral("Launch at start-up"));
    itLaunchAtWindowsStart->setCheckable(true);
    PopupMenu->addSeparator();
    itHelp = PopupMenu->addAction(QStringLiteral("Help"));
    itAbout = PopupMenu->addAction(QStringLiteral("About"));
    PopupMenu->addSeparator();
    itExit = PopupMenu->addAction(QStringLiteral("Exit"));
    connect(PopupMenu, &QMenu::aboutToShow, this, &TMainForm::PopupMenuPopup);
    connect(itTakeScreenShot, &QAction::triggered, this, &TMainForm::itTakeScreenShotClick);
    connect(itOptions, &QAction::triggered, this, &TMainForm::itOptionsClick);
    connect(itLaunchAtWindowsStart, &QAction::triggered, this,
            &TMainForm::itLaunchAtWindowsStartClick);
    connect(itHelp, &QAction::triggered, this, &TMainForm::itHelpClick);
    connect(itAbout, &QAction::triggered, this, &TMainForm::itAboutClick);
    connect(itExit, &QAction::triggered, this, &TMainForm::itExitClick);

    TrayIcon = new QSystemTrayIcon(ProgramIcon(), this);
    TrayIcon->setToolTip(QStringLiteral("Kapto"));
    TrayIcon->setContextMenu(PopupMenu);
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason AReason) {
                if (AReason == QSystemTrayIcon::Trigger) TrayIconClick();
            });
    connect(TrayIcon, &QSystemTrayIcon::messageClicked, this, &TMainForm::itOptionsClick);
}

QString TMainForm::BalloonText() const {
    return QStringLiteral("To take a screen shot, press %1\nClick here to open Kapto Options")
        .arg(ShortCutToText(Config.Hotkey));
}

// A balloon shown before the tray has docked the icon would point at the screen's
// corner: it waits up to three seconds for the icon to move into the tray.
void TMainForm::ShowBalloon(int ATriesLeft) {
    if (ATriesLeft > 0 && TrayIcon->geometry().topLeft() == QPoint(0, 0)) {
        QTimer::singleShot(100, this, [this, ATriesLeft] { ShowBalloon(ATriesLeft - 1); });
        return;
    }
    TrayIcon->showMessage(QStringLiteral("Kapto"), BalloonText(), QSystemTrayIcon::Information);
}

void TMainForm::PopupMenuPopup() {
    itTakeScreenShot->setEnabled(!FBusy);
    itLaunchAtWindowsStart->setChecked(IsLaunchAtStartup());
    itTakeScreenShot->setShortcut(ShortCutToKeySequence(Config.Hotkey));
    QTimer::singleShot(0, this, [this] { GrabMenuKeyboard(50); });
}

// Opened from the tray while none of our windows is active, the menu would get no
// keys: its keyboard grab is tried before the window is mapped, and fails. It is
// tried again until the menu is on the screen; unmapping ends the grab.
void TMainForm::GrabMenuKeyboard(int ATriesLeft) {
    QWindow* window = PopupMenu->windowHandle();
    if (!PopupMenu->isVisible() || !window || window->setKeyboardGrabEnabled(true)) return;
    if (ATriesLeft > 0)
        QTimer::singleShot(10, this, [this, ATriesLeft] { GrabMenuKeyboard(ATriesLeft - 1); });
}

// While a shot is in the editor, the click brings the editor to the front: that is
// the window waiting for the user (the options would open behind its modal loop).
void TMainForm::TrayIconClick() {
    if (TEditorForm* editor = TEditorForm::OpenEditor())
        editor->BringToFront();
    else
        itOptionsClick();
}

void TMainForm::itOptionsClick() {
    if (isHidden()) {
        CenterOnScreen(this);
        show();
        FTreeView32->setFocus();
    }
    raise();
    activateWindow();
}

void TMainForm::itAboutClick() {
    if (!AboutForm->isVisible()) AboutForm->show();
}

// The menu item toggles itself before this runs; the state before the click decides.
void TMainForm::itLaunchAtWindowsStartClick() {
    if (!itLaunchAtWindowsStart->isChecked())
        DisableLaunchAtStartup();
    else
        EnableLaunchAtStartup();
    itLaunchAtWindowsStart->setChecked(IsLaunchAtStartup());
}
