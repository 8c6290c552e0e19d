/*
 * Keeps the registered keys in FEntries and, after any change, binds all of them anew through the
 * portal. The binding runs on a zero-delay timer: StartBind closes the old session and sends a
 * CreateSession request, and that answer triggers a BindShortcuts request. Each portal request
 * replies with a path and later delivers a Response signal to OnResponse, with FStep recording
 * which request is pending. Changes made while a request is pending only set FChangedMeanwhile,
 * and the chain restarts once the answer arrives. What the desktop actually bound lands in FBound,
 * from the Bind answer and from ShortcutsChanged. Activated signals from our own session are
 * turned back into integer ids.
 */
#include "platform/wayland/PortalGlobalHotkeys.h"

#include "platform/KeyBindingText.h"
#include "platform/wayland/PortalNames.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QRandomGenerator>
#include <QTimer>

namespace {
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString kSession = QStringLiteral("org.freedesktop.portal.Session");

// Masked to 31 bits, so the number is never negative. Each request gets a fresh token, so its
// handle path differs from any earlier request's path.
QString NewToken() {
    return QStringLiteral("kapto%1").arg(QRandomGenerator::global()->generate() & 0x7fffffff);
}

// A handle the portal gives as a string or as an object path.
QString HandlePath(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

// Signal arguments may still be an undemarshalled QDBusArgument; an already converted list is
// taken as it is.
QList<TPortalShortcut> ShortcutList(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<QDBusArgument>())
        return qdbus_cast<QList<TPortalShortcut>>(value.value<QDBusArgument>());
    return value.value<QList<TPortalShortcut>>();
}
} // namespace

// Id, then Properties, as the (sa{sv}) structure; the reading operator below must keep the same
// order.
QDBusArgument& operator<<(QDBusArgument& argument, const TPortalShortcut& shortcut) {
    argument.beginStructure();
    argument << shortcut.Id << shortcut.Properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TPortalShortcut& shortcut) {
    argument.beginStructure();
    argument >> shortcut.Id >> shortcut.Properties;
    argument.endStructure();
    return argument;
}

// Reads the interface's version property with one blocking call of at most timeoutMs. An error
// reply, an empty reply, or a version of 0 (also what a non-number converts to) yields null.
std::unique_ptr<TPortalGlobalHotkeys> TPortalGlobalHotkeys::Connect(int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return nullptr;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kPortalService, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kShortcuts << QStringLiteral("version");
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return nullptr;
    const uint version = reply.arguments().first().value<QDBusVariant>().variant().toUInt();
    if (version == 0) return nullptr;
    return std::make_unique<TPortalGlobalHotkeys>(bus, version);
}

TPortalGlobalHotkeys::TPortalGlobalHotkeys(QDBusConnection bus, uint version)
    : FBus(std::move(bus)), FVersion(version) {
    // Registered before any signal is connected, so the shortcut lists in incoming messages can be
    // demarshalled.
    qDBusRegisterMetaType<TPortalShortcut>();
    qDBusRegisterMetaType<QList<TPortalShortcut>>();
    // Both signals are heard for every session on the fixed portal path; the handlers keep only
    // those naming FSession.
    FBus.connect(kPortalService, kPortalPath, kShortcuts, QStringLiteral("Activated"), this,
                 SLOT(OnActivated(QDBusMessage)));
    FBus.connect(kPortalService, kPortalPath, kShortcuts, QStringLiteral("ShortcutsChanged"), this,
                 SLOT(OnShortcutsChanged(QDBusMessage)));
}

TPortalGlobalHotkeys::~TPortalGlobalHotkeys() {
    // Stops hearing any pending request first, then closes the session so the desktop drops its
    // bindings.
    ListenToRequest(false);
    CloseSession();
}

QString TPortalGlobalHotkeys::ShortcutId(int id) {
    // The portal's id for a key, e.g. 3 becomes "shot3"; OnActivated and BoundTrigger map back
    // through the same form.
    return QStringLiteral("shot%1").arg(id);
}

void TPortalGlobalHotkeys::Describe(int id, const QString& description) {
    // Read only by later Register calls: an id that is already registered keeps its old
    // description until it is registered again.
    FDescriptions[id] = description;
}

