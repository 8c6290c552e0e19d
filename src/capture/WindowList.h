#pragma once
// The overlay's hit-test list: the bounds of every visible window, top-level window
// by top-level window in stacking order (topmost first), each window's descendants
// before the window itself, so the innermost element under a point comes first.

#include "gfx/TRect.h"
#include "platform/CapturePlatform.h"

#include <vector>

class TWindowList {
public:
    // Lists the children of parent (0: the top-level windows) and their descendants.
    void Build(TCapturePlatform& platform, TWindowId parent = 0);
    void Clear() { FRects.clear(); }
    // The first rectangle that contains (x, y); (0, 0, 0, 0) when none does.
    TRect RectAt(int x, int y) const;
    const std::vector<TRect>& Rects() const { return FRects; }

private:
    void Add(TCapturePlatform& platform, TWindowId parent, const std::vector<TMonitor>& monitors);

    std::vector<TRect> FRects;
};
