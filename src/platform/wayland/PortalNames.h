#pragma once
// Names shared by the requests to the desktop portal.

#include <QDBusConnection>
#include <QString>

inline const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString kPortalRequest = QStringLiteral("org.freedesktop.portal.Request");

// The path the portal gives a request or session made with token: the caller's
// unique name without ':' and with '.' as '_', then the token. kind is "request" or
// "session".
inline QString PortalHandlePath(const QDBusConnection& bus, const QString& kind,
                                const QString& token) {
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/%1/%2/%3").arg(kind, sender, token);
}
