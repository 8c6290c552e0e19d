#pragma once
// Choosing a monitor for a point or a rectangle, as the overlay's read-out and the
// maximised-window rule need it.

#include "platform/CapturePlatform.h"

#include <vector>

// The monitor that contains p, else the one closest to it; {} for an empty list.
TMonitor MonitorNearestPoint(const std::vector<TMonitor>& monitors, TPoint p);
// The monitor that shares the largest area with r, else the one closest to it.
TMonitor MonitorNearestRect(const std::vector<TMonitor>& monitors, const TRect& r);
