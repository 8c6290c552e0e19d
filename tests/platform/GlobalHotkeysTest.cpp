// Global hotkeys on the test X server: real key presses through xdotool, and a second
// X client that competes for the keys.
#include "platform/GlobalHotkeys.h"

#include "platform/ForeignXClient.h"
#include "support/TestWindows.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <vector>

namespace {

constexpr TShortCut CtrlF1 = scCtrl | 0x70;
constexpr TShortCut CtrlF2 = scCtrl | 0x71;
constexpr TShortCut Print = 0x2C;
constexpr TShortCut AltPrint = scAlt | 0x2C;

class GlobalHotkeysTest : public testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("DISPLAY")) GTEST_SKIP() << "needs an X server";
        FHotkeys = GlobalHotkeys::Create();
        FSpy = std::make_unique<QSignalSpy>(FHotkeys.get(), &GlobalHotkeys::Activated);
    }

    static void Xdotool(const QStringList& args) {
        ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << "xdotool failed";
    }

    // The ids reported after typing keys (xdotool key syntax, e.g. "ctrl+F1").
    std::vector<int> Type(const QString& keys) {
        FSpy->clear();
        Xdotool({QStringLiteral("key"), keys});
        FSpy->wait(3000);
        QTest::qWait(100); // a second report would arrive by now
        std::vector<int> ids;
        for (const QList<QVariant>& args : *FSpy)
            ids.push_back(args.at(0).toInt());
        return ids;
    }

    std::unique_ptr<GlobalHotkeys> FHotkeys;
    std::unique_ptr<QSignalSpy> FSpy;
};

using Ids = std::vector<int>;

TEST_F(GlobalHotkeysTest, ReportsTheIdOfEachRegisteredCombinationOnly) {
    ASSERT_TRUE(FHotkeys->Register(1, CtrlF1));
    ASSERT_TRUE(FHotkeys->Register(2, Print));
    ASSERT_TRUE(FHotkeys->Register(3, AltPrint));
    EXPECT_EQ(Type("ctrl+F1"), Ids{1});
    EXPECT_EQ(Type("Print"), Ids{2});
    EXPECT_EQ(Type("alt+Print"), Ids{3});
    EXPECT_EQ(Type("F1"), Ids{});
    EXPECT_EQ(Type("ctrl+shift+F1"), Ids{});
}

TEST_F(GlobalHotkeysTest, CapsLockAndNumLockDoNotMatter) {
    ASSERT_TRUE(FHotkeys->Register(1, CtrlF1));
    ASSERT_TRUE(FHotkeys->Register(2, Print));
    Xdotool({"key", "Caps_Lock"});
    EXPECT_EQ(Type("ctrl+F1"), Ids{1});
    Xdotool({"key", "Num_Lock"});
    EXPECT_EQ(Type("ctrl+F1"), Ids{1});
    EXPECT_EQ(Type("Print"), Ids{2});
    Xdotool({"key", "Caps_Lock", "Num_Lock"});
}

TEST_F(GlobalHotkeysTest, KeyHeldByAnotherClientFailsAndLeavesNoGrabBehind) {
    {
        TForeignXClient other;
        ASSERT_TRUE(other.Grab(CtrlF2));
        EXPECT_FALSE(FHotkeys->Register(1, CtrlF2));
    }
    {
        // Only the NumLock variant is taken: the variants we did get must be undone.
        TForeignXClient other;
        ASSERT_TRUE(other.Grab(CtrlF2, true));
        EXPECT_FALSE(FHotkeys->Register(1, CtrlF2));
    }
    EXPECT_TRUE(TForeignXClient().IsFree(CtrlF2));
    EXPECT_EQ(Type("ctrl+F2"), Ids{});
    // Nothing of the failed attempts stays registered under the id.
    ASSERT_TRUE(FHotkeys->Register(2, CtrlF2));
    EXPECT_EQ(Type("ctrl+F2"), Ids{2});
}

TEST_F(GlobalHotkeysTest, UnregisterAndDestructionReleaseTheKeys) {
    TForeignXClient other;
    ASSERT_TRUE(FHotkeys->Register(1, CtrlF1));
    EXPECT_FALSE(other.IsFree(CtrlF1));
    FHotkeys->Unregister(1);
    FHotkeys->Unregister(1); // unknown ids are ignored
    EXPECT_TRUE(other.IsFree(CtrlF1));
    EXPECT_EQ(Type("ctrl+F1"), Ids{});

    ASSERT_TRUE(FHotkeys->Register(1, CtrlF1));
    FSpy.reset();
    FHotkeys.reset();
    EXPECT_TRUE(other.IsFree(CtrlF1));
}

