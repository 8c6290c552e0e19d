/*
 * Reads the environment to choose the windowing system and the Wayland capture method, and sets
 * QT_QPA_PLATFORM to match.
 */
#include "platform/PlatformChoice.h"

#include <QByteArray>
#include <QtGlobal>

TWindowingSystem ChosenWindowingSystem() {
    // Compared in lower case, so "Wayland" also counts. Any other value falls back to
    // WAYLAND_DISPLAY.
    const QByteArray forced = qgetenv("KAPTO_PLATFORM").toLower();
    if (forced == "wayland") return TWindowingSystem::Wayland;
    if (forced == "x11") return TWindowingSystem::X11;
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? TWindowingSystem::X11
                                                          : TWindowingSystem::Wayland;
}

TWaylandCapture ChosenWaylandCapture() {
    const QByteArray forced = qgetenv("KAPTO_WAYLAND_CAPTURE").toLower();
    if (forced == "screencopy") return TWaylandCapture::Screencopy;
    if (forced == "portal") return TWaylandCapture::Portal;
    return TWaylandCapture::Automatic;
}

void PrepareQtPlatform() {
    const bool forced = !qEnvironmentVariableIsEmpty("KAPTO_PLATFORM");
    // A non-empty KAPTO_PLATFORM, even one with an unknown value, overrides QT_QPA_PLATFORM.
    if (!forced && !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return;
    qputenv("QT_QPA_PLATFORM",
            ChosenWindowingSystem() == TWindowingSystem::Wayland ? "wayland" : "xcb");
}
