/*
 * Starts a local FTP server for the delivery tests: either a pyftpdlib script or vsftpd, each
 * optionally with TLS from a throwaway self-signed certificate. Start creates root/up in a
 * temporary folder and makes the certificate when TLS is wanted, then takes the path for the
 * chosen kind. The pyftpdlib script reports its own port; for vsftpd a free port is picked before
 * the configuration is written. User, Password, LocalPath and Log then give tests the login, where
 * uploads land and the server's output. Kill, also run by the destructor, stops the process.
 */
#include "delivery/FtpTestServer.h"

#include "support/TestUtil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kStartTimeoutMs = 15000;

// The port and the address are both stored in network byte order, as sockaddr_in requires.
sockaddr_in Loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Binding to port 0 lets the kernel choose a free port, which getsockname reads back before the
// socket is closed. The function returns 0 when binding or reading fails.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// A connect succeeds only once something listens on the port, so this serves as a readiness probe.
bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in a = Loopback(port);
    const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

bool Run(const QString& program, const QStringList& args, QString* error) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Success needs the program to finish within 15 s, exit normally and return 0. Otherwise the
    // error carries its merged output and Qt's error string.
    if (p.waitForFinished(kStartTimeoutMs) && p.exitStatus() == QProcess::NormalExit &&
        p.exitCode() == 0)
        return true;
    *error = program + ": " + QString::fromLocal8Bit(p.readAll()) + p.errorString();
    return false;
}

} // namespace

FtpTestServer::FtpTestServer(Kind kind, Options options) : FKind(kind), FOptions(options) {}

FtpTestServer::~FtpTestServer() {
    Kill();
}

bool FtpTestServer::Start(QString* error) {
    // mkpath also creates root, the folder served; uploads land in root/up, which LocalPath points
    // into.
    if (!FDir.isValid() || !QDir(FDir.path()).mkpath(QStringLiteral("root/up"))) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const bool tls = FKind == Kind::PyftpdTls || FKind == Kind::VsftpdTls;
    // The certificate is made before either server starts, because both read its files at startup.
    if (tls && !MakeCertificate(error)) return false;
    return IsVsftpd() ? StartVsftpd(error) : StartPyftpd(error);
}

void FtpTestServer::Kill() {
    if (FProcess.state() != QProcess::NotRunning) {
        // The process is killed outright, with no graceful terminate, and waited for up to 5 s.
        FProcess.kill();
        FProcess.waitForFinished(5000);
    }
}

bool FtpTestServer::IsVsftpd() const {
    return FKind == Kind::Vsftpd || FKind == Kind::VsftpdTls;
}

QString FtpTestServer::User() const {
    // vsftpd is configured for anonymous logins only, so it gets the anonymous user name. The
    // pyftpdlib script gets a named account instead.
    return IsVsftpd() ? QStringLiteral("anonymous") : QStringLiteral("kapto");
}

QString FtpTestServer::Password() const {
    return IsVsftpd() ? QStringLiteral("guest@example.org") : QStringLiteral("secret");
}

QString FtpTestServer::LocalPath(const QString& name) const {
    return FDir.filePath(QStringLiteral("root/up/") + name);
}

