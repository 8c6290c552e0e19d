// The e-mail destination: the desktop's mail program opens a new message with the
// shot attached, through xdg-email.
#include "delivery/USendTo.h"

#include "core/UCommon.h"
#include "core/UUtils.h"

#include <QProcess>

bool SendToEmail(const Bitmap32& APicture, QString& AWhy) {
    const QString folder = PrepareShotTempFolder();
    const QString file = folder + QStringLiteral("shot.png");
    if (folder.isEmpty() || !SaveImageFile(APicture, file)) {
        AWhy = QStringLiteral("The picture could not be written for the message");
        return false;
    }

    // Every value follows its option, so a recipient or subject starting with "-"
    // cannot pass for an option, and xdg-email escapes each one into the mailto URI.
    QStringList args{QStringLiteral("--utf8")};
    if (!Config.DstEmailSubject.isEmpty())
        args << QStringLiteral("--subject") << Config.DstEmailSubject;
    args << QStringLiteral("--attach") << file;
    if (!Config.DstEmailRecipient.isEmpty())
        args << QStringLiteral("--to") << Config.DstEmailRecipient;
    // The mail program may run for as long as the user writes: do not wait for it.
    AWhy = QStringLiteral("No mail program could be started (xdg-email)");
    return QProcess::startDetached(QStringLiteral("xdg-email"), args);
}
