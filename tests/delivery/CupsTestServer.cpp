/*
 * Runs a throwaway cupsd from a temporary folder with generated configuration files. Start waits
 * for its socket, points this process's CUPS client at it through ScopedCupsServer and CUPS_USER,
 * then creates the queues with lpadmin. Lp runs a CUPS command-line tool and returns its output
 * lines. CompletedJobs and WaitIdle poll lpstat, so they need a successful Start first. The
 * destructor stops the daemon before the members restore the environment.
 */
#include "delivery/CupsTestServer.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {
// Makes the CUPS library (loaded with Qt's print support plugin, if at all yet)
// read its server and user settings again.
void ForgetCupsServer() {
    using Setter = void (*)(const char*);
    for (const char* name : {"cupsSetServer", "cupsSetUser"})
        if (auto set = reinterpret_cast<Setter>(dlsym(RTLD_DEFAULT, name))) set(nullptr);
}

void Write(const QString& path, const QString& text) {
    QFile f(path);
    // Write errors are ignored here; a missing file surfaces later when cupsd fails to start.
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
}
} // namespace

ScopedCupsServer::ScopedCupsServer(const QString& socket)
    : FEnv("CUPS_SERVER", QFile::encodeName(socket)) {
    ForgetCupsServer();
}

ScopedCupsServer::~ScopedCupsServer() {
    ForgetCupsServer(); // read once the environment is back
}

CupsTestServer::CupsTestServer() = default;

CupsTestServer::~CupsTestServer() {
    // The daemon gets up to 5 s to exit after terminate, then it is killed.
    if (FDaemon.state() != QProcess::NotRunning) {
        FDaemon.terminate();
        if (!FDaemon.waitForFinished(5000)) {
            FDaemon.kill();
            FDaemon.waitForFinished(5000);
        }
    }
}

bool CupsTestServer::Start(QString* error) {
    const QString root = FDir.path();
    // Every folder named in cups-files.conf must exist before cupsd reads it.
    for (const char* sub : {"etc/ppd", "spool", "tmp", "cache", "state", "log"})
        QDir(root).mkpath(QString::fromLatin1(sub));
    // The filters run as the lp account: it must reach the folders.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup);
    // tmp becomes world-writable with the sticky bit (01777), so processes under other accounts
    // can create files there.
    chmod(QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 01777);
    // The scheduler listens only on a socket inside the temporary folder and has no web interface
    // or browsing. This keeps it apart from any system scheduler.
    Write(root + QStringLiteral("/etc/cupsd.conf"),
          QStringLiteral("Listen %1/cups.sock\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                         "</Policy>\n")
              .arg(root));
    Write(root + QStringLiteral("/etc/cups-files.conf"),
          QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                         "CacheDir %1/cache\nStateDir %1/state\nErrorLog %1/log/error_log\n"
                         "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                         "FileDevice Yes\nSystemGroup root\n")
              .arg(root));
    FDaemon.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as QProcess's own child, so terminate and kill reach it. -c
    // and -s name the generated files.
    FDaemon.start(QStringLiteral("/usr/sbin/cupsd"),
                  {"-f", "-c", root + QStringLiteral("/etc/cupsd.conf"), "-s",
                   root + QStringLiteral("/etc/cups-files.conf")});
    const QString socket = root + QStringLiteral("/cups.sock");
    // The socket file appears once cupsd listens. If it does not appear within 15 s, the merged
    // output explains why.
    if (!WaitFor([&] { return QFile::exists(socket); }, 15000)) {
        *error =
            QStringLiteral("cupsd did not start: ") + QString::fromLocal8Bit(FDaemon.readAll());
        return false;
    }
    // The client is switched to the new socket only after the socket exists.
    FServer = std::make_unique<ScopedCupsServer>(socket);
    // An unknown user prints as cups-pdf's anonymous user.
    FUserEnv = std::make_unique<ScopedEnv>("CUPS_USER", "kapto-print-test");

    bool ok = false;
    // The steps run in order: both queues are created before -d makes KaptoPDF the default, which
    // needs the queue to exist. The first failing step stops the loop and reports lpadmin's
    // output.
    const QStringList steps[] = {
        {"-p", "KaptoPDF", "-E", "-v", "cups-pdf:/", "-m", "lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd"},
        {"-p", "KaptoOther", "-E", "-v", "file://" + OtherOutput(), "-m",
         "lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd"},
        {"-d", "KaptoPDF"},
    };
    for (const QStringList& args : steps) {
        const QStringList out = Lp(QStringLiteral("lpadmin"), args, &ok);
        if (!ok) {
            *error = QStringLiteral("lpadmin failed: ") + out.join(u'\n');
            return false;
        }
    }
    return true;
}

QStringList CupsTestServer::Lp(const QString& program, const QStringList& args, bool* ok) const {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Success needs the tool to finish within 30 s with exit code 0. The output lines, blank ones
    // dropped, are returned either way.
    const bool done = p.waitForFinished(30000) && p.exitCode() == 0;
    if (ok) *ok = done;
    return QString::fromLocal8Bit(p.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList CupsTestServer::CompletedJobs() const {
    QStringList jobs;
    for (const QString& line : Lp(QStringLiteral("lpstat"), {"-W", "completed", "-o"}))
        jobs << line.section(u' ', 0, 0);
    // Jobs are sorted by the number after the last '-', read as an integer. "KaptoPDF-10"
    // therefore follows "KaptoPDF-9", where string order would put it first.
    std::sort(jobs.begin(), jobs.end(), [](const QString& a, const QString& b) {
        return a.section(u'-', -1).toInt() < b.section(u'-', -1).toInt();
    });
    return jobs;
}

bool CupsTestServer::WaitIdle(int timeoutMs) const {
    // lpstat -o lists jobs not yet completed, so no output lines means nothing is pending.
    return WaitFor([&] { return Lp(QStringLiteral("lpstat"), {"-o"}).isEmpty(); }, timeoutMs);
}
