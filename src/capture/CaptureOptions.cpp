// The overlay's settings from the configuration record, apart from the form so that
// code driving the form with explicit options does not need the record.
#include "capture/UCapture.h"
#include "core/UConfiguration.h"

TCaptureOptions TCaptureOptions::From(const TConfiguration& settings) {
    return {settings.LargeCrosshair, settings.ShowSize, settings.IncludeCursor,
            settings.CameraSound};
}
