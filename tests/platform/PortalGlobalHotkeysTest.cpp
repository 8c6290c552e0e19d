// Global hotkeys through the desktop portal, against a portal of the test tree that
// implements the documented shortcuts interface (KAPTO_SHORTCUTS_PORTAL). With
// KAPTO_REAL_PORTAL set (tests/platform/wayland/with-kde-portal.sh), the Kde test runs
// against KDE Plasma's own portal instead, and the others are skipped.
#include "platform/wayland/PortalGlobalHotkeys.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// Both the test portal and the desktop's own portal claim this bus name, so only one of them can
// run at a time.
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
// The expected triggers in the first test show these codes as Ctrl+F1, Print and Alt+Print.
constexpr TShortCut CtrlF1 = scCtrl | 0x70;
constexpr TShortCut Print = 0x2C;
constexpr TShortCut AltPrint = scAlt | 0x2C;

// Asks the bus daemon whether any process owns the portal name. Start uses it to wait for the test
// portal to appear, and TearDown uses it to wait for the name to be released.
bool NameOwned() {
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kPortal).value();
}

class PortalGlobalHotkeys : public testing::Test {
protected:
    // Each test runs in one mode only. Tests whose names start with "Kde" run only with
    // KAPTO_REAL_PORTAL set, and all others run only without it. rfind(..., 0) == 0 is a prefix
    // test.
    void SetUp() override {
        if (!QDBusConnection::sessionBus().isConnected()) GTEST_SKIP() << "needs a session bus";
        FReal = qEnvironmentVariableIsSet("KAPTO_REAL_PORTAL");
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        if (FReal != (name.rfind("Kde", 0) == 0))
            GTEST_SKIP() << (FReal ? "a test of the test portal" : "needs KDE's portal");
    }

    // The hotkeys connection is dropped before the portal process is killed. TearDown then waits
    // up to 5 s for the name to go, so the next Start's check that no portal owns it holds. The
    // state check makes a second call harmless, which matters because the settings test calls
    // TearDown itself.
    void TearDown() override {
        FHotkeys.reset();
        if (FPortal.state() != QProcess::NotRunning) {
            FPortal.kill();
            FPortal.waitForFinished();
        }
        QDeadlineTimer deadline(5000);
        while (!FReal && NameOwned() && !deadline.hasExpired())
            QTest::qWait(10);
    }

    // Starts the test portal at the given interface version (unless the session's
    // own runs) and connects to it.
    void Start(uint version = 2, const QString& refused = {}) {
        if (!FReal) {
            ASSERT_FALSE(NameOwned()) << "another portal owns the name";
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // KAPTO_PORTAL_REFUSE names keys the test portal refuses to bind; an empty value
            // refuses none. With "Print", shot2 is left unbound.
            env.insert(QStringLiteral("KAPTO_PORTAL_REFUSE"), refused);
            FPortal.setProcessEnvironment(env);
            FPortal.setProcessChannelMode(QProcess::ForwardedChannels);
            // The only argument is the interface version the test portal offers. Version 1 gives
            // no way to open the settings, as the settings test checks.
            FPortal.start(QStringLiteral(KAPTO_SHORTCUTS_PORTAL), {QString::number(version)});
            ASSERT_TRUE(FPortal.waitForStarted());
            QDeadlineTimer deadline(10000);
            while (!NameOwned() && !deadline.hasExpired())
                QTest::qWait(10);
            ASSERT_TRUE(NameOwned()) << "the test portal did not start";
        }
        FHotkeys = TPortalGlobalHotkeys::Connect();
        ASSERT_TRUE(FHotkeys) << "no global shortcuts on the portal";
        // The spies are created after Connect, so they count only signals emitted from then on.
        FBindings = std::make_unique<QSignalSpy>(FHotkeys.get(), &GlobalHotkeys::BindingsChanged);
        FActivated = std::make_unique<QSignalSpy>(FHotkeys.get(), &GlobalHotkeys::Activated);
    }

    // The three hotkeys as the program registers them; waits for the desktop's answer.
    void RegisterThree(TShortCut take = CtrlF1) {
        // Descriptions are given before the keys are registered, and ids are registered in the
        // order 2, 3, 1. Yet the first test expects the portal's log to bind shot1, shot2, shot3
        // in ascending order.
        FHotkeys->Describe(2, QStringLiteral("Capture entire desktop"));
        FHotkeys->Describe(3, QStringLiteral("Capture active window"));
        FHotkeys->Describe(1, QStringLiteral("Capture window or rectangle"));
        // Register answers at once, and the portal binds later. That is why RegisterThree ends by
        // waiting for a BindingsChanged signal.
        EXPECT_TRUE(FHotkeys->Register(2, Print));
        EXPECT_TRUE(FHotkeys->Register(3, AltPrint));
        EXPECT_TRUE(FHotkeys->Register(1, take));
        WaitForBindings();
    }

