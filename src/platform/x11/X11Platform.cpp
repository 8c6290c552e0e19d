/*
 * Implements the capture platform on X11 by forwarding each call to a desktop grabber, a window
 * query or a cursor source, and the two helpers that take a connection share a single
 * TXConnection. Every method checks first that the connection opened, and otherwise returns an
 * empty or false result. Sizes are read from the root window on each call, so grabs follow the
 * current screen size.
 */
#include "platform/x11/X11Platform.h"

#include "platform/x11/XConnection.h"
#include "platform/x11/XCursorSource.h"
#include "platform/x11/XDesktopGrabber.h"
#include "platform/x11/XWindowQuery.h"

namespace {
class TX11Platform final : public TCapturePlatform {
public:
    TX11Platform(const char* displayName, bool useShm)
        : FConn(displayName), FGrabber(useShm), FWindows(FConn), FCursors(FConn) {}

    TRect VirtualScreen() override {
        if (!FConn) return {};
        // Asked each time: the root grows and shrinks with RandR changes.
        TXErrorTrap trap(FConn.Dpy());
        Window root = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        // A failed call or an error caught by the trap gives an empty rectangle.
        if (!XGetGeometry(FConn.Dpy(), FConn.Root(), &root, &x, &y, &w, &h, &border, &depth) ||
            trap.ErrorCode())
            return {};
        // Only the root's size is used; the rectangle always starts at 0,0.
        return {0, 0, int(w), int(h)};
    }

    std::vector<TMonitor> Monitors() override {
        if (!FConn) return {};
        return FWindows.Monitors(VirtualScreen());
    }

    bool GrabDesktop(Bitmap32& target) override {
        if (!FConn) {
            target.SetSize(0, 0);
            return false;
        }
        const TRect r = VirtualScreen();
        // The grabber receives the current root size, so a RandR change resizes the next grab.
        return FGrabber.Grab(FConn, r.Width(), r.Height(), target);
    }

    void PrepareGrab() override {
        if (!FConn) return;
        const TRect r = VirtualScreen();
        FGrabber.Prepare(FConn, r.Width(), r.Height());
    }

    TPoint PointerPos() override { return FConn ? FCursors.PointerPos() : TPoint{}; }

    bool CurrentCursor(Bitmap32& picture, int& hotX, int& hotY) override {
        return FConn && FCursors.Current(picture, hotX, hotY);
    }

    bool ThemeCursor(const char* name, Bitmap32& picture, int& hotX, int& hotY) override {
        return FConn && FCursors.Theme(name, picture, hotX, hotY);
    }

    TWindowId ForegroundWindow() override { return FConn ? FWindows.ActiveWindow() : 0; }

    std::vector<TWindowId> ChildWindows(TWindowId parent) override {
        return FConn ? FWindows.Children(parent) : std::vector<TWindowId>{};
    }

    bool WindowFlags(TWindowId window, TWindowFlags& flags) override {
        // Cleared before the checks, so a failure never leaves earlier values behind.
        flags = {};
        // Window 0 is rejected without asking the server.
        return FConn && window && FWindows.Flags(window, flags);
    }

    bool GetWindowBounds(TWindowId window, TRect& bounds) override {
        return FConn && window && FWindows.Bounds(window, bounds);
    }

    bool IsCompositionEnabled() override { return FConn && FWindows.CompositionEnabled(); }

private:
    TXConnection FConn;
    TXDesktopGrabber FGrabber;
    TXWindowQuery FWindows;
    TXCursorSource FCursors;
};
} // namespace

std::unique_ptr<TCapturePlatform> CreateX11Platform(const char* displayName, bool useShm) {
    return std::make_unique<TX11Platform>(displayName, useShm);
}
