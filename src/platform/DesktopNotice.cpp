/*
 * Talks to the notification service over the session bus. Show calls Notify with the notice's
 * stored id, so later calls replace the same notice. The service's ActionInvoked signal reaches
 * OnCancel only when it belongs to this notice and its cancel action.
 */
#include "platform/DesktopNotice.h"

#include "platform/PlatformChoice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kCancel = QStringLiteral("cancel");
constexpr int kCallTimeoutMs = 2000;
} // namespace

bool DesktopPlacesWindows() {
    return ChosenWindowingSystem() == TWindowingSystem::Wayland;
}

TDesktopNotice::TDesktopNotice() {
    // The subscription matches by service, path and interface, so it reports actions of every
    // notice; ActionInvoked filters them by id.
    QDBusConnection::sessionBus().connect(kService, kPath, kInterface,
                                          QStringLiteral("ActionInvoked"), this,
                                          SLOT(ActionInvoked(uint, QString)));
}

TDesktopNotice::~TDesktopNotice() {
    QDBusConnection::sessionBus().disconnect(kService, kPath, kInterface,
                                             QStringLiteral("ActionInvoked"), this,
                                             SLOT(ActionInvoked(uint, QString)));
}

bool TDesktopNotice::Show(const QString& text, bool error, int timeoutMs, int percent,
                          bool cancellable) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    // Urgency 2 is critical and 1 is normal in the notification specification.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(error ? 2 : 1)));
    // The value is clamped, so 150 is sent as 100; a negative percent sends no value.
    if (percent >= 0) hints.insert(QStringLiteral("value"), qBound(0, percent, 100));
    const QStringList actions =
        cancellable ? QStringList{kCancel, QStringLiteral("Cancel")} : QStringList{};
    // An FId of 0 on the first call asks for a new notice; after that, the id the service returned
    // makes it replace that notice.
    call << QStringLiteral("Kapto") << FId << QStringLiteral("kapto") << text << QString()
         << actions << hints << timeoutMs;
    const QDBusReply<uint> reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid()) return false;
    // The returned id is kept for later calls and for matching ActionInvoked.
    FId = reply.value();
    return true;
}

void TDesktopNotice::ActionInvoked(uint id, const QString& key) {
    // A signal arriving before any notice was shown is ignored because FId is still 0.
    if (FId != 0 && id == FId && key == kCancel && OnCancel) OnCancel();
}
