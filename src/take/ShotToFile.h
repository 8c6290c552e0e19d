#pragma once
// One shot taken by this process and written to a file or to standard output, without
// the resident program and without the enhancements, the editor or the destinations:
// the desktop as the screen shows it, or the rectangle picked in the capture overlay.

#include "capture/UCapture.h"
#include "core/Commands.h"

#include <QString>

class Bitmap32;

struct TShotToFileRequest {
    TCommandVerb Verb = TCommandVerb::Desktop; // Desktop or Region
    QString Output;                            // a file name, or "-" for standard output
    int DelayMs = 0;                           // waited before the grab or the overlay
    TCaptureOptions Overlay;                   // how the overlay behaves for Region
};

// The shot alone: the desktop, or the rectangle picked in the overlay. False with
// errorText when the overlay was cancelled or the screen could not be read.
bool TakeShotPicture(const TShotToFileRequest& request, Bitmap32& picture, QString& errorText);

// True when the picture was written; otherwise errorText says why in one line (the
// overlay cancelled, the screen unreadable, the file not writable) and no file was made.
bool TakeShotToFile(const TShotToFileRequest& request, QString& errorText);

// Writes picture under fileName in the format of its extension (".bmp", ".gif",
// ".jpg" or ".jpeg", ".png"; PNG for any other) and replaces the file only once the
// whole picture is written; "-" writes PNG to standard output. errorText on failure.
bool WriteShotFile(const Bitmap32& picture, const QString& fileName, QString& errorText);
