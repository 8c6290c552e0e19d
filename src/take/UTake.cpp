#include "take/UTake.h"

#include "capture/UCapture.h"
#include "core/SharedImages.h"
#include "core/UConfiguration.h"
#include "delivery/USendTo.h"
#include "enhance/UEnhance.h"
#include "platform/UScreenGrab.h"

#include <utility>

namespace {

// The shot without the editor: the cursor stamped on when wanted, then straight to
// the destinations.
void SendShotDirectly() {
    EnhanceShot();
    if (Config.IncludeCursor) DrawCursorOnShot();
    OutputImage = ShotImage;
    SendTo(Config.Destinations);
}

// The annotation editor's place in the pipeline. No editor is built into the
// program yet, so the shot takes the path without it.
void EditShot() {
    SendShotDirectly();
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
        if (!window || !GetWindowBounds(window, rect)) return;
    }
    // The kept capture is replaced only by a complete new one: the grab goes to a
    // picture of its own (the one the capture before last used, so its memory serves
    // again) and takes the kept one's place once it has worked.
    static Bitmap32 grab;
    if (!GrabDesktop(grab)) return;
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
    if (Config.ShowEditor)
        EditShot();
    else
        SendShotDirectly();
}
