/*
 * Answers window and monitor queries from EWMH properties on the root and client windows, with
 * core X requests as a fallback. Properties are read through ReadProperty32, so missing or
 * mistyped ones arrive as empty lists and each caller chooses its default. Window lists come out
 * topmost first. Bounds grows the X geometry by the window manager's frame and, under a
 * compositor, shrinks it by a client-drawn shadow. Monitors pairs each RandR monitor with its
 * share of the current desktop's work area, and falls back to the whole root.
 */
#include "platform/x11/XWindowQuery.h"

#include "platform/x11/XDeleters.h"
#include "platform/x11/XProperty.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace {
// Frame extents are set by the window manager, but any client may set them: a side
// of the frame counts as at most this wide.
constexpr std::int64_t kMaxFrameExtent = 256;

// A rectangle computed in 64 bits, each edge kept within the range of int.
TRect RectOf(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // Sums of 32-bit values and offsets can exceed int, so edges are summed in 64 bits and clamped
    // only at the end.
    return {int(std::clamp(left, lo, hi)), int(std::clamp(top, lo, hi)),
            int(std::clamp(right, lo, hi)), int(std::clamp(bottom, lo, hi))};
}

std::int64_t FrameExtent(std::uint32_t value) {
    // For example, a frame side of 100,000 counts as 256.
    return std::min<std::int64_t>(value, kMaxFrameExtent);
}

struct TMonitorsFree {
    void operator()(XRRMonitorInfo* p) const {
        if (p) XRRFreeMonitors(p);
    }
};
} // namespace

TWindowId TXWindowQuery::ActiveWindow() {
    const auto v =
        ReadProperty32(FConn.Dpy(), FConn.Root(), FConn.AtomOf("_NET_ACTIVE_WINDOW"), XA_WINDOW);
    // Only the first item counts; a missing property gives 0.
    return v.empty() ? 0 : TWindowId(v[0]);
}

std::vector<TWindowId> TXWindowQuery::Children(TWindowId parent) {
    std::vector<TWindowId> out;
    // Parent 0 means the top-level client list; when the window manager provides none, the root's
    // tree is used instead.
    if (parent == 0) {
        const auto v = ReadProperty32(FConn.Dpy(), FConn.Root(),
                                      FConn.AtomOf("_NET_CLIENT_LIST_STACKING"), XA_WINDOW);
        if (!v.empty()) {
            out.assign(v.rbegin(), v.rend()); // the property lists bottom to top
            return out;
        }
    }
    TXErrorTrap trap(FConn.Dpy());
    Window rootRet = 0, parentRet = 0, *kids = nullptr;
    unsigned count = 0;
    const Window w = parent ? Window(parent) : FConn.Root();
    const Status ok = XQueryTree(FConn.Dpy(), w, &rootRet, &parentRet, &kids, &count);
    std::unique_ptr<Window, TXFree<Window>> hold(kids);
    // On error the list is empty; hold frees kids on every path.
    if (!ok || trap.ErrorCode()) return out;
    out.reserve(count);
    // Reversed so that the topmost window comes first, as with the client list.
    for (unsigned i = count; i-- > 0;)
        out.push_back(kids[i]); // the tree lists bottom to top
    return out;
}

bool TXWindowQuery::Flags(TWindowId window, TWindowFlags& flags) {
    flags = {};
    Display* d = FConn.Dpy();
    TXErrorTrap trap(d);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, Window(window), &a) || trap.ErrorCode()) return false;
    // IsViewable requires the window and all its ancestors to be mapped; InputOnly windows draw
    // nothing and never count as visible.
    flags.Visible = a.map_state == IsViewable && a.c_class == InputOutput;
    const auto state = ReadProperty32(d, Window(window), FConn.AtomOf("_NET_WM_STATE"), XA_ATOM);
    auto has = [&](const char* name) {
        // Each lookup interns its name, which costs a round trip only the first time thanks to the
        // atom cache.
        return std::find(state.begin(), state.end(), FConn.AtomOf(name)) != state.end();
    };
    flags.Minimised = has("_NET_WM_STATE_HIDDEN");
    // Both directions are required; a window maximised in one direction only does not count as
    // maximised.
    flags.Maximised = has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
    return true;
}

