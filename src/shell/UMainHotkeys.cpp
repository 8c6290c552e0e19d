// TMainForm: the three global hotkeys, the commands that act like them, and the
// hot-key entry of the Activate page.

#include "shell/UMain.h"

#include "controls/ToolBtn.h"
#include "core/UConfiguration.h"
#include "delivery/UMessage.h"
#include "platform/GlobalHotkeys.h"
#include "platform/ShortCut.h"
#include "shell/HotKeyEdit.h"
#include "take/UTake.h"

#include <QTimer>
#include <QtDebug>

namespace {

// The registration ids of the three hotkeys; 0 stands for "not registered".
constexpr int kTakeShotId = 1;
constexpr int kDesktopShotId = 2;
constexpr int kActiveWindowShotId = 3;

} // namespace

bool TMainForm::RegisterHotkeys() {
    // Where the session has no global hotkeys, the commands bound in the compositor
    // take their place: nothing to register and nothing to complain about.
    if (!FHotkeys->Offered()) return false;
    FHotkeyDesktopAtom = kDesktopShotId;
    FHotkeys->Register(FHotkeyDesktopAtom, VK_SNAPSHOT);
    FHotkeyActiveWindowAtom = kActiveWindowShotId;
    FHotkeys->Register(FHotkeyActiveWindowAtom, scAlt | VK_SNAPSHOT);
    FHotkeyAtom = kTakeShotId;
    if (!FHotkeys->Register(FHotkeyAtom, Config.Hotkey)) {
        TMessageForm::Execute(
            QStringLiteral("The hotkey(%1) is not available.").arg(ShortCutToText(Config.Hotkey)) +
            QStringLiteral("\r\n\r\nYou can either try another hotkey or close the application "
                           "which is using it."));
        UnregisterHotkeys();
        return false;
    }
    return true;
}

void TMainForm::UnregisterHotkeys() {
    for (int* id : {&FHotkeyDesktopAtom, &FHotkeyActiveWindowAtom, &FHotkeyAtom}) {
        if (*id) FHotkeys->Unregister(*id);
        *id = 0;
    }
}

void TMainForm::WMHotKey(int AId) {
    if (FBusy || AId == 0) return;
    if (AId == FHotkeyAtom)
        ShotCommand(TCommandVerb::Region);
    else if (AId == FHotkeyDesktopAtom)
        ShotCommand(TCommandVerb::Desktop);
    else if (AId == FHotkeyActiveWindowAtom)
        ShotCommand(TCommandVerb::Window);
}

void TMainForm::ShotCommand(TCommandVerb AVerb) {
    if (FBusy) return;
    RunShot([this, AVerb] {
        if (AVerb == TCommandVerb::Region)
            TakeInteractiveShot(FLastCapture, Config);
        else
            TakeScreenShot(AVerb == TCommandVerb::Window, FLastCapture, Config);
        UpdateAfterShot();
    });
}

TCommandReply TMainForm::Command(TCommandVerb AVerb) {
    switch (AVerb) {
    case TCommandVerb::Options:
        QTimer::singleShot(0, this, &TMainForm::itOptionsClick);
        return TCommandReply::Ok;
    case TCommandVerb::Quit:
        if (FBusy) return TCommandReply::Busy;
        QTimer::singleShot(0, this, &TMainForm::itExitClick);
        return TCommandReply::Ok;
    case TCommandVerb::Desktop:
    case TCommandVerb::Window:
    case TCommandVerb::Region:
        break;
    }
    if (FBusy || FCommandPending) return TCommandReply::Busy;
    FCommandPending = true;
    QTimer::singleShot(0, this, [this, AVerb] {
        FCommandPending = false;
        ShotCommand(AVerb);
    });
    return TCommandReply::Ok;
}

QByteArray TMainForm::AnswerRequest(const QByteArray& ALine) {
    const std::optional<TCommandVerb> verb = ParseCommandRequest(ALine);
    if (!verb) {
        qWarning("Kapto: refused a command request: not understood");
        return FormatCommandReply(TCommandReply::Refused);
    }
    return FormatCommandReply(Command(*verb));
}

void TMainForm::HotKeyChange() {
    Config.Hotkey = HotKey->Value();
    btRefreshHotkey->setVisible(HotKey->Value() != HotKey->Tag);
}

void TMainForm::btRefreshHotkeyClick() {
    UnregisterHotkeys();
    RegisterHotkeys();
    HotKey->Tag = HotKey->Value();
    btRefreshHotkey->hide();
}
