#pragma once
// Runs the real kapto program for end-to-end tests: a private config home, runtime
// folder and home per sandbox, a prepared config.dat, and the X tools (xdotool,
// xwininfo) that press keys and find windows the way a user would.

#include "core/UConfiguration.h"

#include <memory>

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>

class TKaptoSandbox {
public:
    TKaptoSandbox();
    ~TKaptoSandbox();

    // Settings for unattended shots: no guide, editor, sound or toast; every shot
    // goes to a numbered PNG file in ShotFolder(), with no enhancement.
    TConfiguration ShotConfig() const;
    bool WriteConfig(const TConfiguration& AConfig) const;
    QString ConfigFile() const;
    QString ShotFolder() const;
    QProcessEnvironment Environment() const;

    // Starts one more kapto in this sandbox; the sandbox stops it at the end.
    QProcess* Start(const QProcessEnvironment& AEnvironment);
    QProcess* Start() { return Start(Environment()); }
    // Waits until the tray holds the icon of the first started kapto: its hotkeys
    // are registered by then.
    bool WaitUntilDocked(int ATimeoutMs = 10000);
    // The docked icon's screen rectangle; empty when it is not docked.
    QRect TrayIconRect() const;

    // Runs `kapto` with arguments in this sandbox and waits for it to end.
    struct TRun {
        int ExitCode = -1; // -1: it did not end in time or crashed
        QByteArray Out, Err;
    };
    TRun Command(const QStringList& AArgs, int ATimeoutMs = 20000) const;
    TRun Command(const QStringList& AArgs, const QProcessEnvironment& AEnvironment,
                 int ATimeoutMs) const;
    // The process that holds the program's command socket, or 0 (a resident that a
    // command started is no child of the sandbox; the sandbox ends it too).
    qint64 ResidentPid() const;

    // The complete PNG files in the shot folder, by name.
    QStringList Shots() const;
    // Waits for the count-th shot and reads it.
    bool WaitForShot(int ACount, QImage* AImage, int ATimeoutMs = 10000) const;

private:
    QTemporaryDir FDir;
    std::vector<std::unique_ptr<QProcess>> FProcesses;
};

// Runs xdotool with the arguments; its standard output, trimmed.
QString Xdo(const QStringList& AArgs);
// Visible windows of a process whose name matches the pattern (a regular expression);
// all of them for an empty pattern.
QStringList VisibleWindows(qint64 APid, const QString& ANamePattern = QString());
bool WaitForWindow(qint64 APid, const QString& ANamePattern, QString* AWindow = nullptr,
                   int ATimeoutMs = 10000);
// Waits until a process has no visible window matching the pattern.
bool WaitForNoWindow(qint64 APid, const QString& ANamePattern, int ATimeoutMs = 10000);