    // The count is taken on entry, so a BindingsChanged emitted before the call does not count.
    // The loop processes events through qWait for up to 15 s until one more arrives.
    void WaitForBindings() {
        const qsizetype before = FBindings->count();
        QDeadlineTimer deadline(15000);
        while (FBindings->count() == before && !deadline.hasExpired())
            QTest::qWait(10);
        ASSERT_GT(FBindings->count(), before) << "the portal did not answer";
    }

    // A call of the test portal's own interface.
    static QDBusMessage Call(const QString& method, const QVariantList& arguments = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kPortal, QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.kapto.Test"), method);
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call);
    }
    static QStringList Log() {
        // If the call fails, value(0) is an invalid QVariant, so this gives an empty list.
        return Call(QStringLiteral("Log")).arguments().value(0).toStringList();
    }

    std::vector<int> ActivatedIds() {
        std::vector<int> ids;
        // The first argument of each Activated emission is the id, collected in the order the
        // signals arrived.
        for (const QList<QVariant>& signal : *FActivated)
            ids.push_back(signal.at(0).toInt());
        return ids;
    }

    bool FReal = false;
    QProcess FPortal;
    std::unique_ptr<TPortalGlobalHotkeys> FHotkeys;
    std::unique_ptr<QSignalSpy> FBindings;
    std::unique_ptr<QSignalSpy> FActivated;
};

TEST_F(PortalGlobalHotkeys, DesktopBindsTheStoredKeysAsPreferredTriggers) {
    Start();
    RegisterThree();
    EXPECT_TRUE(FHotkeys->DesktopBindsKeys());
    EXPECT_EQ(FHotkeys->BoundTrigger(1), QStringLiteral("Ctrl+F1"));
    EXPECT_EQ(FHotkeys->BoundTrigger(2), QStringLiteral("Print"));
    EXPECT_EQ(FHotkeys->BoundTrigger(3), QStringLiteral("Alt+Print"));
    // The desktop's own portal keeps no log, so the real-portal run stops here.
    if (FReal) return;
    // Each id n appears on the portal as "shotn", followed by its trigger and description.
    EXPECT_EQ(Log(), (QStringList{QStringLiteral("bind shot1 CTRL+F1 Capture window or rectangle"),
                                  QStringLiteral("bind shot2 Print Capture entire desktop"),
                                  QStringLiteral("bind shot3 ALT+Print Capture active window")}));
}

TEST_F(PortalGlobalHotkeys, KeysTheDesktopKeepsStayUnboundAndChangesAreFollowed) {
    Start(2, QStringLiteral("Print"));
    RegisterThree();
    EXPECT_EQ(FHotkeys->BoundTrigger(2), QString());
    EXPECT_EQ(FHotkeys->BoundTrigger(1), QStringLiteral("Ctrl+F1"));

    // The user gives the shot a key in the desktop's settings.
    Call(QStringLiteral("Rebind"), {QStringLiteral("shot2"), QStringLiteral("Meta+P")});
    // The rebind arrives as a further BindingsChanged, and the bound trigger follows it.
    WaitForBindings();
    EXPECT_EQ(FHotkeys->BoundTrigger(2), QStringLiteral("Meta+P"));
}

