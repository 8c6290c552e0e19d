// A Secret Service that never answers, as a keyring daemon does while its prompt
// waits for someone: it owns org.freedesktop.secrets on the session bus and takes
// every call to any of its objects without ever replying. Prints "READY" once the
// name is owned, "TAKEN" when it is not free; runs until it is killed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>

#include <cstdio>

namespace {

class TSilentService : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return QString(); }
    // Handled, never answered: the caller waits until its own time-out.
    bool handleMessage(const QDBusMessage& AMessage, const QDBusConnection&) override {
        AMessage.setDelayedReply(true);
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    TSilentService service;
    if (!bus.isConnected() ||
        !bus.registerVirtualObject(QStringLiteral("/"), &service, QDBusConnection::SubPath) ||
        !bus.registerService(QStringLiteral("org.freedesktop.secrets"))) {
        std::puts("TAKEN");
        return 1;
    }
    std::puts("READY");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
