#include "platform/SingleInstance.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

SingleInstance::SingleInstance(const QString& name) : FPath(LockPath(name)) {
    // O_NOFOLLOW and the checks below: in the shared /tmp another user could plant a
    // symlink or a file of their own under our name. O_CLOEXEC: a program we start
    // must not inherit the lock and keep it after we end.
    const int file =
        ::open(QFile::encodeName(FPath).constData(),
               O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (file < 0) {
        FErrorText = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    struct stat st {};
    if (::fstat(file, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        st.st_nlink != 1) {
        FErrorText = QStringLiteral("not a private regular file");
        ::close(file);
        return;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            FState = TState::AlreadyRunning;
        } else {
            FErrorText = QString::fromLocal8Bit(std::strerror(errno));
        }
        ::close(file);
        return;
    }
    FFile = file;
    FState = TState::Acquired;
}

SingleInstance::~SingleInstance() {
    if (FFile >= 0) ::close(FFile);
}

QString SingleInstance::LockPath(const QString& name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.startsWith(u'/')) return runtime + u'/' + name + QStringLiteral(".lock");
    return QStringLiteral("/tmp/%1-%2.lock").arg(name).arg(::geteuid());
}
