#pragma once
// TActivatePage: the options page of the hotkeys. The configurable hotkey in its
// entry field with the refresh button that applies it, and the two fixed hotkeys
// as read-only panels.

#include <QWidget>

class QLabel;
class THotKey;
class TToolBtn;

class TActivatePage : public QWidget {
    Q_OBJECT
public:
    explicit TActivatePage(QWidget* AParent = nullptr);

    QLabel* lbHotkey;
    QLabel* lbHotkeyDescription;
    THotKey* HotKey;
    TToolBtn* btRefreshHotkey;
    QLabel* lbDesktop;
    QLabel* pDesktopKey;
    QLabel* lbActiveWindow;
    QLabel* pActiveWindowKey;
};
