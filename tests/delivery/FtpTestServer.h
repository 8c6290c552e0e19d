#pragma once
// Real FTP servers on 127.0.0.1 for the uploader tests: pyftpdlib and vsftpd with
// anonymous uploads, each plain or with explicit TLS required (a certificate made
// at start). Each one runs in a private temporary folder on a free port and is
// killed by its PID when the object goes.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

struct FtpServerOptions {
    int throttle = 0;     // upload bytes per second, 0 unlimited (pyftpdlib only)
    bool badSize = false; // SIZE answers one byte too many (pyftpdlib only)
};

class FtpTestServer {
public:
    enum class Kind { Pyftpd, PyftpdTls, Vsftpd, VsftpdTls };
    using Options = FtpServerOptions;

    explicit FtpTestServer(Kind kind, Options options = {});
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // Starts the server and waits until it accepts connections; the reason on failure.
    bool Start(QString* error);
    // Kills the server at once, as a crash would.
    void Kill();

    int Port() const { return FPort; }
    QString User() const;
    QString Password() const;
    // The writable folder, as the client names it, and as a path on this machine.
    static QString Folder() { return QStringLiteral("up"); }
    QString LocalPath(const QString& name) const;
    // Certificate to trust for the TLS servers.
    QString CaFile() const { return FDir.filePath(QStringLiteral("cert.pem")); }
    // What the server logged (pyftpdlib: every command it received).
    QString Log() const;

private:
    bool IsVsftpd() const;
    bool StartPyftpd(QString* error);
    bool StartVsftpd(QString* error);
    bool MakeCertificate(QString* error);

    Kind FKind;
    Options FOptions;
    QTemporaryDir FDir;
    QProcess FProcess;
    int FPort = 0;
};
