#pragma once
// The shot pipeline: capture, enhancement, then delivery of the result to the
// enabled destinations. The main window and the editor call these; they take no
// busy flag themselves (the callers guard against overlap).

// Runs the capture overlay; when the user picked something, processes and sends it.
void TakeInteractiveShot();
// Grabs the whole desktop, or the active window (nothing happens when there is
// none), then processes and sends the shot.
void TakeScreenShot(bool ActiveWindow);
// Processes the kept capture again with the current settings and delivers it: the
// last stage of both entry points and the "Re-send last capture" action.
void ProcessShot();
