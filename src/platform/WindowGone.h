#pragma once
// Notice that one of our top-level windows was destroyed by another client of the
// display server. The toolkit does not follow such a loss: it still counts the window
// as shown, and a modal loop waiting for it to close would wait for good. Where no
// other client can destroy our windows, the watch never fires.

#include "platform/CapturePlatform.h"

#include <functional>
#include <memory>

class TWindowGoneWatch {
public:
    // onGone runs once, from the event loop, after window (a native window id of
    // this process) has been destroyed by someone else.
    TWindowGoneWatch(TWindowId window, std::function<void()> onGone);
    ~TWindowGoneWatch();
    TWindowGoneWatch(const TWindowGoneWatch&) = delete;
    TWindowGoneWatch& operator=(const TWindowGoneWatch&) = delete;

    class TImpl;

private:
    std::unique_ptr<TImpl> FImpl;
};
