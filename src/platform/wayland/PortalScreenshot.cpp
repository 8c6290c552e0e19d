/*
 * Takes one non-interactive screenshot through the portal. Grab makes a blocking Screenshot call,
 * then waits in a nested event loop until OnResponse records the answer or FTimeoutMs passes. The
 * answer's file is read with every pixel made opaque, then removed only when RemoveIfProducedSince
 * finds it is a plain file of this user written after the request began. Because the wait runs an
 * event loop, other events of the program are handled during a grab.
 */
#include "platform/wayland/PortalScreenshot.h"

#include "platform/wayland/PortalNames.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>


// The same clock that file modification times come from, so a file written after this call never
// shows an older time. In nanoseconds, e.g. 2 s and 5 ns give 2000000005.
long long FileClockNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

bool ReadPortalPicture(const QString& path, Bitmap32& target) {
    QImage image(path);
    if (image.isNull()) return false;
    target.FromQImage(image);
    // A screen has no transparency: parts no output covers come as transparent
    // black, and where a compositor left the alpha of its buffer undefined, the
    // file holds the colours divided by it. Multiplied back they are the colours
    // shown, to a unit.
    for (int y = 0; y < target.Height(); ++y) {
        TColor32* row = target.ScanLine(y);
        for (int x = 0; x < target.Width(); ++x)
            if ((row[x] >> 24) != 0xFF) row[x] = qPremultiply(row[x]) | 0xFF000000u;
    }
    return true;
}

// lstat rejects a symbolic link; a directory, another user's file, a file with more than one name,
// or one written before notBefore is also left alone. Returns whether the file was removed.
bool RemoveIfProducedSince(const QString& path, long long notBefore) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid() ||
        st.st_nlink != 1)
        return false;
    const long long written = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    if (written < notBefore) return false;
    return unlink(name.constData()) == 0;
}

TPortalScreenshot::TPortalScreenshot(int timeoutMs) : FTimeoutMs(timeoutMs) {}

bool TPortalScreenshot::Grab(Bitmap32& target, QString& error) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        error = QStringLiteral("The desktop portal cannot be reached: there is no session bus.");
        return false;
    }
    const QString token =
        QStringLiteral("kapto%1").arg(QRandomGenerator::global()->generate() & 0x7fffffff);
    // Listening before asking, so that a quick answer is not missed.
    QString path = PortalHandlePath(bus, QStringLiteral("request"), token);
    // Connected under the path the portal is expected to use for this token.
    bus.connect(kPortalService, path, kPortalRequest, QStringLiteral("Response"), this,
                SLOT(OnResponse(uint, QVariantMap)));
    // Reset so that an earlier grab's answer is not taken for this one.
    FAnswered = false;
    FResponse = 2;
    FUri.clear();
    // Taken before the call, so the file the portal writes for this request is never older than
    // started.
    const long long started = FileClockNow();

    QDBusMessage call = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath,
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    // No parent window, no dialog, and not modal.
    call << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("interactive"), false},
                        {QStringLiteral("modal"), false}};
    // Waits up to FTimeoutMs for the reply; the wait for the answer below can take up to
    // FTimeoutMs more.
    const QDBusMessage reply = bus.call(call, QDBus::Block, FTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        bus.disconnect(kPortalService, path, kPortalRequest, QStringLiteral("Response"), this,
                       SLOT(OnResponse(uint, QVariantMap)));
        error = QStringLiteral("The desktop portal offers no screenshots (%1).")
                    .arg(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
        return false;
    }
    // Older portals choose the path themselves.
    const QString given = reply.arguments().first().value<QDBusObjectPath>().path();
    if (!given.isEmpty() && given != path) {
        bus.disconnect(kPortalService, path, kPortalRequest, QStringLiteral("Response"), this,
                       SLOT(OnResponse(uint, QVariantMap)));
        path = given;
        bus.connect(kPortalService, path, kPortalRequest, QStringLiteral("Response"), this,
                    SLOT(OnResponse(uint, QVariantMap)));
    }
    // Skipped when the answer has already been recorded. The loop is re-entered until an answer or
    // the timeout, so any other return from exec keeps waiting.
    if (!FAnswered) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(this, &TPortalScreenshot::Answered, &loop, &QEventLoop::quit);
        timer.start(FTimeoutMs);
        while (!FAnswered && timer.isActive())
            loop.exec();
    }
    // Disconnected on every path before the result is judged, so a late answer cannot touch a
    // later grab.
    bus.disconnect(kPortalService, path, kPortalRequest, QStringLiteral("Response"), this,
                   SLOT(OnResponse(uint, QVariantMap)));
    if (!FAnswered) {
        error = QStringLiteral("The desktop portal did not answer the screenshot request.");
        return false;
    }
    if (FResponse == 1) {
        error = QStringLiteral("The screenshot was refused.");
        return false;
    }
    // Only a local file address is read.
    const QUrl url(FUri);
    if (FResponse != 0 || !url.isLocalFile()) {
        error = QStringLiteral("The desktop portal could not take the screenshot.");
        return false;
    }
    const QString file = url.toLocalFile();
    Bitmap32 picture;
    const bool read = ReadPortalPicture(file, picture);
    // Removed whether or not it could be read.
    RemoveIfProducedSince(file, started);
    if (!read) {
        error = QStringLiteral("The screenshot the desktop portal made cannot be read.");
        return false;
    }
    // target changes only on success.
    target = std::move(picture);
    return true;
}

void TPortalScreenshot::OnResponse(uint response, const QVariantMap& results) {
    // Records the answer; Answered stops the waiting loop in Grab.
    FAnswered = true;
    FResponse = response;
    FUri = results.value(QStringLiteral("uri")).toString();
    emit Answered();
}
