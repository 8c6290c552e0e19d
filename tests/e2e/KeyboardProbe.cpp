/*
 * A trial grab on the root window returns AlreadyGrabbed when another client holds the keyboard; a
 * successful trial grab is released at once.
 */
#include "e2e/KeyboardProbe.h"

#include "platform/x11/XConnection.h"

bool KeyboardGrabbed() {
    TXConnection conn;
    if (!conn) return false;
    const int result = XGrabKeyboard(conn.Dpy(), conn.Root(), False, GrabModeAsync, GrabModeAsync,
                                     CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(conn.Dpy(), CurrentTime);
    XSync(conn.Dpy(), False);
    return result == AlreadyGrabbed;
}
