#include "take/UTake.h"

#include "capture/UCapture.h"
#include "core/KeyedSettings.h"
#include "delivery/UMessage.h"
#include "delivery/USendTo.h"
#include "editor/window/UEditor.h"
#include "enhance/UEnhance.h"
#include "ocr/TextSettings.h"
#include "platform/UScreenGrab.h"
#include "take/RedactShot.h"

#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include <QCoreApplication>

namespace {

// The shot without the editor: cut and enhanced, the cursor stamped on when wanted,
// its sensitive text redacted when every shot is to be, then straight to the
// destinations. keyed: the settings beyond the record.
void SendShotDirectly(TCapture& capture, const TConfiguration& settings,
                      const TKeyedSettings& keyed, TOcrEngine& textEngine) {
    // Kept from shot to shot: its memory serves the next one without fresh pages.
    static Bitmap32 shot;
    EnhanceShot(capture.Screen, capture.Rect, settings, shot);
    if (settings.IncludeCursor)
        DrawCursorOnShot(capture.Cursor, capture.CursorPos, capture.Rect, shot);
    const TTextSettings text = ReadTextSettings(keyed);
    if (text.FRedactEveryShot) {
        QString error;
        RedactSensitiveText(shot, textEngine, text.FLanguages,
                            RedactionOf(ReadRedactionDefaults(keyed), settings.BlurToolRadius),
                            error);
        // A shot that could not be read cannot be known safe: it is not sent.
        if (!error.isEmpty()) {
            TMessageForm::Execute(QStringLiteral("The shot was not sent: its text could not be "
                                                 "read to redact it (%1).")
                                      .arg(error));
            return;
        }
    }
    SendTo(shot, settings.Destinations);
}

// About 0.3 s in which the screen repaints without the editor before the next
// capture grabs it.
void WaitForRepaint() {
    for (int i = 0; i < 101; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        QCoreApplication::processEvents();
    }
}

// The overlay's pick replaces last; the memory of the one it replaces serves the next
// overlay. False when the overlay was cancelled.
bool CaptureInteractively(TCapture& last, const TConfiguration& settings) {
    std::optional<TCapture> fresh = TCaptureForm::Execute(TCaptureOptions::From(settings));
    if (!fresh) return false;
    TCaptureForm::Recycle(std::exchange(last, std::move(*fresh)));
    return true;
}

} // namespace

void TakeInteractiveShot(TCapture& last, TConfiguration& settings,
                         const TSharedOcrEngine& textEngine) {
    if (CaptureInteractively(last, settings)) ProcessShot(last, settings, textEngine);
}

void TakeScreenShot(bool ActiveWindow, TCapture& last, TConfiguration& settings,
                    const TSharedOcrEngine& textEngine) {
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
    if (!GrabDesktop(grab, settings.IncludeCursor)) {
        const QString why = GrabDesktopError();
        if (!why.isEmpty()) TMessageForm::Execute(why);
        return;
    }
    // Window bounds come from properties any program can set: only what the screen
    // shows of the window is taken.
    rect = ActiveWindow ? rect.Intersected(grab.BoundsRect()) : grab.BoundsRect();
    if (rect.IsEmpty()) return;
    std::swap(last.Screen, grab);
    last.Rect = rect;
    GrabCursor(last.Cursor, last.CursorPos.X, last.CursorPos.Y);
    if (settings.CameraSound) PlayCameraSound();
    ProcessShot(last, settings, textEngine);
}

void ProcessShot(TCapture& last, TConfiguration& settings, const TSharedOcrEngine& textEngine) {
    // "Take Screen Shot" in the editor starts the next interactive capture: a loop
    // here, so that a long sitting of shot after shot does not nest modal loops.
    for (;;) {
        if (!settings.ShowEditor) {
            TKeyedSettings keyed;
            LoadKeyedSettings(keyed);
            SendShotDirectly(last, settings, keyed, *textEngine);
            return;
        }
        // The editor enhances the shot itself and flattens its canvas on each send:
        // nothing to build for it here.
        if (TEditorForm::Execute(last, settings, textEngine) != TEditorForm::mrTakeScreenShot)
            return;
        WaitForRepaint();
        if (!CaptureInteractively(last, settings)) return;
    }
}
