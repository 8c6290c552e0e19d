/*
 * Creates and runs the resident main window. The constructor builds the controls, pages and tray,
 * loads the option tree and the config, registers the hotkeys and then shows the tray icon. The
 * shots here run through RunShot, which keeps FBusy set so that hotkeys and commands arriving
 * meanwhile are dropped. Closing hides the window unless Exit set PopupMenuTag; in that case the
 * histories are saved, a pending hotkey change is applied and OnTerminate ends the application.
 */
#include "shell/UMain.h"

#include "controls/Glyphs.h"
#include "controls/ToolBtn.h"
#include "controls/TreeView32.h"
#include "core/UCommon.h"
#include "core/UConfiguration.h"
#include "delivery/UMessage.h"
#include "delivery/UPlacement.h"
#include "platform/GlobalHotkeys.h"
#include "shell/ActivatePage.h"
#include "shell/CapturePage.h"
#include "shell/EdgeEffectPage.h"
#include "shell/FilePage.h"
#include "shell/HotKeyEdit.h"
#include "shell/UAbout.h"
#include "shell/UHowTo.h"
#include "shell/WebAddresses.h"
#include "take/UTake.h"
#include "take/WarmUp.h"

#include <chrono>
#include <exception>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Lets the screen repaint without a window that was just hidden: 101 rounds of a
// 3 ms sleep and the pending events, about 0.3 s.
void WaitForRepaint() {
    for (int i = 0; i <= 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        // Processing events lets the hide take effect on screen before the capture starts.
        QApplication::processEvents();
    }
}

TToolBtn* MakeFootButton(QWidget* AParent, int AIndex, const QString& AGlyph,
                         const QString& AHint) {
    auto* button = new TToolBtn(AParent);
    // Buttons sit 27 pixels apart: index 3 starts at x 85.
    button->setGeometry(4 + AIndex * 27, 4, 25, 25);
    button->LoadGlyphs(AGlyph);
    button->SetHint(AHint);
    return button;
}

} // namespace

// FKeyedWritten starts as a copy of the loaded settings; SaveKeyedSettings writes only what
// differs from it.
TMainForm::TMainForm(std::unique_ptr<GlobalHotkeys> AHotkeys, TKeyedSettings AKeyed)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      FHotkeys(AHotkeys ? std::move(AHotkeys) : GlobalHotkeys::Create()),
      FKeyedSettings(std::move(AKeyed)), FKeyedWritten(FKeyedSettings) {
    setWindowTitle(QStringLiteral("Kapto - Options"));
    setFixedSize(635, 530);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    connect(FHotkeys.get(), &GlobalHotkeys::Activated, this, &TMainForm::WMHotKey);
    // CreateControls also makes the pages, which must exist before RegisterHotkeys reports the
    // desktop's keys on the Activate page.
    CreateControls();
    CreateTray();

    AboutForm = std::make_unique<TAboutForm>();
    FTreeView32 = new TTreeView32(Panel);
    // Added before Panel4, the tree fills the panel above the 33-pixel strip of foot buttons.
    Panel->layout()->addWidget(FTreeView32);
    Panel->layout()->addWidget(Panel4);
    glyphs::LoadOptionTreeImages(Bitmap32List, devicePixelRatioF());
    FTreeView32->SetBitmap32List(&Bitmap32List);
    // Picture 3 of the list is the sample desktop the edge preview works on.
    if (const Bitmap32* sample = Bitmap32List.Bitmap(3)) EdgeEffectPage->SetSample(*sample);
    FillTree();
    // The tree has the keyboard whenever the window opens; Tab goes on to the page.
    FTreeView32->setFocus();
    LoadControlsFromConfig();
    // The controls are filled from Config before the saved tree item is selected.
    FTreeView32->SetSelected(FTreeView32->GetItemAbsoluteIndex(Config.AbsoluteIndex));
    TreeView32Change(FTreeView32);
    UpdateEdgeEffectPreview();
    UpdateAnnotationPreview();
    UpdateWatermarkPreview();
    FBusy = false;
    RegisterHotkeys();
    if (Config.ShowHowTo) {
        HowToForm = std::make_unique<THowToForm>();
        HowToForm->show();
        ShowBalloon();
    }
    AboutForm->Init();
    // Shown last: once the tray holds the icon, the hotkeys are in place.
    TrayIcon->show();
    // Without a tray the program would have no visible trace at all.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) itOptionsClick();
    // Once the event loop runs: start-up is not held up by it.
    QTimer::singleShot(0, this, [] { WarmUpPipeline(); });
}

TMainForm::~TMainForm() {
    // Unregistering runs in the body, while the member FHotkeys still exists.
    UnregisterHotkeys();
    // Deleting the tree here also removes it from Panel's children, so Qt's later cleanup of
    // children does not reach it.
    delete FTreeView32;
    FTreeView32 = nullptr;
}

