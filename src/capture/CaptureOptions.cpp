// The overlay's settings from Config, apart from the form so that code driving the
// form with explicit options does not need the configuration record.
#include "capture/UCapture.h"
#include "core/UConfiguration.h"

TCaptureOptions TCaptureOptions::FromConfig() {
    return {Config.LargeCrosshair, Config.ShowSize, Config.IncludeCursor, Config.CameraSound};
}

bool TCaptureForm::Execute(Bitmap32& screenImage, Bitmap32& cursorImage, TRect& captureRect,
                           TPoint& cursorPos) {
    return Execute(TCaptureOptions::FromConfig(), screenImage, cursorImage, captureRect, cursorPos);
}
