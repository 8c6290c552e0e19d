// The file destination: the three naming methods, the numbering rules and the
// failures, writing real files.
#include "delivery/DeliveryRecorder.h"
#include "delivery/TestEnv.h"
#include "delivery/USendTo.h"
#include "support/HostileFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sys/mount.h>

#include <gtest/gtest.h>

namespace {

// Each test writes into its own temporary folder. The defaults are the automatic method, PNG and
// the stub "shot".
class SendToFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        state.Picture = PatternBitmap(40, 30);
        Config.ShowMessage = false;
        // The path ends with a separator; one test below checks a path without it.
        Config.DstFilePath = dir.path() + u'/';
        Config.DstFileStub = QStringLiteral("shot");
        Config.DstFileMethod = TFileMethod::fileAutomatic;
        Config.DstFileExtension = TFileExtension::extPNG;
    }
    void Touch(const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Hidden files are listed too, so that a name like ".png" counts.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    ScopedDeliveryState state;
    QTemporaryDir dir;
    DeliveryRecorder ui;
};

// One numbering case: the stub, the files already in the folder, the format, and the name expected
// to be written.
struct NumberingCase {
    const char* stub;
    QStringList existing;
    TFileExtension ext;
    const char* written;
};

// Only names with the stub and the chosen extension count: shot-1 and shot-7 give 8, while shot-x
// and shot-3.jpg are ignored. The stub and extension match regardless of case (shot-4 for Shot,
// SHOT-12.PNG), and the new name keeps the stub's own case. With an empty stub both 3.png and
// -9.png count, so 10.png follows. The number is read loosely: shot+6.bmp counts as 6, giving
// shot-7.bmp. Past 2147483647 the lowest free number is taken: a-2 when a-1 exists.
TEST_F(SendToFileTest, AutomaticNameTakesTheNumberAfterTheHighestUsedOne) {
    const NumberingCase cases[] = {
        {"shot",
         {"shot-1.png", "shot-7.png", "shot-x.png", "shot-3.jpg"},
         TFileExtension::extPNG,
         "shot-8.png"},
        {"Shot", {"shot-4.png"}, TFileExtension::extPNG, "Shot-5.png"},
        {"", {"3.png", "-9.png"}, TFileExtension::extPNG, "10.png"},
        {"", {}, TFileExtension::extJPEG, "1.jpg"},
        {"shot",
         {"SHOT-12.PNG", "other-40.png", "shot.png"},
         TFileExtension::extPNG,
         "shot-13.png"},
        {"shot", {"shot5.bmp", "shot+6.bmp", "shot-2 .bmp"}, TFileExtension::extBMP, "shot-7.bmp"},
        // Numbers stay within 32 bits: past the last one the lowest free number is
        // taken, and a name outside the range is never overwritten.
        {"a",
         {"a-99999999999.gif", "a-2147483647.gif", "a-1.gif"},
         TFileExtension::extGIF,
         "a-2.gif"},
        {"a", {"a-2147483647.png", "a-2147483648.png"}, TFileExtension::extPNG, "a-1.png"},
        {"a", {"a--2147483648.png"}, TFileExtension::extPNG, "a-1.png"},
    };
    for (const NumberingCase& c : cases) {
        QTemporaryDir folder;
        Config.DstFilePath = folder.path() + u'/';
        Config.DstFileStub = QString::fromLatin1(c.stub);
        Config.DstFileExtension = c.ext;
        for (const QString& name : c.existing) {
            QFile f(folder.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Each case uses a fresh folder, so files from earlier cases do not count.
        ASSERT_TRUE(SendToFile(state.Picture)) << c.written;
        const QStringList now = QDir(folder.path()).entryList(QDir::Files);
        // Exactly one new file appears, so no existing name was overwritten.
        EXPECT_EQ(now.size(), c.existing.size() + 1) << c.written;
        EXPECT_TRUE(now.contains(QString::fromLatin1(c.written))) << c.written;
    }
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.toasts.empty());
}

TEST_F(SendToFileTest, FixedNameIsOverwrittenAndAnEmptyStubLeavesOnlyTheExtension) {
    Config.DstFileMethod = TFileMethod::fileFixed;
    Config.DstFileStub.clear();
    // Two sends with an empty stub leave the single file ".png". The second send, 12x8, replaced
    // the first.
    ASSERT_TRUE(SendToFile(state.Picture));
    state.Picture = PatternBitmap(12, 8);
    ASSERT_TRUE(SendToFile(state.Picture));
    EXPECT_EQ(Files(), QStringList{QStringLiteral(".png")});
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral(".png")), "PNG").size(), QSize(12, 8));

    // A folder typed without its trailing separator still gets the file inside it.
    Config.DstFilePath = dir.path();
    Config.DstFileStub = QStringLiteral("fixed");
    Config.DstFileExtension = TFileExtension::extJPEG;
    ASSERT_TRUE(SendToFile(state.Picture));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("fixed.jpg"))).isFile());
}

