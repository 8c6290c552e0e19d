/*
 * Drives the main options form, built on a fake hotkey service and the shared Config. The
 * TMainForm constructor already reads Config, builds the page tree and registers three hotkeys, so
 * Config and the fake's Taken set must be prepared before Create. Tests then act through the tree,
 * the hotkey field, the refresh button, the tray menu and the socket command entry points. They
 * read back Config, the fake's Registered map and widget visibility. Modal dialogs are answered by
 * handlers armed beforehand with WhenModal.
 */
#include "shell/ShellTestSupport.h"

#include "controls/ToolBtn.h"
#include "controls/TreeView32.h"
#include "core/TCapture.h"
#include "core/UCommon.h"
#include "delivery/ModalDriver.h"
#include "delivery/UMessage.h"
#include "platform/ShortCut.h"
#include "shell/HotKeyEdit.h"
#include "shell/UHowTo.h"
#include "shell/UMain.h"
#include "support/TestWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStackedWidget>
#include <QTest>

namespace {

// Ctrl+F1 is what the form registers when a test leaves Config.Hotkey alone, as the creation test
// shows; Print and Alt+Print are registered beside it in every case shown here.
constexpr TShortCut kCtrlF1 = scCtrl | 0x70;
constexpr TShortCut kCtrlF2 = scCtrl | 0x71;
constexpr TShortCut kPrint = VK_SNAPSHOT;
constexpr TShortCut kAltPrint = scAlt | VK_SNAPSHOT;

class MainForm : public ShellTest {
protected:
    // Makes the window with the fake hotkey service; Exit only counts.
    void Create() {
        auto hotkeys = std::make_unique<TFakeHotkeys>();
        Hotkeys = hotkeys.get();
        // Copied before the form exists because the constructor registers the hotkeys; a shortcut
        // listed in Taken makes its registration fail.
        Hotkeys->Taken = Taken;
        Form = std::make_unique<TMainForm>(std::move(hotkeys));
        Form->OnTerminate = [this] { ++Terminated; };
    }

    void TypeHotkey(Qt::Key AKey, Qt::KeyboardModifiers AModifiers) {
        QTest::keyClick(Form->HotKey, AKey, AModifiers);
    }

    // The message the next modal message box shows; it is closed at once.
    void ExpectMessage(QString* AText) {
        // Must be armed before the call that opens the box, since the box runs its modal loop
        // inside that call; the handler copies the label text and accepts.
        WhenModal<TMessageForm>([AText](TMessageForm* box) {
            *AText = box->lbMessage->text();
            box->accept();
        });
    }

    std::set<TShortCut> Taken;
    TFakeHotkeys* Hotkeys = nullptr;
    std::unique_ptr<TMainForm> Form;
    int Terminated = 0;
};

TEST_F(MainForm, CreationBuildsTheTreeLoadsItsChecksAndRegistersTheHotkeys) {
    Config.Enhance = {TEnhanceStyle::ehWatermark};
    Config.Destinations = {TSendToDestination::destFile, TSendToDestination::destFTP};
    Config.ShowEditor = false;
    Create();

    // One row per page in tree order. Level 0 rows are plain headings, level 1 rows are
    // checkboxes, and Checked mirrors Config: Watermark, File and FTP start ticked, while
    // Annotation Editor does not because ShowEditor is false.
    const struct {
        QString Caption;
        int Level;
        bool Check;
        bool Checked;
    } items[] = {
        {"Activate", 0, false, false},  {"Capture", 0, false, false},
        {"Enhance", 0, false, false},   {"Edge Effect", 1, true, false},
        {"Annotation", 1, true, false}, {"Watermark", 1, true, true},
        {"Send To", 0, false, false},   {"Annotation Editor", 1, true, false},
        {"Clipboard", 1, true, false},  {"File", 1, true, true},
        {"E-Mail", 1, true, false},     {"FTP", 1, true, true},
        {"Printer", 1, true, false},    {"My Program", 1, true, false},
    };
    TTreeView32& tree = *Form->FTreeView32;
    for (int i = 0; i < TMainForm::kPageCount; ++i) {
        TTreeItem* item = tree.GetItemAbsoluteIndex(i);
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->FCaption, items[i].Caption);
        EXPECT_EQ(item->Level(), items[i].Level) << i;
        auto* check = dynamic_cast<TTreeCheckboxItem*>(item);
        EXPECT_EQ(check != nullptr, items[i].Check) << i;
        if (check) {
            EXPECT_EQ(check->FChecked, items[i].Checked) << i;
        }
        EXPECT_EQ(item->FImageIndex, items[i].Level == 0 ? 2 : -1) << i;
        EXPECT_EQ(item->FLineUp, i == 7) << i;
    }
    // One past the last index yields nullptr, which proves the tree has exactly kPageCount rows,
    // the same count as the stacked pages.
    EXPECT_EQ(tree.GetItemAbsoluteIndex(TMainForm::kPageCount), nullptr);
    EXPECT_EQ(Form->PageControl->count(), TMainForm::kPageCount);

