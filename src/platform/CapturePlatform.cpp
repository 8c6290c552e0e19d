#include "platform/CapturePlatform.h"

#include "platform/x11/X11Platform.h"

#include <memory>

namespace {
TCapturePlatform* GOverride = nullptr;
} // namespace

TCapturePlatform& CapturePlatform() {
    if (GOverride) return *GOverride;
    // Opened on first use, after the QApplication exists, and kept for the process.
    static std::unique_ptr<TCapturePlatform> x11 = CreateX11Platform();
    return *x11;
}

TCapturePlatform* SetCapturePlatform(TCapturePlatform* p) {
    TCapturePlatform* old = GOverride;
    GOverride = p;
    return old;
}