// Refuses a key that has no portal trigger form or that another id already uses. Registering the
// same id again replaces its entry. True only means the key is queued; the desktop may still bind
// another key, or none.
bool TPortalGlobalHotkeys::Register(int id, TShortCut shortCut) {
    const QString trigger = PortalTrigger(shortCut);
    if (trigger.isEmpty()) return false;
    for (const auto& [other, entry] : FEntries)
        if (other != id && entry.Trigger == trigger) return false;
    const auto described = FDescriptions.find(id);
    FEntries[id] = {trigger, described != FDescriptions.end() ? described->second : ShortcutId(id)};
    ScheduleBind();
    return true;
}

void TPortalGlobalHotkeys::Unregister(int id) {
    // Only an actual removal triggers a new binding.
    if (FEntries.erase(id)) ScheduleBind();
}

// Empty until the desktop reports what it bound for this id.
QString TPortalGlobalHotkeys::BoundTrigger(int id) const {
    const auto found = FBound.find(ShortcutId(id));
    return found != FBound.end() ? found->second : QString();
}

bool TPortalGlobalHotkeys::CanOpenSettings() const {
    return FVersion >= 2 && !FSession.isEmpty();
}

void TPortalGlobalHotkeys::OpenSettings() {
    if (!CanOpenSettings()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kPortalService, kPortalPath, kShortcuts,
                                                       QStringLiteral("ConfigureShortcuts"));
    // An empty parent window string and no options; the call does not wait for the result.
    call << QVariant::fromValue(QDBusObjectPath(FSession)) << QString() << QVariantMap();
    FBus.call(call, QDBus::NoBlock);
}

// Several changes within one turn of the event loop lead to a single StartBind.
void TPortalGlobalHotkeys::ScheduleBind() {
    if (FScheduled) return;
    FScheduled = true;
    QTimer::singleShot(0, this, &TPortalGlobalHotkeys::StartBind);
}

void TPortalGlobalHotkeys::StartBind() {
    // Cleared first, so that a change made during the binding schedules a new one.
    FScheduled = false;
    if (FStep != TStep::None) {
        // The answer to the request under way starts the next binding.
        FChangedMeanwhile = true;
        return;
    }
    // Closing the previous session also empties FBound until the new answer arrives.
    CloseSession();
    // With nothing registered no session is made, and listeners learn that nothing is bound.
    if (FEntries.empty()) {
        FBound.clear();
        emit BindingsChanged();
        return;
    }
    // The same token each time: KDE Plasma keeps the keys a user gave a program
    // without an application id under its session's token. Plasma 5.27 takes the
    // shortcuts when the session is made, as the interface's first drafts had it.
    SendRequest(TStep::CreateSession, QStringLiteral("CreateSession"), {},
                {{QStringLiteral("session_handle_token"), QStringLiteral("kapto")},
                 {QStringLiteral("shortcuts"), QVariant::fromValue(Shortcuts())}});
}

// FStep is set before the call is sent. The completion does not come back through the call's reply
// but through the request's Response signal, which reaches OnResponse.
void TPortalGlobalHotkeys::SendRequest(TStep step, const QString& method,
                                       const QVariantList& arguments, QVariantMap options) {
    const QString token = NewToken();
    options.insert(QStringLiteral("handle_token"), token);
    FStep = step;
    // Listening before asking, so that a quick answer is not missed.
    FRequestPath = PortalHandlePath(FBus, QStringLiteral("request"), token);
    ListenToRequest(true);
    QDBusMessage call =
        QDBusMessage::createMethodCall(kPortalService, kPortalPath, kShortcuts, method);
    call.setArguments(arguments);
    call << options;
    auto* watcher = new QDBusPendingCallWatcher(FBus.asyncCall(call), this);
    // Copied so that a reply to a request that has since been superseded, whose path no longer
    // matches, is ignored.
    const QString asked = FRequestPath;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, asked, method](QDBusPendingCallWatcher*) {
                watcher->deleteLater();
                if (FRequestPath != asked) return;
                const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
                if (reply.isError()) {
                    qWarning("Kapto: the desktop portal refused %s: %s", qPrintable(method),
                             qPrintable(reply.error().message()));
                    // A refused call is treated as a failed answer (2), so the chain ends through
                    // OnResponse just as a portal failure would.
                    OnResponse(2, {});
                    return;
                }
                // Older portals choose the path themselves.
                const QString given = reply.value().path();
                if (!given.isEmpty() && given != FRequestPath) {
                    ListenToRequest(false);
                    FRequestPath = given;
                    ListenToRequest(true);
                }
            });
}

