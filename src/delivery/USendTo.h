#pragma once
// SendTo: the last stage of every shot. Delivers the picture to each destination of
// a set in the fixed order clipboard, file, e-mail, FTP, printer, program, and
// reports each result in the toast. The FTP destination lives in UFtpUpload.

#include "core/UConfiguration.h"

class Bitmap32;

#include <QString>

// True while a SendTo call runs; further calls return false at once.
extern bool Sending;

// False when APicture is empty, another dispatch runs or the set is empty (then
// after telling the user); true otherwise, whatever the destinations' results.
bool SendTo(const Bitmap32& APicture, TSendToDestinations ADestinations);

// The destinations; each sends APicture, returns its own success and shows its own
// errors. On a failure AWhy tells the user why, in a few words ("No printer is
// installed").
using TDestination = bool (*)(const Bitmap32& APicture, QString& AWhy);
bool SendToClipboard(const Bitmap32& APicture, QString& AWhy);
bool SendToFile(const Bitmap32& APicture, QString& AWhy);
bool SendToEmail(const Bitmap32& APicture, QString& AWhy);
bool SendToPrinter(const Bitmap32& APicture, QString& AWhy);
bool SendToProgram(const Bitmap32& APicture, QString& AWhy);
// Each destination for a caller that does not show the reason.
inline bool WithoutReason(TDestination ADestination, const Bitmap32& APicture) {
    QString why;
    return ADestination(APicture, why);
}
// clang-format off
inline bool SendToClipboard(const Bitmap32& p) { return WithoutReason(SendToClipboard, p); }
inline bool SendToFile(const Bitmap32& p) { return WithoutReason(SendToFile, p); }
inline bool SendToEmail(const Bitmap32& p) { return WithoutReason(SendToEmail, p); }
inline bool SendToPrinter(const Bitmap32& p) { return WithoutReason(SendToPrinter, p); }
inline bool SendToProgram(const Bitmap32& p) { return WithoutReason(SendToProgram, p); }
// clang-format on

// With Config.ShowMessage: AText in the toast's success style, or the failure in its
// error style (ReportSendFailure).
void ReportSendResult(bool ASuccess, const QString& AText, const QString& AWhy = QString());
// Why a destination failed ("Could not be sent" when that is not known) in the
// toast's error style, resting long enough to be read.
void ReportSendFailure(const QString& AWhy);

// The destinations' file extensions in TFileExtension order: ".bmp", ".jpg", ".gif", ".png".
QString FileExtension(TFileExtension AExtension);
