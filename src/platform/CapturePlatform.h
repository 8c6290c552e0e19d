#pragma once
// What the capture code asks of the windowing system, behind one interface: the
// root window and its monitors, the desktop picture, the pointer and its cursor
// picture, and the windows in stacking order. The program uses the X11 or the
// Wayland implementation (PlatformChoice); tests may install a fake for
// deterministic logic checks.
//
// Coordinates are root-window pixels. The root window's origin is (0, 0), so window
// rectangles, pointer positions and desktop-picture pixels share one space.

#include "gfx/Bitmap32.h"
#include "gfx/TRect.h"

#include <QString>

#include <cstdint>
#include <vector>

// An X window id; 0 stands for "none" (and, as a parent, for the root window).
using TWindowId = std::uint64_t;

struct TMonitor {
    TRect Bounds;
    TRect WorkArea; // Bounds less panels and docks
    friend bool operator==(const TMonitor&, const TMonitor&) = default;
};

// How a shot can show the mouse cursor.
enum class TCursorSupport {
    Picture,   // CurrentCursor gives the cursor picture and its place
    InDesktop, // only drawn into the desktop picture, on request (SetCursorInDesktop)
    None,      // not at all
};

// One output's share of the desktop picture, for an overlay made of one full-screen
// window per output.
struct TOutputArea {
    TRect Logical; // the output in the desktop's layout units, as Qt's screens report it
    TRect Picture; // the same area in desktop-picture pixels
    friend bool operator==(const TOutputArea&, const TOutputArea&) = default;
};

struct TWindowFlags {
    bool Visible = false;   // mapped and drawable
    bool Minimised = false; // iconified by the window manager
    bool Maximised = false; // maximised in both directions
};

class TCapturePlatform {
public:
    virtual ~TCapturePlatform() = default;

    // The root window's rectangle; (0, 0, 0, 0) when the display is unreachable.
    virtual TRect VirtualScreen() = 0;
    // Every monitor; the whole root as one monitor when none is reported.
    virtual std::vector<TMonitor> Monitors() = 0;
    // target becomes a copy of the root window with alpha 255; false (target
    // emptied) when nothing could be read.
    virtual bool GrabDesktop(Bitmap32& target) = 0;
    // Readies what a grab needs beyond the picture's own memory, so that the first
    // grab is as quick as the next ones.
    virtual void PrepareGrab() {}
    // Why the last GrabDesktop failed, in words for the user; empty when it worked
    // or when there is nothing to tell.
    virtual QString GrabError() { return {}; }

    virtual TCursorSupport CursorSupport() { return TCursorSupport::Picture; }
    // With InDesktop support: whether the following grabs draw the cursor in.
    virtual void SetCursorInDesktop(bool) {}

    // Where windows cannot be placed at absolute coordinates, the outputs an overlay
    // covers with one full-screen window each; empty when one window over the whole
    // root serves.
    virtual std::vector<TOutputArea> OverlayOutputs() { return {}; }

    virtual TPoint PointerPos() = 0;
    // The current cursor picture, straight (not premultiplied) ARGB, with its hot
    // spot; false when the system offers none.
    virtual bool CurrentCursor(Bitmap32& picture, int& hotX, int& hotY) = 0;
    // A cursor of the user's cursor theme by name ("left_ptr", "hand2").
    virtual bool ThemeCursor(const char* name, Bitmap32& picture, int& hotX, int& hotY) = 0;

    // The active window, or 0.
    virtual TWindowId ForegroundWindow() = 0;
    // The children of parent, topmost first; parent 0 gives the top-level windows.
    virtual std::vector<TWindowId> ChildWindows(TWindowId parent) = 0;
    virtual bool WindowFlags(TWindowId window, TWindowFlags& flags) = 0;
    // The window as the user sees it, frame included, in root coordinates, not
    // clipped to the screen. False when the window does not exist.
    virtual bool GetWindowBounds(TWindowId window, TRect& bounds) = 0;
    // A compositing manager runs.
    virtual bool IsCompositionEnabled() = 0;
    // Why no window can be picked or found active, in words for the user; empty
    // where the windowing system lists its windows.
    virtual QString WindowsUnavailableText() { return {}; }
};

// The platform in use: the one for the session's windowing system unless a test
// installed another.
TCapturePlatform& CapturePlatform();
// Installs p (nullptr restores the session's platform) and returns the previous
// override.
TCapturePlatform* SetCapturePlatform(TCapturePlatform* p);