// Samples every 9th column and every 7th row. PNG is lossless, so each pixel must match exactly.
TEST_F(SendToFileTest, WrittenPictureIsTheSentPicture) {
    Config.DstFileMethod = TFileMethod::fileFixed;
    ASSERT_TRUE(SendToFile(state.Picture));
    const QImage back(dir.filePath(QStringLiteral("shot.png")));
    ASSERT_EQ(back.size(), QSize(40, 30));
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 9)
            EXPECT_EQ(back.pixel(x, y), state.Picture.Pixel(x, y)) << x << "," << y;
}

TEST_F(SendToFileTest, PromptTakesTheChosenFilterExtensionAndRemembersFolderAndFormat) {
    QTemporaryDir other;
    Config.DstFileMethod = TFileMethod::filePrompt;
    QStringList filters;
    int initialFilter = -1;
    // When the save dialog opens, the handler checks the start folder, moves to another folder,
    // picks the third filter (GIF) and types a name ending in .png. The filter's extension is
    // expected to win, giving picture.gif. The folder and format are remembered in Config, and the
    // stub is left as it was.
    ui.onSaveDialog = [&](QFileDialog* d) {
        filters = d->nameFilters();
        initialFilter = int(filters.indexOf(d->selectedNameFilter()));
        EXPECT_EQ(d->directory().absolutePath(), QDir(dir.path()).absolutePath());
        d->setDirectory(other.path());
        d->selectNameFilter(filters.at(2));
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("picture.png"));
        QMetaObject::invokeMethod(d, "accept");
    };
    ASSERT_TRUE(SendToFile(state.Picture));
    EXPECT_EQ(filters, (QStringList{"Bitmap (*.bmp)", "JPEG Image File (*.jpg)",
                                    "GIF Image (*.gif)", "Portable Network Graphics (*.png)"}));
    // Index 3 is the PNG filter, matching the configured format.
    EXPECT_EQ(initialFilter, 3);
    EXPECT_EQ(QDir(other.path()).entryList(QDir::Files), QStringList{"picture.gif"});
    EXPECT_FALSE(QImage(other.filePath(QStringLiteral("picture.gif")), "GIF").isNull());
    EXPECT_EQ(Config.DstFileExtension, TFileExtension::extGIF);
    EXPECT_EQ(Config.DstFilePath, QDir(other.path()).absolutePath() + u'/');
    EXPECT_EQ(Config.DstFileStub, QStringLiteral("shot"));
    EXPECT_TRUE(ui.toasts.empty());
}

TEST_F(SendToFileTest, CancelledPromptShowsCancelledEvenWithoutMessages) {
    Config.DstFileMethod = TFileMethod::filePrompt;
    // The dialog is expected to end without a file. The result is one error toast, "Cancelled",
    // even with ShowMessage off, and the configured format stays PNG.
    EXPECT_FALSE(SendToFile(state.Picture));
    EXPECT_TRUE(Files().isEmpty());
    ASSERT_EQ(ui.ToastTexts(), QStringList{"Cancelled"});
    EXPECT_TRUE(ui.toasts.front().error);
    EXPECT_EQ(Config.DstFileExtension, TFileExtension::extPNG);
}