void TMainForm::CreateControls() {
    Panel = new QFrame(this);
    Panel->setGeometry(7, 6, 185, 517);
    Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel->setAutoFillBackground(true);
    Panel->setPalette(QPalette(Qt::white));
    auto* panelLayout = new QVBoxLayout(Panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    panelLayout->setSpacing(0);

    Panel4 = new QFrame(Panel);
    Panel4->setFixedHeight(33);
    btTakeShot =
        MakeFootButton(Panel4, 0, QStringLiteral("camera"), QStringLiteral("Take screen shot"));
    btResendShot =
        MakeFootButton(Panel4, 1, QStringLiteral("resend"), QStringLiteral("Re-send last capture"));
    // Hidden until UpdateAfterShot finds a capture to resend.
    btResendShot->hide();
    btHelp = MakeFootButton(Panel4, 2, QStringLiteral("help"), QStringLiteral("Help"));
    btResetToDefault =
        MakeFootButton(Panel4, 3, QStringLiteral("reset"), QStringLiteral("Reset to default"));
    btResetToDefault->hide();
    btTakeShot->OnClick = [this](TToolBtn*) { btTakeShotClick(); };
    btResendShot->OnClick = [this](TToolBtn*) { btResendShotClick(); };
    btHelp->OnClick = [this](TToolBtn*) { btHelpClick(); };
    btResetToDefault->OnClick = [this](TToolBtn*) { itResetToDefaultClick(); };

    pTitle = new QLabel(this);
    pTitle->setGeometry(198, 6, 432, 24);
    pTitle->setAutoFillBackground(true);
    QPalette titlePalette = pTitle->palette();
    titlePalette.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    titlePalette.setColor(QPalette::WindowText, Qt::black);
    pTitle->setPalette(titlePalette);
    QFont bold = font();
    bold.setBold(true);
    pTitle->setFont(bold);
    pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    PageControl = new QStackedWidget(this);
    PageControl->setGeometry(198, 31, 428, 492);
    CreatePages();
    // The pages are added in array order, so a page's stack index equals its tree item's absolute
    // index.
    for (QWidget* page : Pages)
        PageControl->addWidget(page);
    // The hot-key edit and its refresh button belong to the Activate page; these pointers only
    // borrow them.
    HotKey = ActivatePage->HotKey;
    btRefreshHotkey = ActivatePage->btRefreshHotkey;
    connect(HotKey, &THotKey::Changed, this, &TMainForm::HotKeyChange);
    btRefreshHotkey->OnClick = [this](TToolBtn*) { btRefreshHotkeyClick(); };
    connect(ActivatePage->btShortcutSettings, &QPushButton::clicked, FHotkeys.get(),
            &GlobalHotkeys::OpenSettings);
    // When the desktop's bindings change, the Activate page's account of them is rebuilt.
    connect(FHotkeys.get(), &GlobalHotkeys::BindingsChanged, this, &TMainForm::UpdateDesktopKeys);
}

void TMainForm::RunShot(const std::function<void()>& AShot) {
    // FBusy also covers events that the shot itself processes, such as those in WaitForRepaint, so
    // a hotkey pressed meanwhile is dropped instead of starting a second shot.
    FBusy = true;
    try {
        AShot();
    } catch (const std::exception& e) {
        TMessageForm::Execute(QStringLiteral("The shot could not be completed: %1")
                                  .arg(QString::fromLocal8Bit(e.what())));
    }
    FBusy = false;
}

// Unlike btTakeShotClick, this does not hide the options window first.
void TMainForm::itTakeScreenShotClick() {
    if (FBusy) return;
    RunShot([this] {
        TakeInteractiveShot(FLastCapture, Config, FTextEngine);
        UpdateAfterShot();
    });
}

void TMainForm::btTakeShotClick() {
    if (FBusy) return;
    RunShot([this] {
        hide();
        WaitForRepaint();
        TakeInteractiveShot(FLastCapture, Config, FTextEngine);
        UpdateAfterShot();
    });
    // Runs after RunShot even when the shot failed, so the window comes back; a click while busy
    // returns before hiding anything.
    show();
}

void TMainForm::btResendShotClick() {
    if (FBusy) return;
    // Sends FLastCapture again; the controls are not refreshed afterwards.
    RunShot([this] { ProcessShot(FLastCapture, Config, FTextEngine); });
}

void TMainForm::UpdateAfterShot() {
    // The shot may have changed Config, so the file page and the cursor check are refreshed, and
    // the resend button shows once a capture exists.
    FilePage->LoadAfterShot();
    CapturePage->ckIncludeCursor->setChecked(Config.IncludeCursor);
    btResendShot->setVisible(!FLastCapture.Empty());
}

void TMainForm::btHelpClick() {
    OpenWithShell(kHelpAddress);
}

void TMainForm::itHelpClick() {
    OpenWithShell(kHelpAddress);
}

bool TMainForm::ExitRequested() const {
    // Only itExitClick sets PopupMenuTag to 1.
    return PopupMenuTag == 1;
}

void TMainForm::itExitClick() {
    PopupMenuTag = 1;
    close();
}

void TMainForm::keyPressEvent(QKeyEvent* AEvent) {
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier)
        close();
    else
        QWidget::keyPressEvent(AEvent);
}

void TMainForm::closeEvent(QCloseEvent* AEvent) {
    if (!ExitRequested()) {
        // Closing the options window keeps the program in the tray.
        AEvent->ignore();
        hide();
        return;
    }
    AddRecipientToHistory(Config);
    AddServerToHistory(Config);
    // The refresh button shows while an edited hotkey has not been registered; the edit is applied
    // before exit.
    if (!btRefreshHotkey->isHidden()) btRefreshHotkeyClick();
    AEvent->accept();
    OnTerminate();
}

void TMainForm::EndSession() {
    AddRecipientToHistory(Config);
    AddServerToHistory(Config);
    // Unlike closeEvent, this neither closes the window nor applies a pending hotkey edit.
    OnTerminate();
}

bool TMainForm::SaveKeyedSettings() {
    if (!SaveKeyedSettingsChanges(FKeyedWritten, FKeyedSettings)) return false;
    // The baseline moves only after a successful write, so after a failed save the same changes
    // are written next time.
    FKeyedWritten = FKeyedSettings;
    return true;
}
