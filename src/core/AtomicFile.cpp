#include "core/AtomicFile.h"

#include "core/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

namespace {

// Writes through a buffer of its own straight to the descriptor, so that every write
// error, the last buffer's included, is seen before the file is committed.
class TDescriptorWriter final : public QIODevice {
public:
    explicit TDescriptorWriter(int fd) : FFd(fd) {
        FBuffer.reserve(kBufferSize);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    // Writes out what is buffered; false when this or any earlier write failed.
    bool Flush() {
        const bool ok = WriteOut(FBuffer.constData(), FBuffer.size());
        FBuffer.resize(0); // keeps the allocation
        return ok;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (FBuffer.size() + size > kBufferSize) {
            if (!Flush()) return -1;
            if (size >= kBufferSize) return WriteOut(data, size) ? size : -1;
        }
        if (FFailed) return -1;
        FBuffer.append(data, size);
        return size;
    }

private:
    static constexpr qint64 kBufferSize = 64 * 1024;

    bool WriteOut(const char* data, qint64 size) {
        while (!FFailed && size > 0) {
            const ssize_t n = ::write(FFd, data, std::size_t(size));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                FFailed = true;
                setErrorString(QString::fromLocal8Bit(std::strerror(n < 0 ? errno : EIO)));
                break;
            }
            data += n;
            size -= n;
        }
        return !FFailed;
    }

    int FFd;
    QByteArray FBuffer;
    bool FFailed = false;
};

// The temporary file in the target's folder, removed unless it became the target.
class TTemporaryFile {
public:
    TTemporaryFile(int folder, const QByteArray& target, mode_t mode) : FFolder(folder) {
        // Hidden and ending in neither the target's extension nor its name, so that
        // folder listings and numbering never take it for a finished file.
        const QByteArray stem = target.size() <= 200 ? target : QByteArray("kapto");
        for (int attempt = 0; attempt < 100 && !FFile.Valid(); ++attempt) {
            FName = '.' + stem + '.' + RandomTag() + ".tmp";
            FFile = TFileHandle(
                ::openat(folder, FName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            if (!FFile.Valid() && errno != EEXIST) break;
        }
        if (!FFile.Valid()) FName.clear(); // someone else's file, if anything
    }
    ~TTemporaryFile() {
        FFile.Close();
        if (!FName.isEmpty()) ::unlinkat(FFolder, FName.constData(), 0);
    }
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    bool Valid() const { return FFile.Valid(); }
    int Fd() const { return FFile.Get(); }
    const QByteArray& Name() const { return FName; }
    bool Close() { return FFile.Close(); }
    // The file now stands under another name: nothing to remove any more.
    void Renamed() { FName.clear(); }

private:
    static QByteArray RandomTag() {
        static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        QByteArray tag(6, '0');
        for (char& c : tag)
            c = kChars[QRandomGenerator::global()->bounded(int(sizeof kChars - 1))];
        return tag;
    }

    int FFolder;
    QByteArray FName;
    TFileHandle FFile;
};

mode_t ModeOf(QFileDevice::Permissions p) {
    const auto bits = unsigned(p.toInt());
    // Owner and "user" (the caller, who owns the new file) both give the owner's bits.
    return mode_t(((((bits >> 12) | (bits >> 8)) & 7) << 6) | (((bits >> 4) & 7) << 3) |
                  (bits & 7));
}

// What stands under the name, by lstat: the entry itself, never a link's target.
struct TEntry {
    bool Exists = false;
    struct stat Stat {};
};

std::optional<TEntry> EntryAt(int folder, const QByteArray& name) {
    TEntry entry;
    if (::fstatat(folder, name.constData(), &entry.Stat, AT_SYMLINK_NOFOLLOW) == 0) {
        entry.Exists = true;
        return entry;
    }
    if (errno == ENOENT) return entry;
    return std::nullopt;
}

bool MayReplace(const TEntry& entry, TReplace replace) {
    if (!entry.Exists) return true;
    switch (replace) {
    case TReplace::RegularFile:
        return S_ISREG(entry.Stat.st_mode);
    case TReplace::FileOrLink:
        return S_ISREG(entry.Stat.st_mode) || S_ISLNK(entry.Stat.st_mode);
    case TReplace::Nothing:
        return false;
    }
    return false;
}

// Puts the written file under its name; with TReplace::Nothing only while the name is free.
bool Commit(int folder, TTemporaryFile& temporary, const QByteArray& name, TReplace replace) {
    const std::optional<TEntry> entry = EntryAt(folder, name);
    if (!entry || !MayReplace(*entry, replace)) return false;
    if (replace != TReplace::Nothing) {
        if (::renameat(folder, temporary.Name().constData(), folder, name.constData()) != 0)
            return false;
        temporary.Renamed();
        return true;
    }
    if (::renameat2(folder, temporary.Name().constData(), folder, name.constData(),
                    RENAME_NOREPLACE) == 0) {
        temporary.Renamed();
        return true;
    }
    // File systems without that flag: a hard link fails as well when the name is taken
    // (the temporary name is removed afterwards).
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    return ::linkat(folder, temporary.Name().constData(), folder, name.constData(), 0) == 0;
}

// File systems that cannot sync a folder (EINVAL) have nothing to sync there.
bool SyncFolder(int folder) {
    return ::fsync(folder) == 0 || errno == EINVAL || errno == EOPNOTSUPP;
}

} // namespace

bool WriteFileAtomically(const QString& fileName, const std::function<bool(QIODevice&)>& writer,
                         const TWriteOptions& options) {
    if (fileName.isEmpty() || fileName.endsWith(u'/')) return false;
    const QFileInfo info(fileName);
    const QByteArray name = QFile::encodeName(info.fileName());
    if (name.isEmpty() || name == "." || name == "..") return false;
    // The folder stays open: the checks, the rename and the sync all act on it.
    const TFileHandle folder(::open(QFile::encodeName(info.absolutePath()).constData(),
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.Valid()) return false;
    const std::optional<TEntry> existing = EntryAt(folder.Get(), name);
    if (!existing || !MayReplace(*existing, options.Replace)) return false;

    mode_t mode = 0666; // less the umask
    bool keepMode = false;
    if (options.Permissions) {
        mode = ModeOf(*options.Permissions);
    } else if (existing->Exists && S_ISREG(existing->Stat.st_mode)) {
        mode = existing->Stat.st_mode & 0777;
        keepMode = true;
    }
    TTemporaryFile temporary(folder.Get(), name, mode);
    if (!temporary.Valid()) return false;
    // Requested permissions are exact; those copied from the file being replaced are
    // kept where the file system can hold them.
    if (options.Permissions && ::fchmod(temporary.Fd(), mode) != 0) return false;
    if (keepMode) ::fchmod(temporary.Fd(), mode);

    TDescriptorWriter device(temporary.Fd());
    if (!writer(device) || !device.Flush()) return false;
    if (::fsync(temporary.Fd()) != 0 || !temporary.Close()) return false;
    if (!Commit(folder.Get(), temporary, name, options.Replace)) return false;
    return SyncFolder(folder.Get());
}

bool WriteFileAtomically(const QString& fileName, QByteArrayView data,
                         const TWriteOptions& options) {
    return WriteFileAtomically(
        fileName,
        [data](QIODevice& device) { return device.write(data.data(), data.size()) == data.size(); },
        options);
}