    // Keyed by atom id, so if two hotkeys shared an id the map would lose an entry and the
    // comparison would fail.
    const std::map<int, TShortCut> registered = {{Form->FHotkeyDesktopAtom, kPrint},
                                                 {Form->FHotkeyActiveWindowAtom, kAltPrint},
                                                 {Form->FHotkeyAtom, kCtrlF1}};
    EXPECT_EQ(Hotkeys->Registered, registered);
    EXPECT_EQ(Form->HotKey->Value(), kCtrlF1);
    // On a fresh form the refresh, resend and reset buttons all start hidden.
    EXPECT_TRUE(Form->btRefreshHotkey->isHidden());
    EXPECT_TRUE(Form->btResendShot->isHidden());
    EXPECT_TRUE(Form->btResetToDefault->isHidden());
    EXPECT_FALSE(Form->isVisible()); // resident: hidden, in the tray
    EXPECT_FALSE(Form->HowToForm);
}

TEST_F(MainForm, ShowsTheGuideWhileShowHowToIsSet) {
    Config.ShowHowTo = true;
    Create();
    ASSERT_TRUE(Form->HowToForm);
    EXPECT_TRUE(Form->HowToForm->isVisible());
}

TEST_F(MainForm, TheStoredPageIsShownAndAnUnknownOneLeavesTheTreeWithoutSelection) {
    // Stored index 99 names no row: page 0 is shown, the title stays empty, Config keeps 99 and
    // nothing is selected. Valid indices give the row caption indented by two spaces.
    const struct {
        int Stored;
        int Page;
        QString Title;
        int StoredAfter;
    } cases[] = {{11, 11, "  FTP", 11}, {0, 0, "  Activate", 0}, {99, 0, "", 99}};
    for (const auto& c : cases) {
        Config.AbsoluteIndex = c.Stored;
        Create();
        EXPECT_EQ(Form->PageControl->currentIndex(), c.Page) << c.Stored;
        EXPECT_EQ(Form->pTitle->text(), c.Title) << c.Stored;
        EXPECT_EQ(Config.AbsoluteIndex, c.StoredAfter) << c.Stored;
        EXPECT_EQ(Form->FTreeView32->Selected() == nullptr, c.Stored == 99);
        // The form is destroyed before the next iteration's Create, so forms never overlap between
        // cases.
        Form.reset();
    }
}

