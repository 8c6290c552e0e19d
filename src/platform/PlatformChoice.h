#pragma once
// Which windowing system Kapto serves: Wayland in a Wayland session (WAYLAND_DISPLAY
// set), X11 elsewhere. KAPTO_PLATFORM=x11 or wayland forces one. On Wayland,
// KAPTO_WAYLAND_CAPTURE=screencopy or portal forces the way the desktop picture is
// taken; without it the compositor's screen copy is used where offered, else the
// desktop portal.

enum class TWindowingSystem { X11, Wayland };
enum class TWaylandCapture { Automatic, Screencopy, Portal };

TWindowingSystem ChosenWindowingSystem();
TWaylandCapture ChosenWaylandCapture();

// Before the QApplication exists: has Qt run on the matching platform plugin (its
// Wayland plugin on Wayland, so that nothing goes through XWayland), unless
// QT_QPA_PLATFORM names one already and nothing was forced.
void PrepareQtPlatform();
