// TMainForm: the three global hotkeys and the hot-key entry of the Activate page.

#include "shell/UMain.h"

#include "controls/ToolBtn.h"
#include "core/UConfiguration.h"
#include "delivery/UMessage.h"
#include "platform/GlobalHotkeys.h"
#include "platform/ShortCut.h"
#include "shell/HotKeyEdit.h"
#include "take/UTake.h"

namespace {

// The registration ids of the three hotkeys; 0 stands for "not registered".
constexpr int kTakeShotId = 1;
constexpr int kDesktopShotId = 2;
constexpr int kActiveWindowShotId = 3;

} // namespace

bool TMainForm::RegisterHotkeys() {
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
        RunShot([this] {
            TakeInteractiveShot();
            UpdateAfterShot();
        });
    else if (AId == FHotkeyDesktopAtom)
        RunShot([this] {
            TakeScreenShot(false);
            UpdateAfterShot();
        });
    else if (AId == FHotkeyActiveWindowAtom)
        RunShot([this] {
            TakeScreenShot(true);
            UpdateAfterShot();
        });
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
