/*
 * Readies the screen grab, told whether the shutter sounds, then the overlay.
 */
#include "take/WarmUp.h"

#include "capture/UCapture.h"
#include "core/UConfiguration.h"
#include "platform/UScreenGrab.h"

void WarmUpPipeline() {
    PrepareScreenGrab(Config.CameraSound);
    TCaptureForm::WarmUp();
}
