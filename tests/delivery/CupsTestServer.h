#pragma once
// A private CUPS scheduler for the printer tests, started on a local socket in a
// temporary folder and stopped by its PID. It holds two queues: "KaptoPDF", the
// default, prints through cups-pdf (an anonymous user's PDF lands in
// /var/spool/cups-pdf/ANONYMOUS) onto portrait paper, a landscape page turned a
// quarter anticlockwise; "KaptoOther" writes its job to a file.
// This process prints there while the object lives.

#include "delivery/TestEnv.h"

#include <memory>

#include <QProcess>
#include <QTemporaryDir>

// Points the print system of this process at another scheduler socket until the
// scope ends. The CUPS library keeps the server it first read, so it is told to
// read the setting again.
class ScopedCupsServer {
public:
    explicit ScopedCupsServer(const QString& socket);
    ~ScopedCupsServer();
    ScopedCupsServer(const ScopedCupsServer&) = delete;
    ScopedCupsServer& operator=(const ScopedCupsServer&) = delete;

private:
    ScopedEnv FEnv;
};

class CupsTestServer {
public:
    CupsTestServer();
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    bool Start(QString* error);

    static QString PdfFolder() { return QStringLiteral("/var/spool/cups-pdf/ANONYMOUS"); }
    // What the "KaptoOther" queue received.
    QString OtherOutput() const { return FDir.filePath(QStringLiteral("other.out")); }
    // The names of the completed jobs ("KaptoPDF-1", ...), oldest first.
    QStringList CompletedJobs() const;
    // Waits until no job is pending.
    bool WaitIdle(int timeoutMs = 60000) const;

private:
    QStringList Lp(const QString& program, const QStringList& args, bool* ok = nullptr) const;

    QTemporaryDir FDir;
    QProcess FDaemon;
    std::unique_ptr<ScopedCupsServer> FServer;
    std::unique_ptr<ScopedEnv> FUserEnv;
};
