#pragma once
// Kapto's own Xlib connection for grabs and window queries, and the error trap.
//
// Qt's xcb connection is left alone: a connection of our own keeps MIT-SHM
// segments, XFixes and RandR replies and, above all, X errors of our requests out of
// Qt's event stream, and lets the synchronous Xlib calls of a grab run without
// waiting on Qt's event loop.

#include <X11/Xlib.h>

#include <map>
#include <string>

class TXConnection {
public:
    explicit TXConnection(const char* displayName = nullptr);
    ~TXConnection();
    TXConnection(const TXConnection&) = delete;
    TXConnection& operator=(const TXConnection&) = delete;

    explicit operator bool() const { return FDisplay != nullptr; }
    Display* Dpy() const { return FDisplay; }
    Window Root() const { return FRoot; }
    int Screen() const { return FScreen; }
    // Interned atom, cached per name.
    Atom AtomOf(const std::string& name);

private:
    Display* FDisplay = nullptr;
    Window FRoot = 0;
    int FScreen = 0;
    std::map<std::string, Atom> FAtoms;
};

// Collects the X errors of one display while it lives (errors of requests sent
// before it may land in it too: traps are placed around small request groups). Errors of a display
// with no trap are dropped instead of ending the process (Xlib's default handler exits); errors of
// other Xlib displays go to the handler that was installed before.
class TXErrorTrap {
public:
    explicit TXErrorTrap(Display* display);
    ~TXErrorTrap();
    TXErrorTrap(const TXErrorTrap&) = delete;
    TXErrorTrap& operator=(const TXErrorTrap&) = delete;

    // Waits for the server to answer every request so far; true if any failed.
    bool Failed();
    // The first error seen so far without waiting: enough after a request with a
    // reply, whose errors Xlib handles before it returns.
    int ErrorCode() const { return FErrorCode; }

    // Puts the trap's handler in place; runs once per process.
    static void InstallHandler();
    static void ForgetDisplay(Display* display);
    static void AddDisplay(Display* display);

private:
    static int Handler(Display* display, XErrorEvent* event);

    Display* FDisplay;
    TXErrorTrap* FOuter;
    int FErrorCode = 0;
};
