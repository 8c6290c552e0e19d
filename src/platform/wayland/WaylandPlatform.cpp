#include "platform/wayland/WaylandPlatform.h"

#include "platform/wayland/PortalScreenshot.h"
#include "platform/wayland/WlScreencopy.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {
class TWaylandPlatform final : public TCapturePlatform {
public:
    TWaylandPlatform(const char* displayName, TWaylandCapture capture)
        : FCopy(displayName),
          FUsePortal(capture == TWaylandCapture::Portal ||
                     (capture == TWaylandCapture::Automatic && !FCopy.Available())) {}

    TRect VirtualScreen() override {
        if (!FUsePortal) {
            const TWlPictureLayout layout = PictureLayout(FCopy.Outputs());
            return {0, 0, layout.Width, layout.Height};
        }
        if (FLastSize.Right > 0) return FLastSize;
        // Before the first picture: Qt's screens at the largest scale.
        QRect all;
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
                if (o.Logical.IsEmpty()) continue;
                const TRect b = layout.ToPicture(o.Logical);
                r.push_back({b, b});
            }
        }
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
        const double sx = double(picture.Width()) / all.width();
        const double sy = double(picture.Height()) / all.height();
        for (QScreen* s : screens) {
            const QRect g = s->geometry();
            const TRect logical{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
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
            if (!ok) target.SetSize(0, 0);
        } else {
            ok = FCopy.Grab(target, FCursorInDesktop, FError);
        }
        if (ok) FLastSize = target.BoundsRect();
        return ok;
    }

    void PrepareGrab() override {
        if (!FUsePortal) FCopy.Prepare();
    }

    QString GrabError() override { return FError; }

    TCursorSupport CursorSupport() override {
        return FUsePortal ? TCursorSupport::None : TCursorSupport::InDesktop;
    }
    void SetCursorInDesktop(bool on) override { FCursorInDesktop = on; }

    TPoint PointerPos() override { return {}; }
    bool CurrentCursor(Bitmap32&, int& hotX, int& hotY) override {
        hotX = hotY = 0;
        return false;
    }
    bool ThemeCursor(const char*, Bitmap32&, int& hotX, int& hotY) override {
        hotX = hotY = 0;
        return false;
    }

    TWindowId ForegroundWindow() override { return 0; }
    std::vector<TWindowId> ChildWindows(TWindowId) override { return {}; }
    bool WindowFlags(TWindowId, TWindowFlags& flags) override {
        flags = {};
        return false;
    }
    bool GetWindowBounds(TWindowId, TRect&) override { return false; }
    bool IsCompositionEnabled() override { return true; }

private:
    TWlScreencopy FCopy;
    TPortalScreenshot FPortal;
    bool FUsePortal;
    bool FCursorInDesktop = false;
    QString FError;
    TRect FLastSize;
};
} // namespace

std::unique_ptr<TCapturePlatform> CreateWaylandPlatform(const char* displayName,
                                                        TWaylandCapture capture) {
    return std::make_unique<TWaylandPlatform>(displayName, capture);
}