TEST_F(MainForm, TreeChangesSwitchThePageAndWriteTheChecksThrough) {
    Config.Destinations = {TSendToDestination::destClipboard};
    Create();
    TTreeView32& tree = *Form->FTreeView32;
    // static_cast is only correct for checkbox rows, indices 3 to 5 and 7 to 13 in the creation
    // table.
    auto check = [&](int AIndex) {
        return static_cast<TTreeCheckboxItem*>(tree.GetItemAbsoluteIndex(AIndex));
    };

    tree.SetSelected(tree.GetItemAbsoluteIndex(4));
    check(4)->FChecked = true;  // Annotation
    check(7)->FChecked = true;  // Annotation Editor
    check(13)->FChecked = true; // My Program
    // Setting FChecked raises no notification, so the change handler is called by hand; one call
    // reads the selection and every check into Config.
    Form->TreeView32Change(&tree);

    EXPECT_EQ(Form->PageControl->currentIndex(), 4);
    EXPECT_EQ(Form->pTitle->text(), QStringLiteral("  Annotation"));
    EXPECT_EQ(Config.AbsoluteIndex, 4);
    EXPECT_EQ(Config.Enhance, TEnhanceStyles{TEnhanceStyle::ehAnnotation});
    EXPECT_TRUE(Config.ShowEditor);
    // With the editor on, the destinations are greyed but still make up the set.
    EXPECT_EQ(Config.Destinations, (TSendToDestinations{TSendToDestination::destClipboard,
                                                        TSendToDestination::destProgram}));
    // Rows 8 to 13 are Clipboard through My Program and are greyed while row 7, Annotation Editor,
    // is ticked; row 7 itself stays enabled so it can be unticked.
    for (int i = 8; i <= 13; ++i)
        EXPECT_FALSE(check(i)->FEnabled) << i;
    EXPECT_TRUE(check(7)->FEnabled);

    // Unticking the editor and rerunning the handler enables the destination rows again.
    check(7)->FChecked = false;
    Form->TreeView32Change(&tree);
    for (int i = 8; i <= 13; ++i)
        EXPECT_TRUE(check(i)->FEnabled) << i;
}

TEST_F(MainForm, ATakenHotkeyIsReportedAndLeavesNoHotkeyUntilOneIsApplied) {
    Taken = {kCtrlF1};
    QString message;
    ExpectMessage(&message);
    Create();
    EXPECT_EQ(message, QStringLiteral("The hotkey(Ctrl+F1) is not available.\n\nYou can either "
                                      "try another hotkey or close the application which is "
                                      "using it."));
    // A failed main hotkey leaves nothing registered, not even Print and Alt+Print, and
    // FHotkeyAtom 0 marks the missing hotkey.
    EXPECT_TRUE(Hotkeys->Registered.empty());
    EXPECT_EQ(Form->FHotkeyAtom, 0);

    TypeHotkey(Qt::Key_F2, Qt::ControlModifier);
    // Applying re-registers all three keys, each under the id now stored in its atom field.
    Form->btRefreshHotkey->OnClick(Form->btRefreshHotkey);
    EXPECT_EQ(Hotkeys->IdOf(kPrint), Form->FHotkeyDesktopAtom);
    EXPECT_EQ(Hotkeys->IdOf(kAltPrint), Form->FHotkeyActiveWindowAtom);
    EXPECT_EQ(Hotkeys->IdOf(kCtrlF2), Form->FHotkeyAtom);
}

