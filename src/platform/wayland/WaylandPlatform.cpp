/*
 * Implements the capture platform for Wayland on top of a screen-copy client and a portal
 * screenshot, choosing between them once, at construction. With screen copy, the picture size and
 * monitor rectangles come from the copied outputs' layout. With the portal, they come from the
 * last grabbed picture, or from Qt's screens before any grab. Windows are fetched afresh from the
 * compositor's IPC tree on each foreground or child-window query. They are converted from layout
 * units to picture pixels using the same outputs the picture is made from, then kept in FWindows
 * so that flag and bounds lookups can reuse them.
 */
#include "platform/wayland/WaylandPlatform.h"

#include "platform/wayland/PortalScreenshot.h"
#include "platform/wayland/SwayIpc.h"
#include "platform/wayland/WlScreencopy.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
class TWaylandPlatform final : public TCapturePlatform {
public:
    // With Automatic, the portal is used only when screen copy reports itself unavailable.
    // FUsePortal reads FCopy, which works because FCopy is declared, and so constructed, before
    // FUsePortal.
    TWaylandPlatform(const char* displayName, TWaylandCapture capture)
        : FCopy(displayName),
          FUsePortal(capture == TWaylandCapture::Portal ||
                     (capture == TWaylandCapture::Automatic && !FCopy.Available())) {}

    TRect VirtualScreen() override {
        if (!FUsePortal) {
            const TWlPictureLayout layout = PictureLayout(FCopy.Outputs());
            return {0, 0, layout.Width, layout.Height};
        }
        // Each successful grab stores its picture rectangle in FLastSize, so with the portal the
        // real picture size wins once a grab has happened; a Right above zero marks that it has
        // been set.
        if (FLastSize.Right > 0) return FLastSize;
        // Before the first picture: Qt's screens at the largest scale.
        QRect all;
        // Scale starts at 1, so a screen with a ratio below 1 never shrinks the estimate. Example:
        // two 1920x1080 screens side by side, one at ratio 2, give a union of 3840x1080 and a
        // result of 7680x2160.
        qreal scale = 1;
        for (QScreen* s : QGuiApplication::screens()) {
            all = all.united(s->geometry());
            scale = std::max(scale, s->devicePixelRatio());
        }
        return {0, 0, int(all.width() * scale), int(all.height() * scale)};
    }

    std::vector<TMonitor> Monitors() override {
        std::vector<TMonitor> r;
        if (!FUsePortal) {
            const std::vector<TWlOutputInfo> outputs = FCopy.Outputs();
            const TWlPictureLayout layout = PictureLayout(outputs);
            for (const TWlOutputInfo& o : outputs) {
                // An output with an empty logical rectangle has no place in the layout, so it gets
                // no monitor.
                if (o.Logical.IsEmpty()) continue;
                const TRect b = layout.ToPicture(o.Logical);
                r.push_back({b, b});
            }
        }
        // With the portal, or when no output had a place, the whole picture serves as the single
        // monitor.
        if (r.empty()) {
            const TRect all = VirtualScreen();
            r.push_back({all, all});
        }
        return r;
    }

