#pragma once
// Turns X protocol errors on one Display into results. While a trap exists, errors of
// its display are recorded instead of reaching Xlib's default handler (which would end
// the process); errors of other displays go on to the handler that was installed before.
// Traps nest; the innermost trap of a display records its errors.

#include <X11/Xlib.h>

class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far and returns the
    // first error code caught by this trap (0 when none, e.g. BadAccess = 10).
    int Sync();
    // The first error code caught so far, without a round trip.
    int ErrorCode() const { return FErrorCode; }
    void Clear() { FErrorCode = 0; }

private:
    static int Handler(Display* display, XErrorEvent* event);

    Display* FDisplay;
    XErrorTrap* FOuter;
    XErrorHandler FPrevious;
    int FErrorCode = 0;
};