TEST_F(MainForm, TypingAHotkeyShowsTheRefreshButtonWhichAppliesIt) {
    Create();
    TypeHotkey(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(Config.Hotkey, kCtrlF2); // written through at once
    EXPECT_FALSE(Form->btRefreshHotkey->isHidden());
    // Config.Hotkey follows the field at once while registration lags. Typing Ctrl+F1 back hides
    // the button again, so it shows only while the field differs from the applied value, which
    // HotKey->Tag holds.
    EXPECT_EQ(Hotkeys->IdOf(kCtrlF1), Form->FHotkeyAtom); // not applied yet
    TypeHotkey(Qt::Key_F1, Qt::ControlModifier);
    EXPECT_TRUE(Form->btRefreshHotkey->isHidden());

    TypeHotkey(Qt::Key_F2, Qt::ControlModifier);
    Form->btRefreshHotkey->OnClick(Form->btRefreshHotkey);
    EXPECT_TRUE(Form->btRefreshHotkey->isHidden());
    EXPECT_EQ(Form->HotKey->Tag, kCtrlF2);
    EXPECT_EQ(Hotkeys->IdOf(kCtrlF2), Form->FHotkeyAtom);
    // IdOf gives 0 for a shortcut no longer registered, and the size of 3 shows that Ctrl+F1 was
    // replaced rather than added to.
    EXPECT_EQ(Hotkeys->IdOf(kCtrlF1), 0);
    EXPECT_EQ(Hotkeys->Registered.size(), 3u);

    // A failed registration counts as applied as well.
    Hotkeys->Taken = {scCtrl | 0x72};
    // The message opens inside the click, so the handler is armed first. Tag still moves to
    // Ctrl+F3, the button hides, and every registration is dropped, as happens at creation.
    TypeHotkey(Qt::Key_F3, Qt::ControlModifier);
    QString message;
    ExpectMessage(&message);
    Form->btRefreshHotkey->OnClick(Form->btRefreshHotkey);
    EXPECT_TRUE(message.startsWith(QStringLiteral("The hotkey(Ctrl+F3) is not available.")));
    EXPECT_TRUE(Form->btRefreshHotkey->isHidden());
    EXPECT_EQ(Form->HotKey->Tag, scCtrl | 0x72);
    EXPECT_TRUE(Hotkeys->Registered.empty());
}

TEST_F(MainForm, ClosingOnlyHidesButExitKeepsTheHistoriesAndAppliesAPendingHotkey) {
    Create();
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // close hides the resident window without calling OnTerminate.
    Form->close();
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Terminated, 0);

    Config.DstEmailRecipient = QStringLiteral("someone@example.org");
    Config.DstFTP.Server = QStringLiteral("ftp.example.org");
    TypeHotkey(Qt::Key_F2, Qt::ControlModifier);
    // Exit terminates once, puts the current recipient and FTP server at index 0 of their
    // histories, and applies the pending Ctrl+F2.
    Form->itExit->trigger();
    EXPECT_EQ(Terminated, 1);
    EXPECT_TRUE(Form->ExitRequested());
    EXPECT_EQ(Config.DstEmailLastRecipients[0], QStringLiteral("someone@example.org"));
    EXPECT_EQ(Config.DstFTPLast[0].Server, QStringLiteral("ftp.example.org"));
    EXPECT_EQ(Hotkeys->IdOf(kCtrlF2), Form->FHotkeyAtom);
}

TEST_F(MainForm, TheEndOfTheSessionKeepsTheHistoriesWithoutAnyDialog) {
    Create();
    Config.DstEmailRecipient = QStringLiteral("someone@example.org");
    Hotkeys->Taken = {kCtrlF2};
    TypeHotkey(Qt::Key_F2, Qt::ControlModifier); // pending, and would fail
    // No WhenModal handler is armed, so the test relies on EndSession showing no box even though
    // the pending Ctrl+F2 is taken.
    Form->EndSession();
    EXPECT_EQ(Terminated, 1);
    EXPECT_EQ(Config.DstEmailLastRecipients[0], QStringLiteral("someone@example.org"));
    EXPECT_EQ(Config.Hotkey, kCtrlF2);
}

TEST_F(MainForm, TrayMenuShowsTheBusyStateTheStartUpEntryAndTheHotkey) {
    Create();
    const QString program = ProgramFilePath();
    const struct {
        bool Busy;
        bool Registered;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        Form->FBusy = c.Busy;
        c.Registered ? EnableLaunchAtStartup() : DisableLaunchAtStartup();
        // Emitting aboutToShow makes the form refresh the menu as opening the tray menu would: the
        // shot item is disabled while busy, the launch item follows the autostart entry, and the
        // hotkey shows as the shortcut.
        emit Form->PopupMenu->aboutToShow();
        EXPECT_EQ(Form->itTakeScreenShot->isEnabled(), !c.Busy);
        EXPECT_EQ(Form->itLaunchAtWindowsStart->isChecked(), c.Registered);
        EXPECT_EQ(Form->itTakeScreenShot->shortcut(), ShortCutToKeySequence(kCtrlF1));
    }
    Form->FBusy = false;

    // An entry for another copy of the program reads as not registered; the item
    // then registers this one.
    EnableLaunchAtStartup(QStringLiteral("/opt/other/kapto"));
    emit Form->PopupMenu->aboutToShow();
    EXPECT_FALSE(Form->itLaunchAtWindowsStart->isChecked());
    // Triggering twice covers both directions: first IsLaunchAtStartup finds this program's path,
    // then the entry file is gone.
    Form->itLaunchAtWindowsStart->trigger();
    EXPECT_TRUE(IsLaunchAtStartup(program));
    EXPECT_TRUE(Form->itLaunchAtWindowsStart->isChecked());
    Form->itLaunchAtWindowsStart->trigger();
    EXPECT_FALSE(QFile::exists(AutostartEntryPath()));
    EXPECT_FALSE(Form->itLaunchAtWindowsStart->isChecked());
}

