#pragma once
// A notice through the desktop's notification service (org.freedesktop.Notifications
// on the session bus), for desktops where a program cannot put a window of its own in
// a screen corner. One object is one notice: shown, then changed in place (a text
// with progress), closed when the object goes.

#include <QObject>
#include <QString>

#include <functional>

// Whether the desktop, not the program, decides where windows go (Wayland): a toast
// then goes to the notification service.
bool DesktopPlacesWindows();

class TDesktopNotice : public QObject {
    Q_OBJECT
public:
    TDesktopNotice();
    ~TDesktopNotice() override;
    TDesktopNotice(const TDesktopNotice&) = delete;
    TDesktopNotice& operator=(const TDesktopNotice&) = delete;

    // Shows text (or replaces the notice's text), urgent when error; percent >= 0
    // adds a progress value; cancellable offers a "Cancel" action that calls
    // OnCancel. timeoutMs: how long the service keeps it. False when no service
    // answered.
    bool Show(const QString& text, bool error, int timeoutMs, int percent = -1,
              bool cancellable = false);
    // The notice's id with the service, 0 before one was shown.
    uint Id() const { return FId; }

    std::function<void()> OnCancel;

private slots:
    void ActionInvoked(uint id, const QString& key);

private:
    uint FId = 0;
};