bool TXWindowQuery::Bounds(TWindowId window, TRect& bounds) {
    Display* d = FConn.Dpy();
    const Window w = Window(window);
    TXErrorTrap trap(d);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, w, &a) || trap.ErrorCode()) return false;
    int rx = 0, ry = 0;
    Window child = 0;
    // The window's origin in root coordinates, with errors trapped like the attribute call.
    if (!XTranslateCoordinates(d, w, FConn.Root(), 0, 0, &rx, &ry, &child) || trap.ErrorCode())
        return false;
    // The outside of the X border, like a window rectangle that includes its edges.
    const std::int64_t bw = a.border_width;
    std::int64_t left = rx - bw, top = ry - bw;
    // For example, a window at 100,50 of size 800x600 with a 1-pixel border gives 99,49 to
    // 901,651.
    std::int64_t right = std::int64_t(rx) + a.width + bw, bottom = std::int64_t(ry) + a.height + bw;
    // The window manager's frame: left, right, top, bottom.
    const auto frame = ReadProperty32(d, w, FConn.AtomOf("_NET_FRAME_EXTENTS"), XA_CARDINAL);
    if (frame.size() == 4) {
        left -= FrameExtent(frame[0]);
        right += FrameExtent(frame[1]);
        top -= FrameExtent(frame[2]);
        bottom += FrameExtent(frame[3]);
    }
    // A client-side shadow that only a compositor draws is not part of what the user
    // sees. It lies inside the window: one that would leave nothing of it is ignored.
    if (CompositionEnabled()) {
        const auto gtk = ReadProperty32(d, w, FConn.AtomOf("_GTK_FRAME_EXTENTS"), XA_CARDINAL);
        // For example, a 1000-wide window with shadows of 30 and 30 becomes 940 wide, while
        // shadows of 500 and 500 would leave nothing and are ignored.
        if (gtk.size() == 4 && std::int64_t(gtk[0]) + gtk[1] < right - left &&
            std::int64_t(gtk[2]) + gtk[3] < bottom - top) {
            left += gtk[0];
            right -= gtk[1];
            top += gtk[2];
            bottom -= gtk[3];
        }
    }
    bounds = RectOf(left, top, right, bottom);
    return true;
}

bool TXWindowQuery::CompositionEnabled() {
    const std::string name = "_NET_WM_CM_S" + std::to_string(FConn.Screen());
    // A running compositor owns the selection named _NET_WM_CM_S followed by the screen number.
    return XGetSelectionOwner(FConn.Dpy(), FConn.AtomOf(name)) != 0;
}

std::vector<TRect> TXWindowQuery::RandrMonitors(const TRect& root) {
    std::vector<TRect> out;
    Display* d = FConn.Dpy();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(d, &eventBase, &errorBase) || !XRRQueryVersion(d, &major, &minor) ||
        major * 100 + minor < 105)
        return out;
    TXErrorTrap trap(d);
    int count = 0;
    std::unique_ptr<XRRMonitorInfo, TMonitorsFree> list(
        XRRGetMonitors(d, FConn.Root(), True, &count));
    if (!list || trap.ErrorCode()) return out;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& m = list.get()[i];
        // Each monitor is cut to the root rectangle, and one lying wholly outside it is dropped.
        const TRect r = TRect{m.x, m.y, m.x + m.width, m.y + m.height}.Intersected(root);
        if (!r.IsEmpty()) out.push_back(r);
    }
    return out;
}

TRect TXWindowQuery::WorkArea(const TRect& root) {
    Display* d = FConn.Dpy();
    const auto area = ReadProperty32(d, FConn.Root(), FConn.AtomOf("_NET_WORKAREA"), XA_CARDINAL);
    const auto desk =
        ReadProperty32(d, FConn.Root(), FConn.AtomOf("_NET_CURRENT_DESKTOP"), XA_CARDINAL);
    // Four items per desktop. If the current desktop's entry lies past the end of the list, the
    // first desktop's area is used.
    std::size_t i = desk.empty() ? 0 : std::size_t(desk[0]) * 4;
    if (i + 4 > area.size()) i = 0;
    // With fewer than four items there is no work area, and the whole root is returned.
    if (area.size() < 4) return root;
    const std::int64_t x = area[i], y = area[i + 1];
    return RectOf(x, y, x + area[i + 2], y + area[i + 3]);
}

std::vector<TMonitor> TXWindowQuery::Monitors(const TRect& root) {
    std::vector<TRect> bounds = RandrMonitors(root);
    // Without RandR monitors the root counts as one monitor; an empty root leaves the list empty.
    if (bounds.empty() && !root.IsEmpty()) bounds.push_back(root);
    const TRect work = WorkArea(root);
    std::vector<TMonitor> out;
    out.reserve(bounds.size());
    for (const TRect& b : bounds) {
        TRect w = b.Intersected(work);
        // A work area that misses the monitor entirely leaves the monitor's full bounds as its
        // work area.
        out.push_back({b, w.IsEmpty() ? b : w});
    }
    return out;
}
