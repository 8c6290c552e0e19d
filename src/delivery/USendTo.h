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

// The destinations; each returns its own success and shows its own errors. On a
// failure AWhy tells the user why, in a few words ("No printer is installed").
bool SendToClipboard(QString& AWhy);
bool SendToFile(QString& AWhy);
bool SendToEmail(QString& AWhy);
bool SendToPrinter(QString& AWhy);
bool SendToProgram(QString& AWhy);
// Each destination for a caller that does not show the reason.
inline bool WithoutReason(bool (*ADestination)(QString&)) {
    QString why;
    return ADestination(why);
}
// clang-format off
inline bool SendToClipboard() { return WithoutReason(SendToClipboard); }
inline bool SendToFile() { return WithoutReason(SendToFile); }
inline bool SendToEmail() { return WithoutReason(SendToEmail); }
inline bool SendToPrinter() { return WithoutReason(SendToPrinter); }
inline bool SendToProgram() { return WithoutReason(SendToProgram); }
// clang-format on

// With Config.ShowMessage: AText in the toast's success style, or the failure in its
// error style (ReportSendFailure).
void ReportSendResult(bool ASuccess, const QString& AText, const QString& AWhy = QString());
// Why a destination failed ("Could not be sent" when that is not known) in the
// toast's error style, resting long enough to be read.
void ReportSendFailure(const QString& AWhy);

// The destinations' file extensions in TFileExtension order: ".bmp", ".jpg", ".gif", ".png".
QString FileExtension(TFileExtension AExtension);
