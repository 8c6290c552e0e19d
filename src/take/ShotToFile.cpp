/*
 * Takes a screen shot without the main window and writes it to a file or to standard output.
 * TakeShotToFile chains TakeShotPicture, which waits the requested delay and then either lets the
 * user pick a region or grabs the whole desktop, with WriteShotFile. Each failure leaves a
 * readable reason in errorText and returns false.
 */
#include "take/ShotToFile.h"

#include "core/UUtils.h"
#include "gfx/Bitmap32.h"
#include "platform/UScreenGrab.h"

#include <chrono>
#include <optional>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <unistd.h>

namespace {

// A closed pipe must give a failed write, not end the process.
bool WriteToStandardOutput(const Bitmap32& picture) {
    // The signal stays ignored for the rest of the process, not just this write.
    std::signal(SIGPIPE, SIG_IGN);
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    return WritePNG(picture, out);
}

// The suffix is lower-cased, so Shot.JPEG is saved as JPEG at quality 98. A missing or unknown
// suffix gives PNG.
bool WriteByExtension(const Bitmap32& picture, const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"bmp") return SaveAsBMP(picture, fileName);
    if (suffix == u"gif") return SaveAsGIF(picture, fileName);
    if (suffix == u"jpg" || suffix == u"jpeg") return SaveAsJPEG(picture, fileName, 98);
    return SaveAsPNG(picture, fileName);
}

// Why fileName could not be written, as far as can be told from outside.
QString WriteErrorText(const QString& fileName) {
    // The checks run in order and the first that matches gives the reason; if none does, the
    // generic message is used.
    const QFileInfo file(fileName);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("cannot write \"%1\": its folder does not exist").arg(fileName);
    if (file.isSymLink())
        return QStringLiteral("cannot write \"%1\": it is a symbolic link").arg(fileName);
    if (file.exists() && !file.isFile())
        return QStringLiteral("cannot write \"%1\": it is not a regular file").arg(fileName);
    if (!folder.isWritable())
        return QStringLiteral("cannot write \"%1\": its folder is not writable").arg(fileName);
    return QStringLiteral("cannot write \"%1\"").arg(fileName);
}

} // namespace

bool WriteShotFile(const Bitmap32& picture, const QString& fileName, QString& errorText) {
    // A name of "-" means standard output, which always gets PNG.
    if (fileName == u"-") {
        if (WriteToStandardOutput(picture)) return true;
        errorText = QStringLiteral("cannot write the picture to standard output");
        return false;
    }
    if (WriteByExtension(picture, fileName)) return true;
    errorText = WriteErrorText(fileName);
    return false;
}

bool TakeShotToFile(const TShotToFileRequest& request, QString& errorText) {
    Bitmap32 picture;
    return TakeShotPicture(request, picture, errorText) &&
           WriteShotFile(picture, request.Output, errorText);
}

bool TakeShotPicture(const TShotToFileRequest& request, Bitmap32& picture, QString& errorText) {
    if (request.DelayMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(request.DelayMs));
    if (request.Verb == TCommandVerb::Region) {
        const std::optional<TCapture> capture = TCaptureForm::Execute(request.Overlay);
        if (!capture) {
            errorText = QStringLiteral("the capture was cancelled");
            return false;
        }
        // Clipping to the grabbed screen keeps only the part of a selection that exists; the
        // picture takes the clipped size.
        const TRect rect = capture->Rect.Intersected(capture->Screen.BoundsRect());
        picture.SetSize(rect.Width(), rect.Height());
        capture->Screen.DrawTo(picture, 0, 0, rect);
    } else {
        if (!GrabDesktop(picture)) {
            const QString why = GrabDesktopError();
            // An empty reason from GrabDesktopError falls back to a generic message, so errorText
            // is never left empty on failure.
            errorText = why.isEmpty() ? QStringLiteral("cannot read the screen") : why;
            return false;
        }
    }
    return true;
}
