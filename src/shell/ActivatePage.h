#pragma once
// TActivatePage: the options page of the hotkeys. The configurable hotkey in its
// entry field with the refresh button that applies it, and the two fixed hotkeys
// as read-only panels. Where the desktop binds the keys, below them the keys it bound
// and the button that opens its shortcut settings; where the user binds them, the
// lines of the desktop's configuration that do it, to copy.

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class THotKey;
class TToolBtn;

class TActivatePage : public QWidget {
    Q_OBJECT
public:
    explicit TActivatePage(QWidget* AParent = nullptr);

    // Shows heading over text (one line each), the settings button when asked.
    void ShowDesktopKeys(const QString& AHeading, const QString& AText, bool ASettingsButton);
    void HideDesktopKeys();

    QLabel* lbHotkey;
    QLabel* lbHotkeyDescription;
    THotKey* HotKey;
    TToolBtn* btRefreshHotkey;
    QLabel* lbDesktop;
    QLabel* pDesktopKey;
    QLabel* lbActiveWindow;
    QLabel* pActiveWindowKey;
    QLabel* lbDesktopKeys;
    QPlainTextEdit* mmDesktopKeys;
    QPushButton* btShortcutSettings;
};