TEST_F(PortalGlobalHotkeys, ActivationsReportTheirIdOnlyForOurSession) {
    Start();
    RegisterThree();
    // A press of an unknown action produces no signal. So the two valid presses give exactly {3,
    // 1}, in the order they were pressed.
    Call(QStringLiteral("Press"), {QStringLiteral("shot3")});
    Call(QStringLiteral("Press"), {QStringLiteral("unknown")});
    Call(QStringLiteral("Press"), {QStringLiteral("shot1")});
    QDeadlineTimer deadline(10000);
    while (FActivated->count() < 2 && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_EQ(ActivatedIds(), (std::vector<int>{3, 1}));

    // Unregistered, an id is no longer reported.
    FHotkeys->Unregister(3);
    WaitForBindings();
    // The spy is cleared so that only presses after the unregister are counted.
    FActivated->clear();
    Call(QStringLiteral("Press"), {QStringLiteral("shot3")});
    Call(QStringLiteral("Press"), {QStringLiteral("shot1")});
    deadline.setRemainingTime(10000);
    // The loop waits for a single signal. Since shot3 is pressed first, any report of it would put
    // 3 ahead of 1 and fail the comparison.
    while (FActivated->count() < 1 && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_EQ(ActivatedIds(), (std::vector<int>{1}));
}

TEST_F(PortalGlobalHotkeys, ANewKeyBindsAllAnewInAFreshSession) {
    Start();
    RegisterThree();
    FHotkeys->Unregister(1);
    // Changing one key closes the session and binds all three again. So a single wait covers the
    // whole rebind.
    EXPECT_TRUE(FHotkeys->Register(1, scCtrl | scShift | 0x53));
    WaitForBindings();
    EXPECT_EQ(FHotkeys->BoundTrigger(1), QStringLiteral("Ctrl+Shift+s"));
    const QStringList log = Log();
    // The log holds 7 lines: the three binds of the first session, its close, then the binds of
    // the fresh session. Entry 3 is the close, and entry 4 is shot1 again with the new key.
    ASSERT_EQ(log.size(), 7) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log[3], QStringLiteral("close"));
    EXPECT_EQ(log[4], QStringLiteral("bind shot1 CTRL+SHIFT+s Capture window or rectangle"));
}

TEST_F(PortalGlobalHotkeys, KeysWithoutANameOrTakenTwiceAreRefused) {
    Start();
    // 0xFF has no key name and is refused at once. Ctrl+F1, once taken by id 1, is refused for id
    // 2, so only one binding is sent and one wait suffices.
    EXPECT_FALSE(FHotkeys->Register(1, scCtrl | 0xFF));
    EXPECT_TRUE(FHotkeys->Register(1, CtrlF1));
    EXPECT_FALSE(FHotkeys->Register(2, CtrlF1));
    WaitForBindings();
    EXPECT_EQ(FHotkeys->BoundTrigger(1), QStringLiteral("Ctrl+F1"));
    EXPECT_EQ(FHotkeys->BoundTrigger(2), QString());
}

TEST_F(PortalGlobalHotkeys, TheDesktopsSettingsOpenWhereThePortalOffersThem) {
    // Both versions run in one test. TearDown at the end of each pass kills the portal and waits
    // for the name to be released, so the second Start finds it free.
    for (const uint version : {1u, 2u}) {
        SCOPED_TRACE(version);
        Start(version);
        EXPECT_FALSE(FHotkeys->CanOpenSettings()) << "no session yet";
        RegisterThree();
        EXPECT_EQ(FHotkeys->CanOpenSettings(), version >= 2);
        FHotkeys->OpenSettings();
        // For version 1, the short 200 ms wait only confirms that no "configure" arrives. For
        // version 2, it waits up to 10 s for one.
        QDeadlineTimer deadline(version >= 2 ? 10000 : 200);
        while (!Log().contains(QStringLiteral("configure")) && !deadline.hasExpired())
            QTest::qWait(10);
        EXPECT_EQ(Log().contains(QStringLiteral("configure")), version >= 2);
        TearDown();
    }
}

// KDE Plasma 5.27 binds the preferred triggers; a key the user then gives an action in
// System Settings (here through the desktop's shortcut service, as System Settings
// does it) reaches the program, and so do the presses.
TEST_F(PortalGlobalHotkeys, KdeKeysGivenInTheDesktopsSettingsAreFollowedAndPressed) {
    Start();
    RegisterThree();
    // Plasma answers first with the keys it had, then tells the ones it bound.
    QDeadlineTimer bound(15000);
    while (FHotkeys->BoundTrigger(3).isEmpty() && !bound.hasExpired())
        QTest::qWait(10);
    EXPECT_EQ(FHotkeys->BoundTrigger(1), QStringLiteral("Ctrl+F1"));
    EXPECT_EQ(FHotkeys->BoundTrigger(2), QStringLiteral("Print"));
    EXPECT_EQ(FHotkeys->BoundTrigger(3), QStringLiteral("Alt+Print"));
    // Runs gdbus against the desktop's global shortcut service on the session bus. It returns the
    // tool's exit code, which is non-zero when the call fails.
    const auto kglobalaccel = [](const QStringList& arguments) {
        return QProcess::execute(QStringLiteral("gdbus"),
                                 QStringList{QStringLiteral("call"), QStringLiteral("--session"),
                                             QStringLiteral("--dest"),
                                             QStringLiteral("org.kde.kglobalaccel")} +
                                     arguments);
    };
    // toCombined packs modifiers and key into one int, the form the key list below carries.
    const int metaShiftK = (Qt::META | Qt::SHIFT | Qt::Key_K).toCombined();
    // The first argument names the action by component and action id. The action id is "shot1",
    // the same name the portal gives id 1. The two friendly names are left empty.
    ASSERT_EQ(kglobalaccel({QStringLiteral("--object-path"), QStringLiteral("/kglobalaccel"),
                            QStringLiteral("--method"),
                            QStringLiteral("org.kde.KGlobalAccel.setForeignShortcut"),
                            QStringLiteral("['kapto', 'shot1', '', '']"),
                            QStringLiteral("[%1]").arg(metaShiftK)}),
              0);
    QDeadlineTimer deadline(15000);
    // Polls while the old trigger is still shown, since the change reaches the program
    // asynchronously through the portal.
    while (FHotkeys->BoundTrigger(1) == QLatin1String("Ctrl+F1") && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_EQ(FHotkeys->BoundTrigger(1), QStringLiteral("Meta+Shift+K"));

    // invokeShortcut on the component object presses shot3 as the desktop would.
    ASSERT_EQ(kglobalaccel({QStringLiteral("--object-path"), QStringLiteral("/component/kapto"),
                            QStringLiteral("--method"),
                            QStringLiteral("org.kde.kglobalaccel.Component.invokeShortcut"),
                            QStringLiteral("shot3")}),
              0);
    deadline.setRemainingTime(15000);
    while (FActivated->isEmpty() && !deadline.hasExpired())
        QTest::qWait(10);
    EXPECT_EQ(ActivatedIds(), (std::vector<int>{3}));
}

} // namespace
