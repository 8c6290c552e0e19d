#pragma once
// What the benchmarks of real windows share: timing, the event loop, mouse events sent
// to a widget like the X server's, and waiting for the X server. Include it last: Xlib's
// macros clash with Qt's names.

#include <algorithm>
#include <chrono>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <X11/Xlib.h>

using TClock = std::chrono::steady_clock;

inline double Ms(TClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Returns once the X server has handled every request Qt sent, the last frame's
// pixels among them.
inline void WaitForServer() {
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        if (Display* display = x11->display()) XSync(display, False);
}

// Runs the event loop until done() holds or ms have passed.
template <class F> bool RunEventsUntil(F done, int ms) {
    const TClock::time_point limit = TClock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (TClock::now() >= limit) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A mouse event at p (device pixels of w), delivered to w at once.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    const qreal dpr = w->devicePixelRatioF();
    const QPointF local(p.x() / dpr, p.y() / dpr);
    QMouseEvent e(type, local, w->mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The value below which the share p (0..1) of v lies.
inline double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}