TEST_F(SendToFileTest, MissingFolderIsReportedByItsPath) {
    Config.DstFilePath = dir.filePath(QStringLiteral("gone/"));
    EXPECT_FALSE(SendToFile(state.Picture));
    // The message joins the text and the full path with " : \n".
    EXPECT_EQ(ui.messages,
              QStringList{"The output folder does not exist : \n" + dir.filePath("gone/")});
    EXPECT_TRUE(ui.toasts.empty());
}

// The stub is one file name: separators and control characters are dropped, a NUL
// ends it, and a stub with nothing left is the default one.
TEST_F(SendToFileTest, TheStubIsOneFileNameInTheOutputFolder) {
    // Worked cases: "../../escaped" loses both slashes and becomes "....escaped"; "sub/x" becomes
    // "subx-1", so the planted sub/x-1.png is untouched; "a\0b" stops at the NUL and gives "a";
    // "\0b" and "//" leave nothing, so the default "shot" is used; tab, CR, LF and DEL are
    // dropped; ".." gives "...png".
    const struct {
        QString stub;
        TFileMethod method;
        const char* written;
    } cases[] = {
        {"../../escaped", TFileMethod::fileFixed, "....escaped.png"},
        {"sub/x", TFileMethod::fileAutomatic, "subx-1.png"},
        {QString::fromUtf16(u"a\0b", 3), TFileMethod::fileFixed, "a.png"},
        {QString::fromUtf16(u"\0b", 2), TFileMethod::fileAutomatic, "shot-1.png"},
        {"//", TFileMethod::fileFixed, "shot.png"},
        {"tab\there\r\n\x7f", TFileMethod::fileFixed, "tabhere.png"},
        {"..", TFileMethod::fileFixed, "...png"},
    };
    // Each case gets the nested folder a/b/ with a planted sub/x-1.png. The checks show that the
    // write landed only in a/b, and that nothing in sub, a or the root changed.
    for (const auto& c : cases) {
        QTemporaryDir root;
        const QString folder = root.filePath("a/b/");
        ASSERT_TRUE(QDir().mkpath(folder + "sub"));
        QFile planted(folder + "sub/x-1.png");
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.write("mine");
        planted.close();
        Config.DstFilePath = folder;
        Config.DstFileStub = c.stub;
        Config.DstFileMethod = c.method;
        ASSERT_TRUE(SendToFile(state.Picture)) << c.written;
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{c.written});
        EXPECT_EQ(ReadFile(folder + "sub/x-1.png"), "mine") << c.written;
        EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        EXPECT_EQ(QDir(root.filePath("a")).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
    EXPECT_TRUE(ui.messages.isEmpty());
}

// A fixed name that is a link (to a file, a pipe or nowhere) or a folder is refused:
// nothing behind it is written or replaced.
TEST_F(SendToFileTest, AFixedNameThatIsNotARegularFileIsRefused) {
    Config.DstFileMethod = TFileMethod::fileFixed;
    const QString shot = dir.filePath("shot.png");
    const QString other = dir.filePath("other.txt");
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    TFifoGuard fifo(dir.filePath("pipe"));
    ASSERT_TRUE(fifo.Made());
    // shot.png is made a symlink to each target in turn: a regular file, a FIFO and a missing
    // path. Each must be refused with a message and a toast, and the link must stay in place.
    for (const QString& target : {other, dir.filePath("pipe"), dir.filePath("missing")}) {
        ASSERT_TRUE(QFile::link(target, shot));
        ui.messages.clear();
        ui.toasts.clear();
        EXPECT_FALSE(SendToFile(state.Picture)) << target.toStdString();
        EXPECT_EQ(ui.messages, QStringList{"shot.png could not be saved."});
        EXPECT_EQ(ui.ToastTexts(), QStringList{"shot.png could not be saved"});
        EXPECT_TRUE(QFileInfo(shot).isSymLink());
        ASSERT_TRUE(QFile::remove(shot));
    }
    // Finally a directory under the fixed name must also be refused and left as a directory.
    ASSERT_TRUE(QDir().mkdir(shot));
    EXPECT_FALSE(SendToFile(state.Picture));
    EXPECT_TRUE(QFileInfo(shot).isDir());
    EXPECT_EQ(ReadFile(other), "keep me");
    EXPECT_TRUE(IsFifo(dir.filePath("pipe")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
    EXPECT_FALSE(fifo.Released());
}

// A small picture fits in a write buffer, so the full disk shows only when the
// buffer is written out: the shot must still fail, say so and leave no file.
TEST_F(SendToFileTest, ASmallShotOnAFullDiskIsReportedAndLeavesNoFile) {
    TFullDisk disk;
    if (!disk.Available()) GTEST_SKIP() << disk.SkipReason().toStdString();
    ASSERT_TRUE(disk.Fill());
    Config.ShowMessage = true;
    Config.DstFilePath = disk.Folder();
    state.Picture = PatternBitmap(8, 6);
    // For each format the automatic name is shot-1 plus that format's extension. Each is expected
    // to fail with a message naming the file and a toast giving the full-disk reason with the
    // absolute folder, and to leave no file behind.
    for (TFileExtension ext : {TFileExtension::extBMP, TFileExtension::extJPEG,
                               TFileExtension::extGIF, TFileExtension::extPNG}) {
        Config.DstFileExtension = ext;
        ui.messages.clear();
        ui.toasts.clear();
        // SendTo is expected to return true even though the file failed; the failure comes through
        // the message and the toast.
        EXPECT_TRUE(SendTo(state.Picture, {TSendToDestination::destFile}));
        const QString name = "shot-1" + FileExtension(ext);
        EXPECT_EQ(ui.messages, QStringList{name + " could not be saved."});
        EXPECT_EQ(ui.ToastTexts(), QStringList{"There is not enough space in the folder " +
                                               QDir(disk.Folder()).absolutePath()})
            << name.toStdString();
        EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
}

// A folder the file cannot go into: a read-only or a full file system.
class MountedFolder {
public:
    // Mounts a small tmpfs over the temporary folder with the given options. Mounting needs
    // privilege; when it fails, ok stays false and the test skips.
    explicit MountedFolder(const char* options) {
        ok = dir.isValid() &&
             mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, options) == 0;
    }
    // Unmounts only what was mounted. The QTemporaryDir member is destroyed after this body runs,
    // so its folder is removed once unmounted.
    ~MountedFolder() {
        if (ok) umount(QFile::encodeName(dir.path()).constData());
    }
    QTemporaryDir dir;
    bool ok = false;
};

TEST_F(SendToFileTest, UnwritableOrFullFolderTellsAndLeavesNoFile) {
    // The first pass uses a read-only folder, the second a 64 KiB folder too small for the
    // picture.
    for (const char* options : {"size=64k,mode=0555", "size=64k"}) {
        MountedFolder folder(options);
        if (!folder.ok) GTEST_SKIP() << "cannot mount a small tmpfs here";
        // The remount makes the mounted file system itself read-only.
        if (QByteArray(options).contains("0555")) {
            // Read-only for root too: remount without write access.
            ASSERT_EQ(mount("tmpfs", QFile::encodeName(folder.dir.path()).constData(), "tmpfs",
                            MS_REMOUNT | MS_RDONLY, "size=64k"),
                      0);
            state.Picture = PatternBitmap(40, 30);
        } else {
            state.Picture = PatternBitmap(400, 400); // about 480 KB as BMP
        }
        ui.messages.clear();
        ui.toasts.clear();
        Config.DstFilePath = folder.dir.path() + u'/';
        Config.DstFileExtension = TFileExtension::extBMP;
        EXPECT_FALSE(SendToFile(state.Picture)) << options;
        EXPECT_EQ(ui.messages, QStringList{"shot-1.bmp could not be saved."}) << options;
        // The expected reason follows the mount options: "not writable" for 0555, "not enough
        // space" otherwise, each naming the folder.
        const QString why = QByteArray(options).contains("0555")
                                ? "The folder " + folder.dir.path() + " is not writable"
                                : "There is not enough space in the folder " + folder.dir.path();
        ASSERT_EQ(ui.ToastTexts(), QStringList{why}) << options;
        EXPECT_TRUE(ui.toasts.front().error);
        // Hidden files are included, so a leftover temporary file would also fail the check.
        EXPECT_TRUE(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << options;
    }
}

} // namespace
