/*
 * Picks the monitor that shares the largest area with a rectangle, falling back to the smallest
 * squared gap when none overlaps. A point is treated as a 1 x 1 rectangle.
 */
#include "platform/Monitors.h"

#include <cstdint>
#include <limits>

namespace {
// Gap between two intervals [a1, a2) and [b1, b2); 0 when they overlap.
std::int64_t Gap(int a1, int a2, int b1, int b2) {
    // The +1 counts the pixels to step across: touching intervals [0, 10) and [10, 20) give 1, so
    // only an overlap gives 0.
    if (a2 <= b1) return std::int64_t(b1) - a2 + 1;
    if (b2 <= a1) return std::int64_t(a1) - b2 + 1;
    return 0;
}

std::int64_t DistanceSq(const TRect& a, const TRect& b) {
    const std::int64_t dx = Gap(a.Left, a.Right, b.Left, b.Right);
    const std::int64_t dy = Gap(a.Top, a.Bottom, b.Top, b.Bottom);
    return dx * dx + dy * dy;
}

std::int64_t OverlapArea(const TRect& a, const TRect& b) {
    const TRect i = a.Intersected(b);
    return std::int64_t(i.Width()) * i.Height();
}
} // namespace

TMonitor MonitorNearestPoint(const std::vector<TMonitor>& monitors, TPoint p) {
    return MonitorNearestRect(monitors, TRect{p.X, p.Y, p.X + 1, p.Y + 1});
}

TMonitor MonitorNearestRect(const std::vector<TMonitor>& monitors, const TRect& r) {
    const TMonitor* best = nullptr;
    std::int64_t bestArea = 0;
    for (const TMonitor& m : monitors) {
        const std::int64_t a = OverlapArea(m.Bounds, r);
        // The strict comparison keeps the first of equal candidates, and a zero overlap never
        // counts.
        if (a > bestArea) {
            bestArea = a;
            best = &m;
        }
    }
    if (best) return *best;
    std::int64_t bestDist = std::numeric_limits<std::int64_t>::max();
    for (const TMonitor& m : monitors) {
        const std::int64_t d = DistanceSq(m.Bounds, r);
        if (d < bestDist) {
            bestDist = d;
            best = &m;
        }
    }
    // Only an empty list reaches TMonitor{}.
    return best ? *best : TMonitor{};
}
