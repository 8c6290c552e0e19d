#pragma once
// A private session bus for one kapto, with a keyring on it: gnome-keyring with its
// login keyring unlocked, or a Secret Service that never answers (a keyring stuck
// behind a prompt nobody answers). Every process is killed by its PID at the end.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

class TPrivateKeyring {
public:
    enum class TKind { Unlocked, Silent };

    TPrivateKeyring() = default;
    ~TPrivateKeyring();
    TPrivateKeyring(const TPrivateKeyring&) = delete;
    TPrivateKeyring& operator=(const TPrivateKeyring&) = delete;

    // Starts the bus and the keyring; the reason on failure.
    bool Start(TKind AKind, QString* AError);
    // Stores a password as kapto's keyring entries name it (Unlocked only).
    bool Store(const QString& AServer, const QString& AUser, const QString& APassword);
    // AEnvironment with this bus as the session bus.
    QProcessEnvironment Environment(QProcessEnvironment AEnvironment) const;

private:
    bool WaitForKeyring();

    QTemporaryDir FDir;
    QProcess FBus;
    QProcess FKeyring;
    QString FAddress;
};
