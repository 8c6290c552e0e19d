#pragma once
// An editor window open on a picture as a shot hands it over, shown and placed by the
// window manager; the pictures the editor points at live as long as it. Include it
// last: it brings BenchWindow.h, whose Xlib macros clash with Qt's names.

#include "core/UConfiguration.h"
#include "editor/window/UEditor.h"
#include "gfx/Bitmap32.h"

#include <memory>
#include <utility>

#include <QWindow>

#include "BenchWindow.h"

struct TBenchEditorWindow {
    TConfiguration Config;
    Bitmap32 Screen, Shot, Cursor, Output;
    TRect Capture;
    std::unique_ptr<TEditorForm> Form;

    // settleMs: how long the window manager gets to place (and maximise) the window
    // once it is shown.
    TBenchEditorWindow(const TConfiguration& config, Bitmap32 screen, int settleMs)
        : Config(config), Screen(std::move(screen)), Capture(Screen.BoundsRect()) {
        Cursor.SetSize(16, 16);
        Cursor.Clear(0xFF000000);
        TEditorInput in;
        in.Config = &Config;
        in.Source = {&Screen, &Capture, &Shot};
        in.CursorImage = &Cursor;
        in.CursorPos = {1000, 800};
        in.OutputImage = &Output;
        Form = std::make_unique<TEditorForm>(in);
        Form->Prepare();
        Form->show();
        RunEventsUntil([&] { return Form->windowHandle() && Form->windowHandle()->isExposed(); },
                       5000);
        RunEventsUntil([] { return false; }, settleMs);
    }
};
