#pragma once
// TNotifyForm: the toast. A narrow, semi-transparent, always-on-top strip slides
// down from the top edge of the monitor, shows one line of text, optionally runs a
// piece of work while it rests (the FTP upload, with a progress bar) and slides
// back up. A click dismisses it; while the work runs the click is read as a cancel
// request through Tag. Where the desktop places windows itself (Wayland), the
// toast goes to its notification service with the same texts, the cancel request
// being the notice's "Cancel" action; without a service it is the strip again.

#include "delivery/UNotifySlide.h"

#include <functional>

#include <QDialog>

class QLabel;
class QTimer;
class TDesktopNotice;

using TNotifyCallback = std::function<void()>;

class TNotifyForm : public QDialog {
    Q_OBJECT
public:
    explicit TNotifyForm(QWidget* AParent = nullptr);

    // How long a toast rests before its callback: half a second, or long enough to
    // read why something failed. A click ends the rest early.
    static constexpr int RestMs = 500;
    static constexpr int FailureRestMs = 4000;

    // Shows Info and returns once the toast has slid away. Mode 1 is the success
    // style (yellow, black text), 2 the error style (red, white text); any other
    // mode keeps yellow. ACallBack, when set, runs once while the toast rests.
    static void Execute(const QString& Info, int Mode, const TNotifyCallback& ACallBack = {},
                        int ARestMs = RestMs);

    // New text; a negative Percent switches to the error style and leaves the bar,
    // otherwise the bar shows Percent (clamped to 0..100). Repaints at once. A text
    // longer than the strip widens it, centred on the same spot.
    void UpdateInfo(const QString& Info, int Percent);

    // 0 sliding in or resting, 1 sliding out (or cancel requested), 2 closed.
    int Tag = 0;

    QLabel* lbInfo;
    QWidget* Shape;
    QWidget* shProgress;
    QTimer* Timer;

protected:
    void reject() override; // close requests, refused while Tag is 0
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void TimerTimer();
    void lbInfoClick();
    void SetColors(const QColor& AWindow, const QColor& AText);
    void Rest();
    void SetInfo(const QString& Info);
    bool RunAsNotice(const QString& Info, int Mode);
    int NoticeMs() const;

    TNotifyCallback FCallBack;
    TNotifySlide FSlide;
    QPoint FOrigin; // top centre of the monitor, where Top counts from
    int FRestMs = RestMs;
    TDesktopNotice* FNotice = nullptr; // the notice standing for the strip, if any
    bool FNoticeError = false;
};

// The toast of the innermost running TNotifyForm::Execute, null when none runs.
extern TNotifyForm* NotifyForm;
