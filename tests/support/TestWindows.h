#pragma once
// Real top-level windows for tests that run against the X server: solid colours at
// known places, and waiting for the window manager and server to catch up.

#include <functional>

#include <QColor>
#include <QElapsedTimer>
#include <QPainter>
#include <QRect>
#include <QTest>
#include <QWidget>

// Polls cond, processing events in between, until it holds or timeoutMs passes.
inline bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 5000) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > timeoutMs) return false;
        QTest::qWait(10);
    }
    return true;
}

// A window filled with one colour; frameless ones get no window-manager frame.
class TColorWindow : public QWidget {
public:
    TColorWindow(QColor color, QRect geometry, bool frameless = true, QWidget* parent = nullptr)
        : QWidget(parent), FColor(color) {
        if (frameless && !parent) setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        if (parent) setAttribute(Qt::WA_NativeWindow); // a real X child window
        setGeometry(geometry);
    }

    // Shows the window and waits until it is exposed.
    bool ShowAndWait() {
        show();
        return QTest::qWaitForWindowExposed(this);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), FColor); }

private:
    QColor FColor;
};
