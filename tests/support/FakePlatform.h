#pragma once
// A scripted capture platform for deterministic logic tests: a window tree with
// bounds and states, monitors, a desktop picture (or a grab that fails), the active
// window and a pointer without a cursor.

#include "platform/CapturePlatform.h"

#include <map>

class TFakePlatform : public TCapturePlatform {
public:
    struct TWindow {
        TRect Bounds;
        TWindowFlags Flags{true, false, false};
        std::vector<TWindowId> Children; // topmost first
    };

    std::map<TWindowId, TWindow> Windows; // id 0: the root's children
    std::vector<TMonitor> Screens;
    Bitmap32 Desktop;
    bool GrabFails = false; // the screen cannot be read
    TPoint Pointer;
    TWindowId Foreground = 0;
    QString NoWindows; // why no window can be listed ("" where they can)

    TRect VirtualScreen() override { return Desktop.BoundsRect(); }
    std::vector<TMonitor> Monitors() override { return Screens; }
    bool GrabDesktop(Bitmap32& target) override {
        target = GrabFails ? Bitmap32() : Desktop;
        return !target.Empty();
    }
    TPoint PointerPos() override { return Pointer; }
    bool CurrentCursor(Bitmap32&, int&, int&) override { return false; }
    bool ThemeCursor(const char*, Bitmap32&, int&, int&) override { return false; }
    TWindowId ForegroundWindow() override { return Foreground; }
    std::vector<TWindowId> ChildWindows(TWindowId parent) override {
        auto it = Windows.find(parent);
        return it == Windows.end() ? std::vector<TWindowId>{} : it->second.Children;
    }
    bool WindowFlags(TWindowId w, TWindowFlags& flags) override {
        auto it = Windows.find(w);
        if (it == Windows.end()) return false;
        flags = it->second.Flags;
        return true;
    }
    bool GetWindowBounds(TWindowId w, TRect& bounds) override {
        auto it = Windows.find(w);
        if (it == Windows.end()) return false;
        bounds = it->second.Bounds;
        return true;
    }
    bool IsCompositionEnabled() override { return false; }
    QString WindowsUnavailableText() override { return NoWindows; }
};
