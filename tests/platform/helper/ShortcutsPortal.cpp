// A desktop portal offering global shortcuts only, on the session bus, as the
// documented org.freedesktop.portal.GlobalShortcuts interface describes it: requests
// answer through Request::Response on the path made of the caller's name and token,
// BindShortcuts binds each shortcut to its preferred trigger (a trigger given in
// KAPTO_PORTAL_REFUSE stays unbound, as a desktop does with a key it keeps), and
// ConfigureShortcuts exists from version 2 on (the version is the first argument).
// For the tests it also offers, on the interface org.kapto.Test:
//   Press(s id)                 emits Activated for the last session's shortcut id
//   Rebind(s id, s trigger)     changes a binding and emits ShortcutsChanged
//   Log() -> as                 what clients asked: "bind <id> <preferred trigger> <description>",
//                               "configure", "close"
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>

#include <map>

namespace {

// One element of the shortcut list that the GlobalShortcuts methods take and return: an id and its
// property map.
struct TShortcut {
    QString Id;
    QVariantMap Properties;
};

// Marshals a TShortcut as a D-Bus structure; the field order must match operator>>.
QDBusArgument& operator<<(QDBusArgument& argument, const TShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.Id << shortcut.Properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.Id >> shortcut.Properties;
    argument.endStructure();
    return argument;
}

} // namespace

// Lets QVariant and qdbus_cast carry TShortcut and lists of it.
Q_DECLARE_METATYPE(TShortcut)

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

// "Ctrl+F1" for "CTRL+F1": what a desktop shows.
QString Describe(const QString& trigger) {
    // Each all-capitals part longer than one character keeps its first letter and lowers the rest.
    // CTRL+F1 gives Ctrl+F1, while a single letter such as A stays.
    QStringList parts = trigger.split(QLatin1Char('+'));
    for (QString& part : parts)
        if (part == part.toUpper() && part.size() > 1) part = part.left(1) + part.mid(1).toLower();
    return parts.join(QLatin1Char('+'));
}

class TPortal final : public QDBusVirtualObject {
public:
    TPortal(QDBusConnection bus, uint version) : FBus(std::move(bus)), FVersion(version) {}

    // Introspection stays empty; clients call the methods directly.
    QString introspect(const QString&) const override { return {}; }

