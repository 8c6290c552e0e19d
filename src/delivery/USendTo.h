#pragma once
// SendTo: the last stage of every shot. Delivers OutputImage to each destination of
// a set in the fixed order clipboard, file, e-mail, FTP, printer, program, and
// reports each result in the toast. The FTP destination lives in UFtpUpload.

#include "core/UConfiguration.h"

#include <QString>

// True while a SendTo call runs; further calls return false at once.
extern bool Sending;

// False when OutputImage is empty, another dispatch runs or the set is empty (then
// after telling the user); true otherwise, whatever the destinations' results.
bool SendTo(TSendToDestinations ADestinations);

// The destinations; each returns its own success and shows its own errors.
bool SendToClipboard();
bool SendToFile();
bool SendToEmail();
bool SendToPrinter();
bool SendToProgram();

// With Config.ShowMessage: AText in the toast's success style, or "Could not be
// sent" in its error style.
void ReportSendResult(bool ASuccess, const QString& AText);

// The destinations' file extensions in TFileExtension order: ".bmp", ".jpg", ".gif", ".png".
QString FileExtension(TFileExtension AExtension);
