#include "core/RegularFile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

bool TFileHandle::Close() {
    if (FFd < 0) return false;
    // After close fails the descriptor is gone all the same (EINTR included).
    return ::close(std::exchange(FFd, -1)) == 0;
}

TFileHandle OpenRegularFile(const QString& fileName) {
    if (fileName.isEmpty()) return {};
    const QByteArray name = QFile::encodeName(fileName);
    // The name is looked at before opening, so that a device is never opened at all
    // (opening some has effects); the open file is checked again, for a name that
    // changed in between.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    TFileHandle file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.Valid() || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const int flags = ::fcntl(file.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return {};
    return file;
}

bool OpenRegularFile(QFile& file, const QString& fileName) {
    TFileHandle handle = OpenRegularFile(fileName);
    if (!handle.Valid()) return false;
    file.setFileName(fileName); // for readers that go by the name's extension
    if (!file.open(handle.Get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return false;
    handle.Release(); // the QFile closes it now
    return true;
}

std::optional<QByteArray> ReadRegularFile(const QString& fileName, qint64 maxBytes) {
    const TFileHandle file = OpenRegularFile(fileName);
    if (!file.Valid() || maxBytes < 0) return std::nullopt;
    QByteArray data;
    constexpr qint64 kChunk = 64 * 1024;
    while (data.size() < maxBytes) {
        const qint64 want = std::min(kChunk, maxBytes - data.size());
        const qsizetype at = data.size();
        data.resize(at + want);
        const ssize_t got = ::read(file.Get(), data.data() + at, std::size_t(want));
        if (got < 0 && errno == EINTR) {
            data.resize(at);
            continue;
        }
        if (got < 0) return std::nullopt;
        data.resize(at + got);
        if (got == 0) break;
    }
    return data;
}