    std::vector<TOutputArea> OverlayOutputs() override {
        std::vector<TOutputArea> r;
        // Qt's screens carry the layout rectangles; the picture holds them at one scale.
        const QList<QScreen*> screens = QGuiApplication::screens();
        QRect all;
        for (QScreen* s : screens) all = all.united(s->geometry());
        const TRect picture = VirtualScreen();
        if (all.isEmpty() || picture.IsEmpty()) return r;
        // These are picture pixels per layout unit on each axis. Example: screens spanning
        // 3840x1080 and a 7680x2160 picture give sx = sy = 2, so a screen at x 1920, 1920 wide,
        // covers picture x 3840 to 7680.
        const double sx = double(picture.Width()) / all.width();
        const double sy = double(picture.Height()) / all.height();
        for (QScreen* s : screens) {
            const QRect g = s->geometry();
            const TRect logical{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
            // The rectangle is rounded outwards so that fractional scales leave no gap between
            // screens, then clipped to the picture.
            const TRect part{int(std::floor((g.left() - all.left()) * sx)),
                             int(std::floor((g.top() - all.top()) * sy)),
                             int(std::ceil((g.left() + g.width() - all.left()) * sx)),
                             int(std::ceil((g.top() + g.height() - all.top()) * sy))};
            r.push_back({logical, part.Intersected(picture)});
        }
        return r;
    }

    bool GrabDesktop(Bitmap32& target) override {
        FError.clear();
        bool ok = false;
        if (FUsePortal) {
            ok = FPortal.Grab(target, FError);
            // A failed portal grab empties the target, so callers never see a picture of the wrong
            // size.
            if (!ok) target.SetSize(0, 0);
        } else {
            ok = FCopy.Grab(target, FCursorInDesktop, FError);
        }
        // Only a successful grab updates FLastSize, so VirtualScreen keeps the last good size
        // after a failure.
        if (ok) FLastSize = target.BoundsRect();
        return ok;
    }

    void PrepareGrab() override {
        if (!FUsePortal) FCopy.Prepare();
    }

    QString GrabError() override { return FError; }

    TCursorSupport CursorSupport() override {
        // Only the screen-copy path can draw the cursor into the picture.
        return FUsePortal ? TCursorSupport::None : TCursorSupport::InDesktop;
    }
    void SetCursorInDesktop(bool on) override { FCursorInDesktop = on; }

    TPoint PointerPos() override { return {}; }
    bool CurrentCursor(Bitmap32&, int& hotX, int& hotY) override {
        // The hot spot is zeroed so callers never read unset values, even though no cursor is
        // returned.
        hotX = hotY = 0;
        return false;
    }
    bool ThemeCursor(const char*, Bitmap32&, int& hotX, int& hotY) override {
        hotX = hotY = 0;
        return false;
    }

    TWindowId ForegroundWindow() override {
        // Every call asks the compositor again, so focus changes are seen at once, at the cost of
        // one IPC round trip.
        RefreshWindows();
        for (const TIpcWindow& w : FWindows)
            if (w.Focused) return w.Id;
        return 0;
    }
    std::vector<TWindowId> ChildWindows(TWindowId parent) override {
        std::vector<TWindowId> r;
        // The tree is flattened to top-level windows, so only the root (0) has children and any
        // real window id yields an empty list.
        if (parent != 0) return r; // top-level windows only
        RefreshWindows();
        for (const TIpcWindow& w : FWindows)
            r.push_back(w.Id);
        return r;
    }
    bool WindowFlags(TWindowId window, TWindowFlags& flags) override {
        flags = {};
        // Find refreshes the list once when the id is missing, so a window opened since the last
        // query still counts as visible.
        flags.Visible = Find(window) != nullptr; // only visible ones are listed
        return flags.Visible;
    }
    bool GetWindowBounds(TWindowId window, TRect& bounds) override {
        const TIpcWindow* w = Find(window);
        if (!w) return false;
        bounds = w->Rect;
        return true;
    }
    bool IsCompositionEnabled() override { return true; }
    QString WindowsUnavailableText() override {
        // An empty text means windows can be listed. Only the socket variable's presence is
        // checked here, not whether the compositor answers.
        if (!qEnvironmentVariableIsEmpty("SWAYSOCK")) return {};
        return QStringLiteral("This desktop does not tell Kapto about its windows: "
                              "drag a rectangle instead.");
    }

private:
    // The outputs the desktop picture is made of.
    std::vector<TWlOutputInfo> PictureOutputs() {
        // With the portal, outputs are rebuilt from Qt's screens. Device sizes come from the
        // already-placed geometry times the ratio, so transform 0 stops TransformedSize from
        // swapping them again.
        if (!FUsePortal) return FCopy.Outputs();
        std::vector<TWlOutputInfo> r;
        for (QScreen* s : QGuiApplication::screens()) {
            const QRect g = s->geometry();
            r.push_back({{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()},
                         int(g.width() * s->devicePixelRatio()),
                         int(g.height() * s->devicePixelRatio()),
                         0});
        }
        // A single screen becomes its device rectangle at (0, 0), which LayoutToPicture detects
        // and treats as pixel for pixel.
        KeepLoneOutputNative(r);
        return r;
    }

    // The compositor's windows now, in picture pixels; none where it cannot be asked.
    void RefreshWindows() {
        // The list is cleared first, so a missing socket, a failed request or an unparsable reply
        // all leave no windows.
        FWindows.clear();
        const QByteArray socket = qgetenv("SWAYSOCK");
        QByteArray reply;
        QString error;
        TIpcTree tree;
        if (socket.isEmpty() || !SwayRequest(socket, kSwayGetTree, {}, reply, error) ||
            !ParseSwayTree(reply, tree))
            return;
        // The same output set the picture was built from is used, so window rectangles land where
        // the picture shows those windows.
        const std::vector<TWlOutputInfo> outputs = PictureOutputs();
        for (TIpcWindow w : tree.Windows) {
            w.Rect = LayoutToPicture(w.Rect, outputs, tree.Outputs);
            // ToPicture clips to the picture, so windows wholly off the picture come out empty and
            // are dropped.
            if (!w.Rect.IsEmpty()) FWindows.push_back(w);
        }
    }

    // A window of the last list, asking again when it is not there.
    const TIpcWindow* Find(TWindowId window) {
        // There is at most one refresh per lookup: a window opened since the last list is found on
        // the second pass, while an unknown id costs one IPC round trip each time.
        for (int pass = 0; pass < 2; ++pass) {
            for (const TIpcWindow& w : FWindows)
                if (w.Id == window) return &w;
            if (pass == 0) RefreshWindows();
        }
        return nullptr;
    }

    // These are window rectangles already in picture pixels, replaced wholesale by each refresh.
    std::vector<TIpcWindow> FWindows;
    TWlScreencopy FCopy;
    TPortalScreenshot FPortal;
    bool FUsePortal;
    bool FCursorInDesktop = false;
    QString FError;
    // This is the size of the last successful grab; it stays default until one succeeds.
    TRect FLastSize;
};
} // namespace

std::unique_ptr<TCapturePlatform> CreateWaylandPlatform(const char* displayName,
                                                        TWaylandCapture capture) {
    // The capture mode is applied only here; the platform cannot switch between screen copy and
    // the portal afterwards.
    return std::make_unique<TWaylandPlatform>(displayName, capture);
}
