#pragma once
// Global hotkeys through the desktop portal's shortcuts
// (org.freedesktop.portal.GlobalShortcuts: KDE Plasma, GNOME, Hyprland). The desktop
// binds the keys: the registered ones go to it as preferred triggers, and what it
// bound is read from its answer and from its change notices. A change of the
// registrations binds them all anew in a fresh session, once the event loop runs.

#include "platform/GlobalHotkeys.h"

#include <map>
#include <memory>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QVariantMap>

// One entry of the portal's shortcut lists, a(sa{sv}).
struct TPortalShortcut {
    QString Id;
    QVariantMap Properties;
};
Q_DECLARE_METATYPE(TPortalShortcut)

class TPortalGlobalHotkeys final : public GlobalHotkeys {
    Q_OBJECT
public:
    // The service where the session bus has a portal offering global shortcuts;
    // null otherwise (no bus, no portal, or a portal without them).
    static std::unique_ptr<TPortalGlobalHotkeys> Connect(int timeoutMs = 5000);
    TPortalGlobalHotkeys(QDBusConnection bus, uint version);
    ~TPortalGlobalHotkeys() override;

    void Describe(int id, const QString& description) override;
    bool Register(int id, TShortCut shortCut) override;
    void Unregister(int id) override;
    bool DesktopBindsKeys() const override { return true; }
    QString BoundTrigger(int id) const override;
    // Offered from version 2 of the interface on, once a session exists.
    bool CanOpenSettings() const override;
    void OpenSettings() override;

private slots:
    void OnResponse(uint response, const QVariantMap& results);
    void OnActivated(const QDBusMessage& message);
    void OnShortcutsChanged(const QDBusMessage& message);

private:
    enum class TStep { None, CreateSession, Bind };
    struct TEntry {
        QString Trigger;
        QString Description;
    };

    void ScheduleBind();
    void StartBind();
    void SendRequest(TStep step, const QString& method, const QVariantList& arguments,
                     QVariantMap options);
    void ListenToRequest(bool listen);
    void CloseSession();
    // The registered keys as the portal takes them.
    QList<TPortalShortcut> Shortcuts() const;
    void TakeBound(const QList<TPortalShortcut>& shortcuts);
    static QString ShortcutId(int id);

    QDBusConnection FBus;
    uint FVersion;
    std::map<int, TEntry> FEntries;
    std::map<int, QString> FDescriptions;
    std::map<QString, QString> FBound; // shortcut id -> trigger description
    QString FSession;
    QString FRequestPath;
    TStep FStep = TStep::None;
    bool FScheduled = false;
    bool FChangedMeanwhile = false;
};