TEST_F(GlobalHotkeysTest, OneIdPerCombinationAndOneCombinationPerId) {
    TForeignXClient other;
    ASSERT_TRUE(FHotkeys->Register(1, CtrlF1));
    // A second id on the same keys would be indistinguishable and unregister both.
    EXPECT_FALSE(FHotkeys->Register(2, CtrlF1));
    // Registering an id again moves it to the new keys.
    ASSERT_TRUE(FHotkeys->Register(1, CtrlF2));
    EXPECT_TRUE(other.IsFree(CtrlF1));
    EXPECT_EQ(Type("ctrl+F2"), Ids{1});
    // Keys without a counterpart cannot be registered.
    EXPECT_FALSE(FHotkeys->Register(3, 0));
    EXPECT_FALSE(FHotkeys->Register(3, scCtrl));
    EXPECT_FALSE(FHotkeys->Register(3, scCtrl | 0xFF));
}

// Keyboard auto-repeat presses a held key again and again; one press is one report,
// and the next press after the release is reported again.
TEST_F(GlobalHotkeysTest, AHeldKeyIsReportedOnce) {
    ASSERT_TRUE(FHotkeys->Register(1, Print));
    ASSERT_TRUE(FHotkeys->Register(2, CtrlF1));
    for (const char* keys : {"Print", "ctrl+F1"}) {
        FSpy->clear();
        Xdotool({"keydown", keys});
        QTest::qWait(1500); // well past the server's repeat delay
        Xdotool({"keyup", keys});
        // The press is reported at some point; repeats during the hold never are.
        WaitFor([&] { return !FSpy->isEmpty(); });
        EXPECT_EQ(FSpy->size(), 1) << keys;
    }
    EXPECT_EQ(Type("Print"), Ids{1});
    EXPECT_EQ(Type("Print"), Ids{1});
}

// Puts the keysyms first and second on the keys of Q and W (key codes 24 and 25).
bool MapQAndW(const char* first, const char* second) {
    return QProcess::execute(QStringLiteral("xmodmap"),
                             {"-e", QStringLiteral("keycode 24 = %1").arg(first), "-e",
                              QStringLiteral("keycode 25 = %1").arg(second)}) == 0;
}

// A new keyboard layout may put the key elsewhere: the grab follows the key.
TEST_F(GlobalHotkeysTest, FollowsTheKeyWhenTheKeyboardMappingChanges) {
    constexpr TShortCut CtrlQ = scCtrl | 0x51;
    ASSERT_TRUE(FHotkeys->Register(1, CtrlQ));
    struct TRestore {
        ~TRestore() { MapQAndW("q Q", "w W"); }
    } restore;
    // The mapping notice reaches us through the event loop some time after the change:
    // until then the grab sits on the old key, and ctrl+q is not reported.
    const auto reportedOnceRemapped = [&] {
        return WaitFor([&] { return Type("ctrl+q") == Ids{1}; }, 10000);
    };
    ASSERT_TRUE(MapQAndW("w W", "q Q"));
    EXPECT_TRUE(reportedOnceRemapped());
    EXPECT_EQ(Type("ctrl+w"), Ids{});
    ASSERT_TRUE(MapQAndW("q Q", "w W"));
    EXPECT_TRUE(reportedOnceRemapped());
}

// Ctrl+F1 registered, and a window of ours on screen standing in for the capture
// overlay, which grabs the keyboard while it is open.
class GlobalHotkeysOverlayTest : public GlobalHotkeysTest {
protected:
    void SetUp() override {
        GlobalHotkeysTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(FHotkeys->Register(1, CtrlF1));
        FOverlay.resize(200, 200);
        FOverlay.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FOverlay));
    }
    void TearDown() override {
        if (FOverlay.windowHandle()) GrabKeyboard(false);
    }
    bool GrabKeyboard(bool grab) {
        const bool ok = FOverlay.windowHandle()->setKeyboardGrabEnabled(grab);
        QGuiApplication::sync(); // Qt would send an ungrab only with its next request
        return ok;
    }

    QWidget FOverlay;
};

TEST_F(GlobalHotkeysOverlayTest, SilentWhileOurWindowGrabsTheKeyboard) {
    ASSERT_TRUE(GrabKeyboard(true));
    EXPECT_EQ(Type("ctrl+F1"), Ids{});
    GrabKeyboard(false);
    EXPECT_EQ(Type("ctrl+F1"), Ids{1});
}

// Answering a hotkey by opening the overlay means grabbing the keyboard while the
// hotkey is still held down.
TEST_F(GlobalHotkeysOverlayTest, ReceiverCanGrabTheKeyboardWhileTheKeyIsDown) {
    bool grabbed = false;
    QObject::connect(FHotkeys.get(), &GlobalHotkeys::Activated, &FOverlay,
                     [&] { grabbed = GrabKeyboard(true); });
    Xdotool({"keydown", "ctrl+F1"});
    EXPECT_TRUE(FSpy->wait(1000));
    Xdotool({"keyup", "ctrl+F1"});
    EXPECT_TRUE(grabbed);
}

TEST(GlobalHotkeysWithoutX, RegistrationsFailQuietly) {
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":4711"); // no such server
    const std::unique_ptr<GlobalHotkeys> hotkeys = GlobalHotkeys::Create();
    qputenv("DISPLAY", display);
    EXPECT_FALSE(hotkeys->Register(1, CtrlF1));
    hotkeys->Unregister(1);
}

} // namespace
