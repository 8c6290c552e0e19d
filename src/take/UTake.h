#pragma once
// The shot pipeline: capture, enhancement, then delivery of the result to the
// enabled destinations. The main window and the editor call these; they take no
// busy flag themselves (the callers guard against overlap). The caller keeps the
// last capture: a new one replaces it only once it is complete, so a cancelled or
// failed capture leaves it for "Re-send last capture". textEngine reads the text of
// every shot (to redact it, in the editor too); the caller keeps it from shot to shot,
// so that its language data loads once.

#include "core/TCapture.h"
#include "core/UConfiguration.h"
#include "ocr/OcrEngine.h"

// Runs the capture overlay; when the user picked something, the pick becomes last
// and is processed and sent.
void TakeInteractiveShot(TCapture& last, TConfiguration& settings,
                         const TSharedOcrEngine& textEngine);
// Grabs the whole desktop, or the active window (nothing happens when there is
// none), into last, then processes and sends the shot.
void TakeScreenShot(bool ActiveWindow, TCapture& last, TConfiguration& settings,
                    const TSharedOcrEngine& textEngine);
// Processes the capture again with the settings and delivers it: the last stage of
// both entry points and the "Re-send last capture" action. The editor may move the
// capture's rectangle, and its "Take Screen Shot" replaces the capture.
void ProcessShot(TCapture& last, TConfiguration& settings, const TSharedOcrEngine& textEngine);
