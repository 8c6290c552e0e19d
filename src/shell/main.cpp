// Kapto's entry. With arguments it runs one command (CommandMain.h) and ends.
// Without, the resident program: one instance per user, the settings loaded (or
// defaulted) before the main window is made, and written back however the program
// ends: Exit, an error escaping the event loop, a termination signal, the session
// manager, or the display going away.

#include "core/CommandLine.h"
#include "core/ConfigFile.h"
#include "core/KeyedSettings.h"
#include "core/UCommon.h"
#include "core/UConfiguration.h"
#include "delivery/PasswordStore.h"
#include "delivery/UMessage.h"
#include "platform/PlatformChoice.h"
#include "platform/SingleInstance.h"
#include "shell/CommandMain.h"
#include "shell/ProgramIcon.h"
#include "shell/QuitSignals.h"
#include "shell/UMain.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

namespace {

// Set while the settings are loaded and not yet written back by main.
bool SettingsInUse = false;
// The running window, which holds the keyed settings, while it lives.
TMainForm* FormInUse = nullptr;

// How long the end of the program waits for the keyring to take the last passwords.
constexpr int kKeyringWaitMs = 1000;

// The file first: at the end of a session the keyring may be gone already, locked or
// prompting, and waiting for it must not put the settings at risk. The file holds no
// password. The passwords were queued when they were changed; the wait for the last
// ones is bounded, and runs no event loop, so no queued work can open a window in it.
void SaveSettings(TMainForm* form) {
    SaveConfiguration(Config);
    if (form) form->SaveKeyedSettings();
    TPasswordStore::SavePasswords(Config);
    TPasswordStore::Flush(kKeyringWaitMs);
}

// A broken display connection ends the process with exit() from inside the event
// loop; the settings are written here then. The keyring is left alone: it may be
// gone with the session, and the file never holds passwords anyway.
void SaveSettingsAtExit() {
    if (!SettingsInUse) return;
    SaveConfiguration(Config);
    if (FormInUse) FormInUse->SaveKeyedSettings();
}

// The process-wide state of the shot pipeline that is not made statically.
void InitializeModules() {
    PrepareShotTempFolder();
}

} // namespace

int main(int argc, char** argv) {
    // Before any QApplication, the command's own included.
    PrepareQtPlatform();
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const TCommandLine commandLine = ParseCommandLine(args);
    if (commandLine.Action != TCommandLine::TAction::Resident)
        return RunCommandLine(commandLine, argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kapto"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(ProgramIcon());

    // The termination signals are caught before anything can block (the settings file
    // among others): one that arrives early ends the program as soon as its event loop
    // runs, with the settings written.
    int result = 0;
    bool endRequested = false;
    std::unique_ptr<TMainForm> form;
    TQuitSignals quitSignals;
    QObject::connect(&quitSignals, &TQuitSignals::Received, [&](int) {
        endRequested = true;
        if (form)
            form->EndSession();
        else
            QCoreApplication::exit(0);
    });

    SingleInstance instance;
    if (instance.AlreadyRunning()) {
        TMessageForm::Execute(QStringLiteral("Kapto is already running."));
        return 0;
    }
    InitializeModules();

    // A field the file cannot give takes its default.
    TConfiguration loaded = DefaultConfiguration();
    const TConfigLoad load = LoadConfiguration(loaded);
    if (load) {
        Config = std::move(loaded);
        // A password an older file held in the clear has moved to the keyring; a
        // repaired file was moved aside, and what could be used of it is kept at once.
        const bool passwordMoved = TPasswordStore::LoadPasswords(Config);
        if (passwordMoved || load.State == TConfigLoadState::Repaired) SaveConfiguration(Config);
    } else {
        SetGeneralDefaults(Config);
        SetEditorDefaults(Config);
    }
    TKeyedSettings keyed;
    const TKeyedLoadState keyedLoad = LoadKeyedSettings(keyed);
    QString loadNotice = DescribeConfigLoad(load);
    const QString keyedNotice = DescribeKeyedLoad(keyedLoad);
    if (!keyedNotice.isEmpty())
        loadNotice = loadNotice.isEmpty() ? keyedNotice : loadNotice + QLatin1Char(' ') + keyedNotice;
    SettingsInUse = true;
    std::atexit(SaveSettingsAtExit);

    QObject::connect(&app, &QGuiApplication::commitDataRequest, [&](QSessionManager&) {
        if (form) {
            AddRecipientToHistory(Config);
            AddServerToHistory(Config);
        }
        SaveSettings(form.get());
    });
    try {
        form = std::make_unique<TMainForm>(nullptr, std::move(keyed));
        FormInUse = form.get();
        instance.Serve(kMaxRequestBytes,
                       [&](const QByteArray& line) { return form->AnswerRequest(line); });
        if (!loadNotice.isEmpty()) {
            std::fprintf(stderr, "Kapto: %s\n", qPrintable(loadNotice));
            // Told once the program runs, so the hotkeys work while the box is open.
            QTimer::singleShot(0, form.get(), [loadNotice] { TMessageForm::Execute(loadNotice); });
        }
        // A signal during the window's creation (its message boxes run event loops)
        // has already asked to end.
        if (!endRequested) result = QApplication::exec();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Kapto: %s\n", e.what());
        result = 1;
    } catch (...) {
        std::fprintf(stderr, "Kapto: unexpected error\n");
        result = 1;
    }
    SaveSettings(FormInUse);
    SettingsInUse = false;
    FormInUse = nullptr;
    form.reset(); // with it the last capture
    return result;
}