void TPortalGlobalHotkeys::ListenToRequest(bool listen) {
    // With no request path this does nothing, so the destructor and OnResponse can call it at any
    // time.
    if (FRequestPath.isEmpty()) return;
    if (listen)
        FBus.connect(kPortalService, FRequestPath, kPortalRequest, QStringLiteral("Response"), this,
                     SLOT(OnResponse(uint, QVariantMap)));
    else
        FBus.disconnect(kPortalService, FRequestPath, kPortalRequest, QStringLiteral("Response"),
                        this, SLOT(OnResponse(uint, QVariantMap)));
}

// The portal's response codes: 0 means success, 1 means cancelled, and any other value is a
// failure. Each answer ends the pending step before deciding what comes next.
void TPortalGlobalHotkeys::OnResponse(uint response, const QVariantMap& results) {
    ListenToRequest(false);
    FRequestPath.clear();
    const TStep step = FStep;
    FStep = TStep::None;
    if (step == TStep::CreateSession && response == 0)
        FSession = HandlePath(results.value(QStringLiteral("session_handle")));
    // Registrations changed during the request, so this answer is dropped and binding restarts;
    // StartBind closes the session just made.
    if (FChangedMeanwhile) {
        FChangedMeanwhile = false;
        StartBind();
        return;
    }
    // A failed step, or a session answer without a handle, leaves nothing bound. A cancel (1) is
    // the user's choice and is not logged.
    if (response != 0 || (step == TStep::CreateSession && FSession.isEmpty())) {
        if (response != 1)
            qWarning("Kapto: the desktop portal did not bind the shortcuts (answer %u)", response);
        FBound.clear();
        emit BindingsChanged();
        return;
    }
    if (step == TStep::CreateSession) {
        // The second step sends the same list as CreateSession did, now bound to the new session.
        SendRequest(TStep::Bind, QStringLiteral("BindShortcuts"),
                    {QVariant::fromValue(QDBusObjectPath(FSession)),
                     QVariant::fromValue(Shortcuts()), QString()},
                    {});
        return;
    }
    // Only the Bind step reaches here: its results list what the desktop bound.
    TakeBound(ShortcutList(results.value(QStringLiteral("shortcuts"))));
}

QList<TPortalShortcut> TPortalGlobalHotkeys::Shortcuts() const {
    QList<TPortalShortcut> shortcuts;
    // Ordered by id, because FEntries is a std::map.
    for (const auto& [id, entry] : FEntries)
        shortcuts.append({ShortcutId(id),
                          {{QStringLiteral("description"), entry.Description},
                           {QStringLiteral("preferred_trigger"), entry.Trigger}}});
    return shortcuts;
}

void TPortalGlobalHotkeys::TakeBound(const QList<TPortalShortcut>& shortcuts) {
    // Replaced wholesale: an id missing from the list counts as unbound.
    FBound.clear();
    for (const TPortalShortcut& shortcut : shortcuts)
        FBound[shortcut.Id] =
            shortcut.Properties.value(QStringLiteral("trigger_description")).toString();
    emit BindingsChanged();
}

void TPortalGlobalHotkeys::OnActivated(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // Arguments are the session handle and the shortcut id; signals from other sessions or with
    // too few arguments are ignored.
    if (arguments.size() < 2 || FSession.isEmpty() || HandlePath(arguments[0]) != FSession) return;
    const QString shortcut = arguments[1].toString();
    // The id is found by comparing each entry's ShortcutId, so an unknown id emits nothing.
    for (const auto& [id, entry] : FEntries)
        if (ShortcutId(id) == shortcut) {
            emit Activated(id);
            return;
        }
}

void TPortalGlobalHotkeys::OnShortcutsChanged(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    // The desktop changed the keys, e.g. from its settings; the list replaces FBound like a Bind
    // answer.
    if (arguments.size() < 2 || FSession.isEmpty() || HandlePath(arguments[0]) != FSession) return;
    TakeBound(ShortcutList(arguments[1]));
}

void TPortalGlobalHotkeys::CloseSession() {
    if (FSession.isEmpty()) return;
    // Close does not wait for an answer; the session and its bindings are forgotten here at once.
    FBus.call(
        QDBusMessage::createMethodCall(kPortalService, FSession, kSession, QStringLiteral("Close")),
        QDBus::NoBlock);
    FSession.clear();
    FBound.clear();
}
