#pragma once
// Helpers for the tests that run inside scripts/with-wayland-stack.sh: sway's
// outputs changed through swaymsg, grim's picture of the desktop, and a pixel
// comparison that reads grim's uncovered (transparent) pixels as opaque black.

#include "gfx/Bitmap32.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs swaymsg with args; true on success.
bool SwayMsg(const QStringList& args);
// Turns the stack's outputs back to normal (a test before may have turned one) and
// waits until the compositor reports them so; false when it does not in time.
bool UnturnOutputs();
// grim sizes its picture from layout units, which at a fractional scale lose a
// row: false for a stack of one such output, whose picture is its own pixels.
bool GrimIsTheReference();
// grim's picture of the whole desktop; empty when grim fails.
Bitmap32 GrimPicture();
// Starts a terminal (foot) with the given app id in the window that has the focus.
// It runs a command of its own that lasts rather than the login shell, which for a
// system user is nologin: that one ends at once and takes the window with it. Its
// output is kept in the process, for a failure's message (TerminalLog).
bool StartTerminal(QProcess& terminal, const QString& appId);
// What the terminal printed and how it ended, for a failure's message.
std::string TerminalLog(QProcess& terminal);
// "" when equal (every channel within tolerance), else a description of the first
// difference.
std::string Difference(const Bitmap32& expected, const Bitmap32& actual, int tolerance = 0);
