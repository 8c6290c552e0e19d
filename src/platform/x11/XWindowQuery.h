#pragma once
// Window-manager facts about windows through EWMH properties and the window tree.

#include "gfx/TRect.h"
#include "platform/CapturePlatform.h"
#include "platform/x11/XConnection.h"

#include <vector>

class TXWindowQuery {
public:
    explicit TXWindowQuery(TXConnection& connection) : FConn(connection) {}

    TWindowId ActiveWindow();
    // Parent 0: the managed windows, topmost first (_NET_CLIENT_LIST_STACKING read
    // from the top; the root's children when no window manager lists them).
    // Otherwise the window's children from the window tree, topmost first.
    std::vector<TWindowId> Children(TWindowId parent);
    bool Flags(TWindowId window, TWindowFlags& flags);
    bool Bounds(TWindowId window, TRect& bounds);
    bool CompositionEnabled();
    std::vector<TMonitor> Monitors(const TRect& root);

private:
    std::vector<TRect> RandrMonitors(const TRect& root);
    TRect WorkArea(const TRect& root);

    TXConnection& FConn;
};
