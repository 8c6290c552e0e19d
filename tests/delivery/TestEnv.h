#pragma once
// Test helpers for the destinations: the settings and the shared images put back
// after each test, environment variables set for one scope, and waiting for files
// and processes while the event loop keeps running (WaitFor).

#include "core/UConfiguration.h"
#include "gfx/Bitmap32.h"
#include "support/TestWindows.h"

#include <functional>
#include <optional>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTest>

// Sets (or, with nullopt, removes) an environment variable until the scope ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<QByteArray> value)
        : FName(name),
          FOld(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                               : std::nullopt) {
        Set(value);
    }
    ~ScopedEnv() { Set(FOld); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<QByteArray>& v) {
        if (v)
            qputenv(FName, *v);
        else
            qunsetenv(FName);
    }
    const char* FName;
    std::optional<QByteArray> FOld;
};

// Keeps Config as it was before the test, and holds the picture the test sends.
class ScopedDeliveryState {
public:
    ScopedDeliveryState() : FConfig(Config) {}
    ~ScopedDeliveryState() { Config = FConfig; }

    Bitmap32 Picture;

private:
    TConfiguration FConfig;
};

// A picture whose pixels differ from row to row and column to column, opaque.
inline Bitmap32 PatternBitmap(int width, int height) {
    Bitmap32 b(width, height);
    for (int y = 0; y < height; ++y) {
        TColor32* row = b.ScanLine(y);
        for (int x = 0; x < width; ++x)
            row[x] = 0xFF000000u | (std::uint32_t(x * 7 & 255) << 16) |
                     (std::uint32_t(y * 13 & 255) << 8) | std::uint32_t((x ^ y) & 255);
    }
    return b;
}

// Runs a program to its end with the event loop running (a clipboard owned by
// this process must keep answering); its standard output, or nullopt on failure.
inline std::optional<QByteArray> RunServed(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000)) return std::nullopt;
    QByteArray out;
    WaitFor(
        [&] {
            out += p.readAllStandardOutput();
            return p.state() == QProcess::NotRunning;
        },
        15000);
    out += p.readAllStandardOutput();
    if (p.state() != QProcess::NotRunning || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    return out;
}

inline QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
