#pragma once
// The FTP destination: the shot goes to the configured server as a PNG, then its
// public address is copied to the clipboard and/or opened in the browser. It runs
// as the callback of the "Sending to FTP..." toast and reports into that toast.

#include "core/UConfiguration.h"

#include <functional>
#include <memory>

#include <QString>

class Bitmap32;
class TUploader;

// The toast's callback: names the file, writes picture into the shot folder, uploads
// it (on a worker thread, the window staying responsive) and hands on the address.
// Every outcome is reported in NotifyForm. False when the program began to end
// during the upload: it was then aborted as a cancel would, and nothing is shown.
bool UploadToFTP(const Bitmap32& picture);

// The uploader's progress in the current toast; a click on the toast asks to cancel.
void ShowUploadProgress(const QString& Info, int Percent, bool& Cancel);

// Makes the uploader for a server's settings. The default builds a TUploader from
// them; a test may install its own (to trust a self-signed certificate, say).
using TUploaderFactory = std::function<std::unique_ptr<TUploader>(const TFTP&)>;
// Installs factory (an empty one restores the default) and returns the previous one.
TUploaderFactory SetUploaderFactory(TUploaderFactory factory);
