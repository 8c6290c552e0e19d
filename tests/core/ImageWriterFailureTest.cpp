// Failed writes return false, leave no file under the target name and no temporary
// file behind, and keep an existing target as it was.
#include "core/UUtils.h"

#include "core/AtomicFile.h"
#include "core/ImageWriterTestSupport.h"

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace imagetest;

namespace {

// Every test below runs once per extension, so each format's writer meets each failure.
const char* const kExtensions[] = {".bmp", ".jpg", ".gif", ".png"};

// Hidden and system entries are listed too, so a leftover temporary file would show up even if its
// name starts with a dot.
QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

bool WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A small tmpfs over a temporary folder, unmounted on destruction.
class Tmpfs {
public:
    // The mount needs privileges; on failure the errno text is kept for the skip message. FError
    // points at the buffer strerror returns, which a later strerror call may overwrite.
    explicit Tmpfs(const char* options) {
        FMounted =
            ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs", 0, options) == 0;
        if (!FMounted) FError = std::strerror(errno);
    }
    // A lazy detach unmounts even while something still holds a file there, and the temporary
    // folder underneath can then be removed.
    ~Tmpfs() {
        if (FMounted) ::umount2(QFile::encodeName(FDir.path()).constData(), MNT_DETACH);
    }
    bool Mounted() const { return FMounted; }
    const char* Error() const { return FError; }
    QString Path() const { return FDir.path(); }
    // Remounting read-only keeps the files already written, so a test can place a target first and
    // then lock the folder.
    bool MakeReadOnly() {
        return ::mount("tmpfs", QFile::encodeName(FDir.path()).constData(), "tmpfs",
                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QTemporaryDir FDir;
    bool FMounted = false;
    const char* FError = "";
};

TEST(ImageWriterFailure, MissingFolderOrDirectoryTargetFails) {
    QTemporaryDir dir;
    const Bitmap32 picture = MakePicture(16, 16);
    for (const char* ext : kExtensions) {
        SCOPED_TRACE(ext);
        EXPECT_FALSE(SaveImageFile(picture, dir.filePath(QString("missing/shot") + ext)));
        const QString folder = dir.filePath(QString("taken") + ext);
        ASSERT_TRUE(QDir().mkdir(folder));
        EXPECT_FALSE(SaveImageFile(picture, folder));
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_TRUE(Entries(folder).isEmpty());
    }
    // Only the four folders made above remain: no save created the missing parent folder or left a
    // file beside the targets.
    EXPECT_EQ(Entries(dir.path()).size(), 4);
}

TEST(ImageWriterFailure, EmptyPictureWritesNothing) {
    QTemporaryDir dir;
    for (const char* ext : kExtensions) {
        SCOPED_TRACE(ext);
        EXPECT_FALSE(SaveImageFile(Bitmap32(), dir.filePath(QString("empty") + ext)));
        // Both pictures have zero area, one with no size at all and one with no width.
        EXPECT_FALSE(SaveImageFile(Bitmap32(0, 10), dir.filePath(QString("flat") + ext)));
    }
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
}

TEST(ImageWriterFailure, FullDiskLeavesExistingFileAndNoTemporaryFile) {
    // The 64 KiB limit is what makes each save below run out of space.
    Tmpfs fs("size=64k");
    if (!fs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << fs.Error();
    const Bitmap32 picture = MakePicture(400, 400); // far more than 64 KiB in every format
    for (const char* ext : kExtensions) {
        SCOPED_TRACE(ext);
        const QString fresh = fs.Path() + "/fresh" + ext;
        EXPECT_FALSE(SaveImageFile(picture, fresh));
        EXPECT_FALSE(QFileInfo::exists(fresh));
        const QString existing = fs.Path() + "/existing" + ext;
        ASSERT_TRUE(WriteText(existing, "old picture"));
        EXPECT_FALSE(SaveImageFile(picture, existing));
        EXPECT_EQ(ReadAll(existing), "old picture");
        // The existing file is the only entry, so no temporary file survived the failed write.
        EXPECT_EQ(Entries(fs.Path()), QStringList{QString("existing") + ext});
        // Removing it frees its space before the small save is tried.
        QFile::remove(existing);
        // A small picture still fits: the failures above freed their space.
        EXPECT_TRUE(SaveImageFile(MakePicture(8, 8), fresh));
        QFile::remove(fresh);
    }
}

TEST(ImageWriterFailure, ReadOnlyFolderFails) {
    Tmpfs fs("size=1m");
    if (!fs.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs: " << fs.Error();
    // The target is written before the remount, since afterwards nothing can be created.
    ASSERT_TRUE(WriteText(fs.Path() + "/existing.png", "old picture"));
    ASSERT_TRUE(fs.MakeReadOnly());
    const Bitmap32 picture = MakePicture(16, 16);
    for (const char* ext : kExtensions) {
        SCOPED_TRACE(ext);
        EXPECT_FALSE(SaveImageFile(picture, fs.Path() + "/shot" + ext));
    }
    EXPECT_FALSE(SaveImageFile(picture, fs.Path() + "/existing.png"));
    EXPECT_EQ(ReadAll(fs.Path() + "/existing.png"), "old picture");
    EXPECT_EQ(Entries(fs.Path()), QStringList{"existing.png"});
}

TEST(AtomicFile, AbandonedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    ASSERT_TRUE(WriteFileAtomically(path, QByteArrayView("first")));
    // The writer callback returning false abandons the write after some bytes have gone out.
    EXPECT_FALSE(WriteFileAtomically(path, [](QIODevice& device) {
        device.write("half of the second");
        return false;
    }));
    EXPECT_EQ(ReadAll(path), "first");
    EXPECT_EQ(Entries(dir.path()), QStringList{"config.dat"});
    // An empty path fails instead of writing anywhere.
    EXPECT_FALSE(WriteFileAtomically(QString(), QByteArrayView("x")));
}

TEST(AtomicFile, AppliesRequestedPermissions) {
    QTemporaryDir dir;
    const QString path = dir.filePath("secret.dat");
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(WriteFileAtomically(path, QByteArrayView("data"), {.Permissions = ownerOnly}));
    // The user bits are masked out because Qt reports them matching the owner bits when the
    // current user owns the file.
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              ownerOnly);
    EXPECT_EQ(ReadAll(path), "data");
}

} // namespace
