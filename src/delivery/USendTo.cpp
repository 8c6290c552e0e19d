#include "delivery/USendTo.h"

#include "core/SharedImages.h"
#include "core/UCommon.h"
#include "core/UUtils.h"
#include "delivery/UFtpUpload.h"
#include "delivery/UMessage.h"
#include "delivery/UNotify.h"
#include "platform/ClipboardImage.h"

#include <exception>

#include <QBuffer>

#include <QFileInfo>
#include <QProcess>

bool Sending = false;

namespace {

// Holds Sending for one dispatch and clears it on every way out.
class TSendingScope {
public:
    TSendingScope() { Sending = true; }
    ~TSendingScope() { Sending = false; }
    TSendingScope(const TSendingScope&) = delete;
    TSendingScope& operator=(const TSendingScope&) = delete;
};

// An error a destination lets escape is that destination's failure; the
// following destinations still run.
template <class F> bool Guarded(F destination) {
    try {
        return destination();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool SendTo(TSendToDestinations ADestinations) {
    if (OutputImage.Empty() || Sending) return false;
    TSendingScope scope;
    bool handled = false;
    const auto has = [&](TSendToDestination d) {
        const bool on = ADestinations.Contains(d);
        handled = handled || on;
        return on;
    };

    QString why;
    // Each destination with its reason for failing.
    const auto run = [&why](bool (*destination)(QString&)) {
        why.clear();
        return Guarded([&] { return destination(why); });
    };
    if (has(TSendToDestination::destClipboard))
        ReportSendResult(run(SendToClipboard), QStringLiteral("Send to Clipboard"), why);
    if (has(TSendToDestination::destFile) && run(SendToFile))
        ReportSendResult(true, QStringLiteral("Sent to File"));
    if (has(TSendToDestination::destEmail))
        ReportSendResult(run(SendToEmail), QStringLiteral("Sent to Email"), why);
    if (has(TSendToDestination::destFTP)) {
        bool goOn = true;
        TNotifyForm::Execute(QStringLiteral("Sending to FTP..."), 1,
                             [&goOn] { goOn = UploadToFTP(); });
        if (!goOn) return true; // the program ends: nothing more is sent
    }
    if (has(TSendToDestination::destPrinter))
        ReportSendResult(run(SendToPrinter), QStringLiteral("Sent to Printer"), why);
    if (has(TSendToDestination::destProgram))
        ReportSendResult(run(SendToProgram), QStringLiteral("Sent to Program"), why);

    if (!handled) {
        TMessageForm::Execute(QStringLiteral("Please select at least one destination."));
        return false;
    }
    return true;
}

bool SendToClipboard(QString& AWhy) {
    AWhy = QStringLiteral("The clipboard did not take the picture");
    // A deep copy: OutputImage changes with the next shot while the clipboard serves.
    const QImage image = OutputImage.ToQImage();
    // Where the program serves the clipboard itself, the PNG is its own quick one.
    return SetClipboardImage(image, [image] {
        Bitmap32 bitmap;
        bitmap.FromQImage(image);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        return WritePNG(bitmap, buffer) ? png : QByteArray();
    });
}

bool SendToProgram(QString& AWhy) {
    const QString program = Config.DstProgramFilename;
    if (!QFileInfo(program).isFile()) {
        TMessageForm::Execute(QStringLiteral("The program file does not exist."));
        AWhy = QStringLiteral("The program file does not exist");
        return false;
    }
    const QString folder = PrepareShotTempFolder();
    const QString file = folder + QStringLiteral("shot.bmp");
    // The program must not open a stale picture from an earlier shot.
    if (folder.isEmpty() || !SaveImageFile(OutputImage, file)) {
        AWhy = QStringLiteral("The picture could not be written for the program");
        return false;
    }
    // No shell: the path reaches the program as one argument, whatever it holds.
    AWhy = QStringLiteral("The program could not be started");
    return QProcess::startDetached(program, {file});
}

void ReportSendResult(bool ASuccess, const QString& AText, const QString& AWhy) {
    if (!Config.ShowMessage) return;
    if (ASuccess)
        TNotifyForm::Execute(AText, 1);
    else
        ReportSendFailure(AWhy);
}

void ReportSendFailure(const QString& AWhy) {
    TNotifyForm::Execute(AWhy.isEmpty() ? QStringLiteral("Could not be sent") : AWhy, 2, {},
                         TNotifyForm::FailureRestMs);
}

QString FileExtension(TFileExtension AExtension) {
    switch (AExtension) {
    case TFileExtension::extBMP:
        return QStringLiteral(".bmp");
    case TFileExtension::extJPEG:
        return QStringLiteral(".jpg");
    case TFileExtension::extGIF:
        return QStringLiteral(".gif");
    case TFileExtension::extPNG:
        return QStringLiteral(".png");
    }
    return QStringLiteral(".bmp");
}
