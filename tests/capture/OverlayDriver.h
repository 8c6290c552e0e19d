/*
 * Opens the capture overlay through its real modal Execute and drives it from a zero-delay timer
 * queued just before, so the test's actions run inside the overlay's own event loop. Points are
 * device pixels; the mouse and wheel helpers divide them by the image widget's device pixel ratio
 * to build the logical positions Qt events carry, and send the events straight to the image. Shown
 * redraws the image's buffer before reading it.
 */
#pragma once
// Runs TCaptureForm::Execute and drives the open overlay with mouse, wheel and key
// events in view (device pixel) coordinates.

#include "capture/UCapture.h"
#include "support/TestWindows.h"

#include <functional>
#include <optional>
#include <utility>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

struct TOverlayRun {
    bool Result = false;
    Bitmap32 Screen;
    Bitmap32 Cursor;
    // Starting values a capture would replace, so a test can see whether a run left them alone.
    TRect Rect{1, 2, 3, 4};
    TPoint Pos{5, 6};
};

// Opens the overlay, runs actions on it once it is on screen, and presses Escape
// if the actions left it open.
inline TOverlayRun RunOverlay(const TCaptureOptions& options,
                              const std::function<void(TCaptureForm&)>& actions,
                              TOverlayRun run = {}) {
    // Fires once Execute's modal loop is running; it waits until the overlay is the active modal
    // widget and exposed before any action reaches it.
    QTimer::singleShot(0, [&] {
        TCaptureForm* f = nullptr;
        WaitFor([&] {
            f = qobject_cast<TCaptureForm*>(QApplication::activeModalWidget());
            return f && f->windowHandle() && f->windowHandle()->isExposed();
        });
        if (!f) return;
        actions(*f);
        if (f->isVisible()) QTest::keyClick(f, Qt::Key_Escape);
    });
    // With no capture, run comes back as passed in.
    if (std::optional<TCapture> capture = TCaptureForm::Execute(options)) {
        run.Result = true;
        run.Screen = std::move(capture->Screen);
        run.Cursor = std::move(capture->Cursor);
        run.Rect = capture->Rect;
        run.Pos = capture->CursorPos;
    }
    return run;
}

inline void SendMouse(TCaptureForm& f, QEvent::Type type, QPoint p, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    QWidget* w = f.Image();
    const qreal dpr = w->devicePixelRatioF();
    // At ratio 2, device point (300, 200) becomes logical (150, 100).
    const QPointF local(p.x() / dpr, p.y() / dpr);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void MoveTo(TCaptureForm& f, QPoint p, Qt::MouseButtons held = Qt::NoButton) {
    SendMouse(f, QEvent::MouseMove, p, Qt::NoButton, held);
}
inline void Press(TCaptureForm& f, QPoint p) {
    SendMouse(f, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}
inline void Release(TCaptureForm& f, QPoint p) {
    SendMouse(f, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}
inline void Drag(TCaptureForm& f, QPoint from, QPoint to) {
    MoveTo(f, from);
    Press(f, from);
    MoveTo(f, to, Qt::LeftButton);
    Release(f, to);
}

// Wheel notches at the last pointer position; sent to the image, as the wheel is.
inline void Wheel(TCaptureForm& f, int notches) {
    QWidget* w = f.Image();
    const TPoint m = f.Mouse();
    const qreal dpr = w->devicePixelRatioF();
    const QPointF local(m.X / dpr, m.Y / dpr);
    // One event per notch, 120 units each way: Wheel(f, -3) sends three of -120.
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }
}

inline TColor32 Shown(TCaptureForm& f, int x, int y) {
    f.Image()->UpdateBuffer();
    return f.Image()->Buffer().PixelS(x, y);
}
