/*
 * Collects window bounds by walking the platform's window tree; each child's descendants are added
 * before the child itself, so RectAt's front-to-back scan returns the innermost window under a
 * point.
 */
#include "capture/WindowList.h"

#include "platform/Monitors.h"

void TWindowList::Build(TCapturePlatform& platform, TWindowId parent) {
    Add(platform, parent, platform.Monitors());
}

void TWindowList::Add(TCapturePlatform& platform, TWindowId parent,
                      const std::vector<TMonitor>& monitors) {
    for (TWindowId w : platform.ChildWindows(parent)) {
        TWindowFlags flags;
        // Skipping a window here also skips its whole subtree, because the recursion only runs
        // after this check.
        if (!platform.WindowFlags(w, flags) || flags.Minimised || !flags.Visible) continue;
        Add(platform, w, monitors);
        TRect r;
        if (!platform.GetWindowBounds(w, r)) continue; // gone meanwhile
        // A maximised window's frame may stick out beyond its monitor's work area.
        if (flags.Maximised) r = r.Intersected(MonitorNearestRect(monitors, r).WorkArea);
        FRects.push_back(r);
    }
}

TRect TWindowList::RectAt(int x, int y) const {
    // Linear scan in list order, so the first hit wins.
    for (const TRect& r : FRects)
        if (r.Contains(x, y)) return r;
    return {};
}
