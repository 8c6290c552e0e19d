// TMainForm: the three global hotkeys, the commands that act like them, and the
// hot-key entry of the Activate page.

#include "shell/UMain.h"

#include "controls/ToolBtn.h"
#include "core/UConfiguration.h"
#include "delivery/UMessage.h"
#include "platform/GlobalHotkeys.h"
#include "platform/ShortCut.h"
#include "shell/ActivatePage.h"
#include "shell/HotKeyEdit.h"
#include "take/UTake.h"

#include <QTimer>
#include <QtDebug>

namespace {

// The registration ids of the three hotkeys; 0 stands for "not registered".
constexpr int kTakeShotId = 1;
constexpr int kDesktopShotId = 2;
constexpr int kActiveWindowShotId = 3;

// The three hotkeys as the desktop's settings show them, with the command that
// takes their shot.
struct THotkeyUse {
    // Id links an entry to StoredKey and BoundTrigger; Description names it in the desktop's
    // settings and on the Activate page; Command is what a binding line runs.
    int Id;
    const char* Description;
    const char* Command;
};
// The order here is the order of the lines on the Activate page.
constexpr THotkeyUse kHotkeyUses[] = {
    {kDesktopShotId, "Capture entire desktop", "kapto desktop"},
    {kActiveWindowShotId, "Capture active window", "kapto window"},
    {kTakeShotId, "Capture window or rectangle", "kapto region"},
};

} // namespace

bool TMainForm::RegisterHotkeys() {
    // The Activate page is updated before the Offered check, so it is filled even where nothing
    // gets registered.
    UpdateDesktopKeys();
    // Where the session has no global hotkeys, the commands bound in the compositor
    // take their place: nothing to register and nothing to complain about.
    if (!FHotkeys->Offered()) return false;
    for (const THotkeyUse& use : kHotkeyUses)
        FHotkeys->Describe(use.Id, QLatin1String(use.Description));
    // Each atom is set before its Register call, so UnregisterHotkeys below also releases the two
    // fixed keys. The results of those two Register calls are not checked; only the configurable
    // key decides the result and the message.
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
    // Each atom is zeroed, so a second call unregisters nothing.
    for (int* id : {&FHotkeyDesktopAtom, &FHotkeyActiveWindowAtom, &FHotkeyAtom}) {
        if (*id) FHotkeys->Unregister(*id);
        *id = 0;
    }
}

TShortCut TMainForm::StoredKey(int AId) const {
    if (AId == kDesktopShotId) return VK_SNAPSHOT;
    if (AId == kActiveWindowShotId) return scAlt | VK_SNAPSHOT;
    // Any other id, kTakeShotId included, maps to the configurable key.
    return Config.Hotkey;
}

void TMainForm::UpdateDesktopKeys() {
    QStringList lines;
    // When the desktop binds the keys itself, each use gets a line with its bound trigger or 'not
    // bound'. Otherwise only the binding lines that the service offers for the stored keys are
    // listed, and an empty list hides the panel.
    if (FHotkeys->DesktopBindsKeys()) {
        for (const THotkeyUse& use : kHotkeyUses) {
            const QString trigger = FHotkeys->BoundTrigger(use.Id);
            lines << QStringLiteral("%1: %2").arg(QLatin1String(use.Description),
                                                  trigger.isEmpty() ? QStringLiteral("not bound")
                                                                    : trigger);
        }
        ActivatePage->ShowDesktopKeys(QStringLiteral("Keys bound by the desktop"),
                                      lines.join(QLatin1Char('\n')), FHotkeys->CanOpenSettings());
        return;
    }
    for (const THotkeyUse& use : kHotkeyUses) {
        const QString line =
            FHotkeys->BindingLine(StoredKey(use.Id), QLatin1String(use.Command));
        if (!line.isEmpty()) lines << line;
    }
    if (lines.isEmpty())
        ActivatePage->HideDesktopKeys();
    else
        ActivatePage->ShowDesktopKeys(
            QStringLiteral("Bind the keys in the desktop's configuration"),
            lines.join(QLatin1Char('\n')), false);
}

void TMainForm::WMHotKey(int AId) {
    // Id 0 is ignored because unregistered atoms are 0: without this check it would match a zero
    // FHotkeyAtom and start a region shot.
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
            TakeInteractiveShot(FLastCapture, Config, FTextEngine);
        else
            TakeScreenShot(AVerb == TCommandVerb::Window, FLastCapture, Config, FTextEngine);
        UpdateAfterShot();
    });
}

TCommandReply TMainForm::Command(TCommandVerb AVerb) {
    switch (AVerb) {
    // Options and quit run from the event loop after the reply has been returned, so the answer
    // goes out first.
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
    // At most one command shot waits: a second shot command that arrives before the first one
    // starts gets Busy.
    if (FBusy || FCommandPending) return TCommandReply::Busy;
    FCommandPending = true;
    QTimer::singleShot(0, this, [this, AVerb] {
        // The flag is cleared before ShotCommand, which still drops the shot if another one has
        // set FBusy meanwhile.
        FCommandPending = false;
        ShotCommand(AVerb);
    });
    return TCommandReply::Ok;
}

QByteArray TMainForm::AnswerRequest(const QByteArray& ALine) {
    const std::optional<TCommandVerb> verb = ParseCommandRequest(ALine);
    if (!verb) {
        // Only parse failures are refused here; busy answers come from Command.
        qWarning("Kapto: refused a command request: not understood");
        return FormatCommandReply(TCommandReply::Refused);
    }
    return FormatCommandReply(Command(*verb));
}

void TMainForm::HotKeyChange() {
    // Config takes the edited key at once, but only btRefreshHotkeyClick registers it. Tag holds
    // the key last applied, and the refresh button shows while the two differ.
    Config.Hotkey = HotKey->Value();
    btRefreshHotkey->setVisible(HotKey->Value() != HotKey->Tag);
}

void TMainForm::btRefreshHotkeyClick() {
    UnregisterHotkeys();
    RegisterHotkeys();
    // Tag takes the edited key whatever RegisterHotkeys returned, so the button hides either way.
    HotKey->Tag = HotKey->Value();
    btRefreshHotkey->hide();
}