    // Sees every message under kPath and its subpaths, since registration uses SubPath. Messages
    // on other paths are request or session objects, and only Close is answered there.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        const QString member = message.member();
        const QVariantList args = message.arguments();
        if (message.path() != kPath) {
            if (member == QLatin1String("Close")) {
                FLog << QStringLiteral("close");
                FBus.send(message.createReply());
                return true;
            }
            return false;
        }
        // Properties.Get takes the interface name and then the property; the version is replied
        // wrapped in a variant.
        if (member == QLatin1String("Get") &&
            args.value(1).toString() == QLatin1String("version")) {
            if (args.value(0).toString() != kInterface) {
                FBus.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                    QStringLiteral("No such interface")));
                return true;
            }
            FBus.send(message.createReply(QVariant::fromValue(QDBusVariant(FVersion))));
            return true;
        }
        if (member == QLatin1String("CreateSession")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(args.value(0));
            // The session path is built from the caller's unique name and its
            // session_handle_token. It is kept for the Activated and ShortcutsChanged signals.
            FSession = HandlePath(message, QStringLiteral("session"),
                                  options.value(QStringLiteral("session_handle_token")).toString());
            Answer(message, options, {{QStringLiteral("session_handle"), FSession}});
            return true;
        }
        if (member == QLatin1String("BindShortcuts")) {
            // BindShortcuts takes the session handle, the shortcut list, the parent window and the
            // options, hence indices 1 and 3.
            const auto wanted = qdbus_cast<QList<TShortcut>>(args.value(1));
            const QStringList refused =
                qEnvironmentVariable("KAPTO_PORTAL_REFUSE").split(QLatin1Char(','));
            // Each bind replaces the whole set, so shortcuts from an earlier call disappear.
            FBound.clear();
            for (const TShortcut& shortcut : wanted) {
                const QString trigger =
                    shortcut.Properties.value(QStringLiteral("preferred_trigger")).toString();
                FLog << QStringLiteral("bind %1 %2 %3")
                            .arg(shortcut.Id, trigger,
                                 shortcut.Properties.value(QStringLiteral("description"))
                                     .toString());
                // A refused trigger is stored as an empty description, which the client reads as
                // unbound. An unset variable splits into one empty string, so only an empty
                // trigger matches it, and that describes as empty anyway.
                FBound[shortcut.Id] = refused.contains(trigger) ? QString() : Describe(trigger);
            }
            Answer(message, qdbus_cast<QVariantMap>(args.value(3)),
                   {{QStringLiteral("shortcuts"), QVariant::fromValue(Bound())}});
            return true;
        }
        if (member == QLatin1String("ListShortcuts")) {
            // ListShortcuts has its options at index 1, after the session handle.
            Answer(message, qdbus_cast<QVariantMap>(args.value(1)),
                   {{QStringLiteral("shortcuts"), QVariant::fromValue(Bound())}});
            return true;
        }
        // Below version 2 this call falls through to the UnknownMethod error.
        if (member == QLatin1String("ConfigureShortcuts") && FVersion >= 2) {
            FLog << QStringLiteral("configure");
            FBus.send(message.createReply());
            return true;
        }
        if (member == QLatin1String("Press")) {
            QDBusMessage signal =
                QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("Activated"));
            // Activated carries the session handle, the shortcut id, a zero timestamp and empty
            // options.
            signal << QVariant::fromValue(QDBusObjectPath(FSession)) << args.value(0)
                   << QVariant::fromValue(qulonglong(0)) << QVariantMap();
            FBus.send(signal);
            FBus.send(message.createReply());
            return true;
        }
        if (member == QLatin1String("Rebind")) {
            // Rebind stores the trigger as given, without Describe, and may add an id that was
            // never bound.
            FBound[args.value(0).toString()] = args.value(1).toString();
            QDBusMessage signal =
                QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ShortcutsChanged"));
            signal << QVariant::fromValue(QDBusObjectPath(FSession))
                   << QVariant::fromValue(Bound());
            FBus.send(signal);
            FBus.send(message.createReply());
            return true;
        }
        if (member == QLatin1String("Log")) {
            FBus.send(message.createReply(FLog));
            return true;
        }
        // Any other member gets an UnknownMethod error naming it, so the caller is never left
        // waiting.
        FBus.send(message.createErrorReply(
            QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member));
        return true;
    }

private:
    static QString HandlePath(const QDBusMessage& message, const QString& kind,
                              const QString& token) {
        // The caller's unique name, such as :1.42, loses its colon and has its dots replaced,
        // giving 1_42.
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        return QStringLiteral("/org/freedesktop/portal/desktop/%1/%2/%3").arg(kind, sender, token);
    }

    // Replies with the request's path, then answers on it.
    void Answer(const QDBusMessage& message, const QVariantMap& options,
                const QVariantMap& results) {
        const QString request =
            HandlePath(message, QStringLiteral("request"),
                       options.value(QStringLiteral("handle_token")).toString());
        // The method reply carrying the request path goes first. The Response signal then follows
        // with code 0 and the results.
        FBus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage response = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << 0u << results;
        FBus.send(response);
    }

    QList<TShortcut> Bound() const {
        // Reports every bound id, using the id as its description together with the stored trigger
        // description. std::map yields them in id order.
        QList<TShortcut> list;
        for (const auto& [id, trigger] : FBound)
            list.append({id,
                         {{QStringLiteral("description"), id},
                          {QStringLiteral("trigger_description"), trigger}}});
        return list;
    }

    QDBusConnection FBus;
    uint FVersion;
    QString FSession;
    std::map<QString, QString> FBound;
    QStringList FLog;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<TShortcut>();
    qDBusRegisterMetaType<QList<TShortcut>>();
    // Without an argument the portal claims version 2, so ConfigureShortcuts is available.
    const uint version = argc > 1 ? QString::fromLocal8Bit(argv[1]).toUInt() : 2;
    QDBusConnection bus = QDBusConnection::sessionBus();
    TPortal portal(bus, version);
    // Exits with status 1 if either the object tree or the portal's bus name cannot be taken.
    if (!bus.registerVirtualObject(kPath, &portal, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return 1;
    return app.exec();
}
