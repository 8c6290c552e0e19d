#pragma once
// Owning handle of an Xlib connection.

#include <memory>

#include <X11/Xlib.h>

struct XDisplayCloser {
    void operator()(Display* display) const {
        if (display) XCloseDisplay(display);
    }
};
using XDisplayPtr = std::unique_ptr<Display, XDisplayCloser>;

// Opens the display named by $DISPLAY; null when there is none.
inline XDisplayPtr OpenXDisplay() { return XDisplayPtr(XOpenDisplay(nullptr)); }
