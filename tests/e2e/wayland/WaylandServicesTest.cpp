// The running program with the desktop's services on sway (with-wayland-stack.sh
// --with mako,waybar): a shot's notices go to the notification service with the
// toast's texts; a shot sent to the clipboard lands there though no window of the
// program has the focus (the tray holds the program: no options window opens); the
// tray icon is listed by the bar's watcher and its menu's "Options" opens the
// options window.

#include "e2e/KaptoSandbox.h"
#include "platform/wayland/StackTools.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(30);
    }
    return true;
}

QByteArray Output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return p.readAllStandardOutput();
}

// The item names the bar's StatusNotifierItem watcher lists.
QStringList TrayItems() {
    QDBusInterface watcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                           QStringLiteral("/StatusNotifierWatcher"),
                           QStringLiteral("org.kde.StatusNotifierWatcher"));
    return watcher.property("RegisteredStatusNotifierItems").toStringList();
}

// The id of the dbusmenu entry labelled label within a GetLayout node, or -1.
int MenuEntry(const QDBusArgument& node, const QString& label) {
    int id = -1;
    QVariantMap properties;
    QVariantList children;
    node.beginStructure();
    node >> id >> properties >> children;
    node.endStructure();
    if (properties.value(QStringLiteral("label")).toString().remove(u'&') == label) return id;
    for (const QVariant& child : children) {
        // Each child comes as a variant holding the entry's structure.
        const QVariant v =
            child.canConvert<QDBusVariant>() ? child.value<QDBusVariant>().variant() : child;
        const QDBusArgument inner = v.value<QDBusArgument>();
        const int found = MenuEntry(inner, label);
        if (found >= 0) return found;
    }
    return -1;
}

class WaylandServices : public ::testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariable("KAPTO_STACK_SERVICES").split(u',').contains(u"mako"))
            GTEST_SKIP() << "needs scripts/with-wayland-stack.sh --with mako,waybar";
        Env = Box.Environment();
        Env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        Env.remove(QStringLiteral("DISPLAY"));
    }

    TKaptoSandbox Box;
    QProcessEnvironment Env;
};

TEST_F(WaylandServices, ShotNoticesGoToTheNotificationService) {
    TConfiguration config = Box.ShotConfig();
    config.ShowMessage = true;
    ASSERT_TRUE(Box.WriteConfig(config));
    const TKaptoSandbox::TRun run = Box.Command({QStringLiteral("desktop")}, Env, 30000);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    ASSERT_TRUE(Box.WaitForShot(1, nullptr, 30000));
    // The toast's own text, from the program.
    QByteArray list;
    EXPECT_TRUE(WaitUntil([&] {
        list = Output(QStringLiteral("makoctl"), {QStringLiteral("list")});
        return list.contains("\"Sent to File\"") && list.contains("\"Kapto\"");
    })) << list.toStdString();
}

TEST_F(WaylandServices, ShotSentToTheClipboardWithoutAWindowLandsThere) {
    TConfiguration config = Box.ShotConfig();
    config.Destinations = {TSendToDestination::destFile, TSendToDestination::destClipboard};
    ASSERT_TRUE(Box.WriteConfig(config));
    const TKaptoSandbox::TRun run = Box.Command({QStringLiteral("desktop")}, Env, 30000);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QImage shot;
    ASSERT_TRUE(Box.WaitForShot(1, &shot, 30000));

    QByteArray types;
    ASSERT_TRUE(WaitUntil([&] {
        types = Output(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")});
        return types.contains("image/png");
    })) << types.toStdString();
    EXPECT_TRUE(types.contains("image/bmp")) << types.toStdString();
    const QImage pasted = QImage::fromData(
        Output(QStringLiteral("wl-paste"), {QStringLiteral("-t"), QStringLiteral("image/png")}),
        "PNG");
    ASSERT_FALSE(pasted.isNull());
    EXPECT_EQ(pasted.convertToFormat(QImage::Format_RGB32),
              shot.convertToFormat(QImage::Format_RGB32));

    // Another program's copy replaces it; the next shot takes the clipboard back.
    QProcess::execute(QStringLiteral("wl-copy"), {QStringLiteral("some text")});
    EXPECT_TRUE(WaitUntil(
        [&] { return Output(QStringLiteral("wl-paste"), {QStringLiteral("-n")}) == "some text"; }));
    ASSERT_EQ(Box.Command({QStringLiteral("desktop")}, Env, 30000).ExitCode, 0);
    ASSERT_TRUE(Box.WaitForShot(2, nullptr, 30000));
    EXPECT_TRUE(WaitUntil([&] {
        return Output(QStringLiteral("wl-paste"), {QStringLiteral("--list-types")})
            .contains("image/png");
    }));
}

TEST_F(WaylandServices, TrayIconIsListedAndItsMenuOpensTheOptions) {
    ASSERT_TRUE(Box.WriteConfig(Box.ShotConfig()));
    Box.Start(Env);
    QStringList items;
    ASSERT_TRUE(WaitUntil([&] { return !(items = TrayItems()).isEmpty(); }));
    ASSERT_EQ(items.size(), 1) << items.join(u' ').toStdString();
    // "service/path" or the service alone (then at the usual path).
    const QString item = items.front();
    const qsizetype slash = item.indexOf(u'/');
    const QString service = slash < 0 ? item : item.left(slash);
    const QString path = slash < 0 ? QStringLiteral("/StatusNotifierItem") : item.mid(slash);
    // With a tray the options window does not open by itself.
    const auto optionsShown = [] {
        return Output(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")})
            .contains("\"Kapto - Options\"");
    };
    EXPECT_FALSE(optionsShown());

    QDBusInterface sni(service, path, QStringLiteral("org.kde.StatusNotifierItem"));
    const QString menuPath = sni.property("Menu").value<QDBusObjectPath>().path();
    ASSERT_FALSE(menuPath.isEmpty());
    QDBusMessage layout = QDBusMessage::createMethodCall(
        service, menuPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("GetLayout"));
    layout << 0 << -1 << QStringList();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(layout);
    ASSERT_EQ(reply.arguments().size(), 2) << reply.errorMessage().toStdString();
    const int options =
        MenuEntry(reply.arguments().at(1).value<QDBusArgument>(), QStringLiteral("Options"));
    ASSERT_GE(options, 0);
    QDBusMessage click = QDBusMessage::createMethodCall(
        service, menuPath, QStringLiteral("com.canonical.dbusmenu"), QStringLiteral("Event"));
    click << options << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0)) << 0u;
    QDBusConnection::sessionBus().call(click);
    EXPECT_TRUE(WaitUntil(optionsShown));
}

} // namespace
