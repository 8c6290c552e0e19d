#pragma once
// TMainForm: the resident main window. Hidden, it lives as the tray icon with its
// menu and balloon, owns the three global hotkeys and turns them into shots through
// the pipeline, guarded by FBusy. Shown, it is the options window: the option tree
// on the left picks one of fourteen pages on the right.
//
// The implementation is split by concern: UMain.cpp (creation, shots, closing),
// UMainHotkeys.cpp (with the socket commands), UMainTray.cpp and UMainOptions.cpp (tree and pages).

#include "core/Commands.h"
#include "core/KeyedSettings.h"
#include "core/TCapture.h"
#include "gfx/Bitmap32List.h"
#include "ocr/OcrEngine.h"
#include "platform/GlobalHotkeys.h"

#include <array>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class TAboutForm;
class TActivatePage;
class TAnnotationPage;
class TCapturePage;
class TEdgeEffectPage;
class TEmailPage;
class TFilePage;
class TFtpPage;
class TPrinterPage;
class TProgramPage;
class TSendToPage;
class TWatermarkPage;
class THotKey;
class THowToForm;
class TToolBtn;
class TTreeCheckboxItem;
class TTreeView32;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    // The hotkey service is the X11 one unless a test hands in another.
    // AKeyed: the settings of kapto.conf as loaded (defaults when none is given).
    explicit TMainForm(std::unique_ptr<GlobalHotkeys> AHotkeys = nullptr,
                       TKeyedSettings AKeyed = {});
    ~TMainForm() override;

    static constexpr int kPageCount = 14;

    // Registers Print, Alt+Print and Config.Hotkey; true when the last succeeded.
    // On failure the user is told and none of the three stays registered.
    bool RegisterHotkeys();
    void UnregisterHotkeys();
    // The Activate page's account of the desktop's keys: what the desktop bound, or
    // the configuration lines that bind the commands; nothing where the keys are ours.
    void UpdateDesktopKeys();
    // A registered hotkey was pressed.
    void WMHotKey(int AId);
    // A `kapto` command from the command socket: the shots act as their hotkeys do,
    // "options" opens this window, "quit" acts as Exit. Nothing runs before the
    // answer has gone out; a shot command while a shot runs or waits is dropped and
    // answered busy, as is quit.
    TCommandReply Command(TCommandVerb AVerb);
    // A request line of the command socket: parsed, logged when refused, answered.
    QByteArray AnswerRequest(const QByteArray& ALine);
    // Copies back into the controls what a shot may have changed.
    void UpdateAfterShot();
    // The settings beyond config.dat, read and written by the program's edge.
    const TKeyedSettings& KeyedSettings() const { return FKeyedSettings; }
    TKeyedSettings& KeyedSettings() { return FKeyedSettings; }
    // Writes what changed in them since they were loaded or last written; the keys
    // other windows stored meanwhile stay.
    bool SaveKeyedSettings();
    // The capture "Re-send last capture" sends again; empty before the first shot.
    TCapture& LastCapture() { return FLastCapture; }

    // Options: the tree's checks and the controls from Config, and back.
    void LoadControlsFromConfig();
    void TreeView32Change(TTreeView32* ASender);
    void UpdateDestinationItems();
    void UpdateEdgeEffectPreview();
    void UpdateAnnotationPreview();
    void UpdateWatermarkPreview();

    void itTakeScreenShotClick();
    void btTakeShotClick();
    void btResendShotClick();
    void itOptionsClick();
    // The tray icon's click: the open editor to the front, else the options.
    void TrayIconClick();
    void itAboutClick();
    void itHelpClick();
    void btHelpClick();
    void itLaunchAtWindowsStartClick();
    void itExitClick();
    void PopupMenuPopup();
    void HotKeyChange();
    void btRefreshHotkeyClick();
    // Asks "Reset all options to their defaults?" (Reset / Cancel) and resets on Reset.
    void itResetToDefaultClick();

    // The desktop session ends (a termination signal, the session manager): the
    // histories are kept as on Exit and the program ends without asking anything.
    void EndSession();

    // The exit-requested flag: set only by Exit.
    bool ExitRequested() const;

    // Ends the application once the window has agreed to close. exit(), not quit():
    // quit() would first ask every window to close, and this one refuses unless Exit
    // asked.
    std::function<void()> OnTerminate = [] { QCoreApplication::exit(0); };

    // Controls.
    QFrame* Panel;
    QFrame* Panel4;
    QLabel* pTitle;
    QStackedWidget* PageControl;
    // The page shown for the tree item of the same absolute index.
    std::array<QWidget*, kPageCount> Pages{};
    TActivatePage* ActivatePage;
    TCapturePage* CapturePage;
    TEdgeEffectPage* EdgeEffectPage;
    TAnnotationPage* AnnotationPage;
    TWatermarkPage* WatermarkPage;
    TSendToPage* SendToPage;
    TFilePage* FilePage;
    TEmailPage* EmailPage;
    TFtpPage* FtpPage;
    TPrinterPage* PrinterPage;
    TProgramPage* ProgramPage;
    THotKey* HotKey;
    TToolBtn* btRefreshHotkey;
    TToolBtn* btTakeShot;
    TToolBtn* btResendShot;
    TToolBtn* btHelp;
    TToolBtn* btResetToDefault;
    TTreeView32* FTreeView32 = nullptr;
    TBitmap32List Bitmap32List;
    QMenu* ppmTreeview32;
    QAction* itResetToDefault;

    QSystemTrayIcon* TrayIcon;
    QMenu* PopupMenu;
    QAction* itTakeScreenShot;
    QAction* itOptions;
    QAction* itLaunchAtWindowsStart;
    QAction* itHelp;
    QAction* itAbout;
    QAction* itExit;

    std::unique_ptr<TAboutForm> AboutForm;
    std::unique_ptr<THowToForm> HowToForm;

    int FHotkeyAtom = 0;
    int FHotkeyDesktopAtom = 0;
    int FHotkeyActiveWindowAtom = 0;
    bool FBusy = false;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
    // Escape closes (hides) the window.
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void CreateControls();
    void CreatePages();
    void CreateTray();
    void FillTree();
    bool ConfirmReset();
    // The tray balloon's text, naming the configurable hotkey.
    QString BalloonText() const;
    // Shows the balloon by the tray icon once the tray has taken the icon in.
    void ShowBalloon(int ATriesLeft = 30);
    void GrabMenuKeyboard(int ATriesLeft);
    TTreeCheckboxItem* CheckItem(int AAbsoluteIndex) const;
    // Runs one shot with FBusy set; an error escaping the pipeline is shown and
    // FBusy is cleared all the same.
    void RunShot(const std::function<void()>& AShot);
    // The shot of a hotkey or a shot command: desktop, active window or overlay.
    void ShotCommand(TCommandVerb AVerb);
    // The key stored for a hotkey id.
    TShortCut StoredKey(int AId) const;

    std::unique_ptr<GlobalHotkeys> FHotkeys;
    TKeyedSettings FKeyedSettings;
    TKeyedSettings FKeyedWritten; // as loaded or last written
    TCapture FLastCapture;
    // Reads the text of every shot; its language data loads on the first reading and
    // stays for the next shots.
    TSharedOcrEngine FTextEngine = MakeOcrEngine();
    int PopupMenuTag = 0;
    // A command's shot is queued and has not started yet.
    bool FCommandPending = false;
};
