#include "take/UTake.h"

#include "capture/UCapture.h"
#include "core/SharedImages.h"
#include "core/UConfiguration.h"
#include "delivery/UMessage.h"
#include "delivery/USendTo.h"
#include "editor/UEditor.h"
#include "enhance/UEnhance.h"
#include "platform/UScreenGrab.h"

#include <chrono>
#include <thread>
#include <utility>

#include <QCoreApplication>

namespace {

// The shot without the editor: the cursor stamped on when wanted, then straight to
// the destinations.
void SendShotDirectly() {
    EnhanceShot();
    if (Config.IncludeCursor) DrawCursorOnShot();
    OutputImage = ShotImage;
    SendTo(Config.Destinations);
}

// About 0.3 s in which the screen repaints without the editor before the next
// capture grabs it.
void WaitForRepaint() {
    for (int i = 0; i < 101; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        QCoreApplication::processEvents();
    }
}

} // namespace

void TakeInteractiveShot() {
    if (TCaptureForm::Execute(ScreenImage, CursorImage, CaptureRect, CursorPos)) ProcessShot();
}

void TakeScreenShot(bool ActiveWindow) {
    TRect rect;
    if (ActiveWindow) {
        // A window that is gone before its bounds are read counts as no window:
        // the previous capture stays as it was.
        const TWindowId window = GetForegroundWindow();
        if (!window) {
            // Where the desktop cannot say which window is active, the user learns why
            // nothing was taken.
            const QString why = WindowsUnavailableText();
            if (!why.isEmpty()) TMessageForm::Execute(why);
            return;
        }
        if (!GetWindowBounds(window, rect)) return;
    }
    // The kept capture is replaced only by a complete new one: the grab goes to a
    // picture of its own (the one the capture before last used, so its memory serves
    // again) and takes the kept one's place once it has worked.
    static Bitmap32 grab;
    // Where the compositor can only draw the cursor into the picture, it does so for
    // "Include cursor"; elsewhere the cursor is a picture of its own (below).
    if (!GrabDesktop(grab, Config.IncludeCursor)) {
        const QString why = GrabDesktopError();
        if (!why.isEmpty()) TMessageForm::Execute(why);
        return;
    }
    // Window bounds come from properties any program can set: only what the screen
    // shows of the window is taken.
    rect = ActiveWindow ? rect.Intersected(grab.BoundsRect()) : grab.BoundsRect();
    if (rect.IsEmpty()) return;
    std::swap(ScreenImage, grab);
    CaptureRect = rect;
    GrabCursor(CursorImage, CursorPos.X, CursorPos.Y);
    if (Config.CameraSound) PlayCameraSound();
    ProcessShot();
}

void ProcessShot() {
    // "Take Screen Shot" in the editor starts the next interactive capture: a loop
    // here, so that a long sitting of shot after shot does not nest modal loops.
    for (;;) {
        if (!Config.ShowEditor) {
            SendShotDirectly();
            return;
        }
        // The editor enhances the shot itself and writes the output image on each
        // send: nothing to build for it here.
        if (TEditorForm::Execute() != TEditorForm::mrTakeScreenShot) return;
        WaitForRepaint();
        if (!TCaptureForm::Execute(ScreenImage, CursorImage, CaptureRect, CursorPos)) return;
    }
}
