#include "platform/WindowGone.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <xcb/xcb.h>

// Reads the destroy notices on Qt's own connection: the toolkit selects structure
// events on its top-level windows, so the notice of the watched window arrives there
// whoever destroyed it (its window-manager frame going takes it along).
class TWindowGoneWatch::TImpl : public QAbstractNativeEventFilter {
public:
    TImpl(TWindowId window, std::function<void()> onGone)
        : FWindow(window), FOnGone(std::move(onGone)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TImpl() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (FFired || eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
        if (static_cast<const xcb_destroy_notify_event_t*>(message)->window != FWindow)
            return false;
        FFired = true;
        // Out of the toolkit's event handling before anything reacts to the loss.
        // The watch going first takes the call along.
        QTimer::singleShot(0, &FContext, [this] { FOnGone(); });
        return false;
    }

private:
    TWindowId FWindow;
    std::function<void()> FOnGone;
    bool FFired = false;
    QObject FContext;
};

TWindowGoneWatch::TWindowGoneWatch(TWindowId window, std::function<void()> onGone) {
    if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
        FImpl = std::make_unique<TImpl>(window, std::move(onGone));
}

TWindowGoneWatch::~TWindowGoneWatch() = default;
