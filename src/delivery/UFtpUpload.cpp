#include "delivery/UFtpUpload.h"

#include "core/UCommon.h"
#include "core/UUtils.h"
#include "delivery/BackgroundUpload.h"
#include "delivery/UAskFilename.h"
#include "delivery/UNotify.h"
#include "delivery/UUploader.h"
#include "enhance/RandomGenerator.h"
#include "platform/SoundPlayer.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

namespace {

TUploaderFactory& Factory() {
    static TUploaderFactory factory;
    return factory;
}

std::unique_ptr<TUploader> MakeUploader(const TFTP& ftp) {
    if (Factory()) return Factory()(ftp);
    return std::make_unique<TUploader>(ftp.Server, ftp.Port, ftp.Passive, ftp.Path, ftp.Username,
                                       ftp.Password);
}

void Status(const QString& info, int percent) {
    if (NotifyForm) NotifyForm->UpdateInfo(info, percent);
}

// Lets the toast show a status for a moment while staying responsive; with
// AUntilClick a click on the toast ends the moment early.
void Pause(int ms, bool AUntilClick = false) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired() && !(AUntilClick && NotifyForm && NotifyForm->Tag != 0)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(std::min<qint64>(10, std::max<qint64>(0, deadline.remainingTime())));
    }
}

// The file's name without extension, or none when the user cancelled the prompt.
std::optional<QString> UploadName() {
    QString name = Config.DstFTPStub;
    if (name.trimmed().isEmpty()) name = QStringLiteral("shot");
    switch (Config.DstFTPFileMethod) {
    case TFTPFileMethod::fileFTPPrompt:
        if (!TAskFilenameForm::Execute(name)) return std::nullopt;
        break;
    case TFTPFileMethod::fileFTPFixed:
        break;
    case TFTPFileMethod::fileFTPRandomize: {
        name += u'-';
        TRandomGenerator& random = ProcessRandom();
        random.Reseed();
        for (int i = 0; i < 6; ++i)
            name += QChar(u'0' + random.Random(10));
        break;
    }
    }
    return name;
}

// A name that would leave the shot folder, or that the uploader would refuse.
bool UnusableName(const QString& name) {
    return name.contains(u'/') || HasControlCharacter(name);
}

// Writes the shot into the private shot folder; "" when that fails. An unusable name
// is refused here: the file must be a fresh copy of this shot, never an older file
// the upload would then send in its place, and none is left behind for a name that
// cannot be sent.
QString WriteShot(const Bitmap32& picture, const QString& name) {
    const QString folder = PrepareShotTempFolder();
    if (folder.isEmpty() || UnusableName(name)) return {};
    const QString file = folder + name + QStringLiteral(".png");
    return SaveImageFile(picture, file) ? file : QString();
}

void HandOnAddress(const QString& url) {
    Status(QStringLiteral("Done"), 100);
    Pause(400);
    if (Config.DstFTPCopyClipboard) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(url);
        Status(QStringLiteral("URL copied to Clipboard"), 100);
        PlayWaveResource(QStringLiteral(":/delivery/notify.wav"));
        Pause(400);
    }
    if (Config.DstFTPOpenBrowser) {
        Status(QStringLiteral("Opening browser..."), 100);
        OpenWithShell(url);
        Pause(400);
    }
}

} // namespace

TUploaderFactory SetUploaderFactory(TUploaderFactory factory) {
    std::swap(Factory(), factory);
    return factory;
}

void ShowUploadProgress(const QString& Info, int Percent, bool& Cancel) {
    if (!NotifyForm) return;
    NotifyForm->UpdateInfo(Info, Percent);
    // The toast's Tag leaves 0 when the user clicks it.
    if (NotifyForm->Tag != 0) Cancel = true;
}

bool UploadToFTP(const Bitmap32& picture) {
    const std::optional<QString> name = UploadName();
    if (!name) {
        Status(QStringLiteral("Cancelled"), -1);
        Pause(400);
        return true;
    }
    const QString file = WriteShot(picture, *name);
    bool uploaded = false;
    QString why = QStringLiteral("Upload failed");
    if (file.isEmpty())
        why = UnusableName(*name)
                  ? QStringLiteral("Upload failed: The name cannot be used on the server")
                  : QStringLiteral("Upload failed: The picture could not be written");
    if (!file.isEmpty()) {
        const std::unique_ptr<TUploader> uploader = MakeUploader(Config.DstFTP);
        TUploadRun run;
        run.OnProgress = ShowUploadProgress;
        // A click on the toast at any stage, also while a silent server is waited for.
        run.CancelRequested = [] { return NotifyForm && NotifyForm->Tag != 0; };
        const TUploadEnd end = RunUploadInBackground(*uploader, {file}, 0, 100, run);
        if (end == TUploadEnd::Interrupted) return false;
        for (const auto& [kind, text] : run.Texts)
            TUploader::ShowText(kind, text);
        uploaded = end == TUploadEnd::Done;
        if (!uploader->FailureReason().isEmpty())
            why = QStringLiteral("Upload failed: ") + uploader->FailureReason();
    }
    if (uploaded) {
        // Plain concatenation: the prefix is the address of the remote folder.
        HandOnAddress(Config.DstFTPPrefix + *name + QStringLiteral(".png"));
    } else {
        Status(why, -1);
        // Long enough to read why, unless the user cancelled or clicks it away.
        Pause(TNotifyForm::FailureRestMs, true);
    }
    return true;
}