QString FtpTestServer::Log() const {
    QFile log(FDir.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

bool FtpTestServer::MakeCertificate(QString* error) {
    const QString key = FDir.filePath(QStringLiteral("key.pem"));
    // openssl makes an unencrypted P-256 key and a certificate whose subject and subjectAltName
    // are both 127.0.0.1. A client checking the host against the certificate therefore matches the
    // loopback address. The certificate itself is written to CaFile.
    if (!Run(QStringLiteral("openssl"),
             {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
              "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
              "-keyout", key, "-out", CaFile()},
             error))
        return false;
    // pyftpdlib wants the key and the certificate in one file.
    QFile both(FDir.filePath(QStringLiteral("server.pem")));
    QFile k(key), c(CaFile());
    if (!both.open(QIODevice::WriteOnly) || !k.open(QIODevice::ReadOnly) ||
        !c.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot write server.pem");
        return false;
    }
    // server.pem holds the key followed by the certificate.
    both.write(k.readAll() + c.readAll());
    return true;
}

bool FtpTestServer::StartPyftpd(QString* error) {
    QStringList args{TestDataPath(QStringLiteral("ftp_server.py")),
                     FDir.filePath(QStringLiteral("root"))};
    // TLS, throttling and a wrong reported size are each passed to the script only when asked for.
    if (FKind == Kind::PyftpdTls) args << "--tls" << FDir.filePath(QStringLiteral("server.pem"));
    if (FOptions.throttle > 0) args << "--throttle" << QString::number(FOptions.throttle);
    if (FOptions.badSize) args << "--bad-size";
    // The log goes to a file: a full pipe would stall the server mid-test.
    FProcess.setStandardErrorFile(FDir.filePath(QStringLiteral("server.log")));
    // Debian's interpreter, where python3-pyftpdlib lives (not a user's own python3).
    FProcess.start(QStringLiteral("/usr/bin/python3"), args);
    QByteArray out;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // Standard output is read until a full line arrives, the 15 s deadline passes or the process
    // exits. The script announces "READY <port>": "READY 40123\n" gives mid(6) "40123\n", trimmed
    // to 40123.
    while (!out.contains('\n') && !deadline.hasExpired() &&
           FProcess.state() != QProcess::NotRunning) {
        FProcess.waitForReadyRead(100);
        out += FProcess.readAllStandardOutput();
    }
    if (out.startsWith("READY ")) {
        FPort = out.mid(6).trimmed().toInt();
        return FPort > 0;
    }
    *error = QStringLiteral("pyftpdlib did not start: ") + Log() + FProcess.errorString();
    return false;
}

bool FtpTestServer::StartVsftpd(QString* error) {
    // Anonymous sessions run as the "ftp" account inside a chroot that must not be
    // writable; only the upload folder belongs to that account.
    const passwd* ftp = getpwnam("ftp");
    // Starting vsftpd needs root and the ftp account, so the test gives up at once without them.
    if (geteuid() != 0 || !ftp) {
        *error = QStringLiteral("vsftpd needs root and the ftp account");
        return false;
    }
    // The empty folder serves as vsftpd's secure_chroot_dir.
    QDir(FDir.path()).mkpath(QStringLiteral("empty"));
    const QByteArray up = QFile::encodeName(FDir.filePath(QStringLiteral("root/up")));
    // Only root/up is handed to ftp, so anonymous uploads can write there while the chroot root
    // stays unwritable.
    if (chown(up.constData(), ftp->pw_uid, ftp->pw_gid) != 0) {
        *error = QStringLiteral("cannot hand the upload folder to ftp");
        return false;
    }

    // The port is fixed before the configuration, which names it in listen_port.
    FPort = FreePort();
    const QString conf = FDir.filePath(QStringLiteral("vsftpd.conf"));
    QFile f(conf);
    if (!f.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write vsftpd.conf");
        return false;
    }
    // background=NO keeps vsftpd in the foreground under QProcess, so Kill reaches it.
    // anon_umask=022 leaves uploaded files readable to the test.
    f.write(
        QStringLiteral("listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=%1\n"
                       "background=NO\nanonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\n"
                       "anon_upload_enable=YES\nanon_other_write_enable=YES\nno_anon_password=YES\n"
                       "anon_umask=022\nanon_root=%2\nsecure_chroot_dir=%3\n"
                       "seccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                       "connect_from_port_20=NO\npasv_enable=YES\nport_enable=YES\n"
                       "xferlog_enable=NO\n")
            .arg(FPort)
            .arg(FDir.filePath(QStringLiteral("root")), FDir.filePath(QStringLiteral("empty")))
            .toUtf8());
    if (FKind == Kind::VsftpdTls)
        f.write(QStringLiteral("ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=YES\n"
                               "force_anon_data_ssl=NO\nssl_ciphers=HIGH\nrsa_cert_file=%1\n"
                               "rsa_private_key_file=%2\n")
                    .arg(CaFile(), FDir.filePath(QStringLiteral("key.pem")))
                    .toUtf8());
    f.close();
    // Standard output truncates the log and standard error appends to it, so both end up in one
    // server.log.
    FProcess.setStandardOutputFile(FDir.filePath(QStringLiteral("server.log")));
    FProcess.setStandardErrorFile(FDir.filePath(QStringLiteral("server.log")), QIODevice::Append);
    FProcess.start(QStringLiteral("/usr/sbin/vsftpd"), {conf});
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // The port is polled every 20 ms until it accepts, the process exits or 15 s pass.
    while (!deadline.hasExpired() && FProcess.state() != QProcess::NotRunning) {
        if (Accepts(FPort)) return true;
        QThread::msleep(20);
    }
    *error = QStringLiteral("vsftpd did not start: ") + Log();
    return false;
}
