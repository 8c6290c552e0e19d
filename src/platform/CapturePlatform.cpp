#include "platform/CapturePlatform.h"

#include "platform/PlatformChoice.h"
#include "platform/wayland/WaylandPlatform.h"
#include "platform/x11/X11Platform.h"

#include <memory>

namespace {
TCapturePlatform* GOverride = nullptr;
} // namespace

TCapturePlatform& CapturePlatform() {
    if (GOverride) return *GOverride;
    // Opened on first use, after the QApplication exists, and kept for the process.
    // A Wayland session is captured through Wayland, never through XWayland.
    static std::unique_ptr<TCapturePlatform> platform =
        ChosenWindowingSystem() == TWindowingSystem::Wayland ? CreateWaylandPlatform()
                                                             : CreateX11Platform();
    return *platform;
}

TCapturePlatform* SetCapturePlatform(TCapturePlatform* p) {
    TCapturePlatform* old = GOverride;
    GOverride = p;
    return old;
}
