#include "delivery/UFtpUpload.h"

#include "core/SharedImages.h"
#include "core/UCommon.h"
#include "core/UUtils.h"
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

// Lets the toast show a status for a moment while staying responsive.
void Pause(int ms) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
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

// Writes the shot into the private shot folder; "" when that fails. A name that
// would leave the folder, or that the uploader would refuse, is refused here: the
// file must be a fresh copy of this shot, never an older file the upload would then
// send in its place, and none is left behind for a name that cannot be sent.
QString WriteShot(const QString& name) {
    const QString folder = PrepareShotTempFolder();
    if (folder.isEmpty() || name.contains(u'/') || HasControlCharacter(name)) return {};
    const QString file = folder + name + QStringLiteral(".png");
    return SaveImageFile(OutputImage, file) ? file : QString();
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

void UploadToFTP() {
    const std::optional<QString> name = UploadName();
    if (!name) {
        Status(QStringLiteral("Cancelled"), -1);
        Pause(400);
        return;
    }
    const QString file = WriteShot(*name);
    bool uploaded = false;
    if (!file.isEmpty()) {
        const std::unique_ptr<TUploader> uploader = MakeUploader(Config.DstFTP);
        uploaded = uploader->UploadFiles({file}, 0, 100, ShowUploadProgress);
    }
    if (uploaded) {
        // Plain concatenation: the prefix is the address of the remote folder.
        HandOnAddress(Config.DstFTPPrefix + *name + QStringLiteral(".png"));
    } else {
        Status(QStringLiteral("Upload failed"), -1);
        Pause(600);
    }
}