TEST_F(MainForm, ResetToDefaultShowsActivateAndRegistersCtrlF1Again) {
    Config.AbsoluteIndex = 9;
    Config.Hotkey = kCtrlF2;
    Config.Destinations = {};
    Create();
    ASSERT_EQ(Hotkeys->IdOf(kCtrlF2), Form->FHotkeyAtom);
    // Clicks the button labelled Reset in the confirmation box that the trigger opens.
    WhenModal<QMessageBox>([](QMessageBox* ABox) {
        for (QAbstractButton* button : ABox->buttons())
            if (button->text() == "Reset") button->click();
    });
    Form->itResetToDefault->trigger();
    EXPECT_EQ(Form->PageControl->currentIndex(), 0);
    EXPECT_EQ(Form->pTitle->text(), QStringLiteral("  Activate"));
    EXPECT_EQ(Form->HotKey->Value(), kCtrlF1);
    EXPECT_EQ(Hotkeys->IdOf(kCtrlF1), Form->FHotkeyAtom);
    EXPECT_EQ(Hotkeys->IdOf(kCtrlF2), 0);
    // Expected destinations come from SetGeneralDefaults on a fresh configuration, replacing the
    // empty set stored before Create.
    TConfiguration defaults;
    SetGeneralDefaults(defaults);
    EXPECT_EQ(Config.Destinations, defaults.Destinations);
    EXPECT_TRUE(Config.ShowHowTo);
}

TEST_F(MainForm, TheResendButtonAppearsOnceAShotExists) {
    Create();
    // Without a capture the button stays hidden; assigning a 4 by 3 capture through the
    // LastCapture reference and updating again shows it.
    Form->UpdateAfterShot();
    EXPECT_TRUE(Form->btResendShot->isHidden());
    Form->LastCapture() = TCapture(Bitmap32(4, 3), Bitmap32(), {0, 0}, {0, 0, 4, 3});
    Form->UpdateAfterShot();
    EXPECT_FALSE(Form->btResendShot->isHidden());
}

} // namespace

namespace {

// Socket commands answer before they act; while a shot runs, shots and quit are turned
// away, options still opens; a line it does not understand is refused.
TEST_F(MainForm, CommandsAnswerFirstAndAreTurnedAwayWhileAShotRuns) {
    Create();
    // A verb the form does not know is answered with the newline-terminated refusal at once.
    EXPECT_EQ(Form->AnswerRequest("kapto1 snap\n"), "refused\n");

    Form->FBusy = true;
    // While FBusy is set, the three shot verbs and Quit all return Busy, while Options still
    // answers ok.
    for (TCommandVerb verb :
         {TCommandVerb::Desktop, TCommandVerb::Window, TCommandVerb::Region, TCommandVerb::Quit})
        EXPECT_EQ(Form->Command(verb), TCommandReply::Busy) << int(verb);
    EXPECT_EQ(Form->AnswerRequest(FormatCommandRequest(TCommandVerb::Options)), "ok\n");
    EXPECT_FALSE(Form->isVisible()); // not before the answer has gone out
    // WaitFor spins the event loop until the deferred show has run.
    EXPECT_TRUE(WaitFor([&] { return Form->isVisible(); }));
    Form->FBusy = false;

    // Quit replies Ok straight away and terminates later from the event loop, so Terminated stays
    // 0 until WaitFor; ExitRequested then holds.
    EXPECT_EQ(Form->Command(TCommandVerb::Quit), TCommandReply::Ok);
    EXPECT_EQ(Terminated, 0);
    EXPECT_TRUE(WaitFor([&] { return Terminated == 1; }));
    EXPECT_TRUE(Form->ExitRequested());
}

} // namespace
