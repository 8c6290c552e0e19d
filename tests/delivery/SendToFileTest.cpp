// The file destination: the three naming methods, the numbering rules and the
// failures, writing real files.
#include "delivery/DeliveryRecorder.h"
#include "delivery/TestEnv.h"
#include "delivery/USendTo.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <sys/mount.h>

#include <gtest/gtest.h>

namespace {

class SendToFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        OutputImage = PatternBitmap(40, 30);
        Config.ShowMessage = false;
        Config.DstFilePath = dir.path() + u'/';
        Config.DstFileStub = QStringLiteral("shot");
        Config.DstFileMethod = TFileMethod::fileAutomatic;
        Config.DstFileExtension = TFileExtension::extPNG;
    }
    void Touch(const QString& name) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    ScopedDeliveryState state;
    QTemporaryDir dir;
    DeliveryRecorder ui;
};

struct NumberingCase {
    const char* stub;
    QStringList existing;
    TFileExtension ext;
    const char* written;
};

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
        {"a",
         {"a-99999999999.gif", "a-2147483647.gif"},
         TFileExtension::extGIF,
         "a-2147483648.gif"},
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
        ASSERT_TRUE(SendToFile()) << c.written;
        const QStringList now = QDir(folder.path()).entryList(QDir::Files);
        EXPECT_EQ(now.size(), c.existing.size() + 1) << c.written;
        EXPECT_TRUE(now.contains(QString::fromLatin1(c.written))) << c.written;
    }
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_TRUE(ui.toasts.empty());
}

TEST_F(SendToFileTest, FixedNameIsOverwrittenAndAnEmptyStubLeavesOnlyTheExtension) {
    Config.DstFileMethod = TFileMethod::fileFixed;
    Config.DstFileStub.clear();
    ASSERT_TRUE(SendToFile());
    OutputImage = PatternBitmap(12, 8);
    ASSERT_TRUE(SendToFile());
    EXPECT_EQ(Files(), QStringList{QStringLiteral(".png")});
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral(".png")), "PNG").size(), QSize(12, 8));

    // A folder typed without its trailing separator still gets the file inside it.
    Config.DstFilePath = dir.path();
    Config.DstFileStub = QStringLiteral("fixed");
    Config.DstFileExtension = TFileExtension::extJPEG;
    ASSERT_TRUE(SendToFile());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("fixed.jpg"))).isFile());
}

TEST_F(SendToFileTest, WrittenPictureIsTheOutputImage) {
    Config.DstFileMethod = TFileMethod::fileFixed;
    ASSERT_TRUE(SendToFile());
    const QImage back(dir.filePath(QStringLiteral("shot.png")));
    ASSERT_EQ(back.size(), QSize(40, 30));
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 9)
            EXPECT_EQ(back.pixel(x, y), OutputImage.Pixel(x, y)) << x << "," << y;
}

TEST_F(SendToFileTest, PromptTakesTheChosenFilterExtensionAndRemembersFolderAndFormat) {
    QTemporaryDir other;
    Config.DstFileMethod = TFileMethod::filePrompt;
    QStringList filters;
    int initialFilter = -1;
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
    ASSERT_TRUE(SendToFile());
    EXPECT_EQ(filters, (QStringList{"Bitmap (*.bmp)", "JPEG Image File (*.jpg)",
                                    "GIF Image (*.gif)", "Portable Network Graphics (*.png)"}));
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
    EXPECT_FALSE(SendToFile());
    EXPECT_TRUE(Files().isEmpty());
    ASSERT_EQ(ui.ToastTexts(), QStringList{"Cancelled"});
    EXPECT_TRUE(ui.toasts.front().error);
    EXPECT_EQ(Config.DstFileExtension, TFileExtension::extPNG);
}

TEST_F(SendToFileTest, MissingFolderIsReportedByItsPath) {
    Config.DstFilePath = dir.filePath(QStringLiteral("gone/"));
    EXPECT_FALSE(SendToFile());
    EXPECT_EQ(ui.messages,
              QStringList{"The output folder does not exist : \n" + dir.filePath("gone/")});
    EXPECT_TRUE(ui.toasts.empty());
}

// A folder the file cannot go into: a read-only or a full file system.
class MountedFolder {
public:
    explicit MountedFolder(const char* options) {
        ok = dir.isValid() &&
             mount("tmpfs", QFile::encodeName(dir.path()).constData(), "tmpfs", 0, options) == 0;
    }
    ~MountedFolder() {
        if (ok) umount(QFile::encodeName(dir.path()).constData());
    }
    QTemporaryDir dir;
    bool ok = false;
};

TEST_F(SendToFileTest, UnwritableOrFullFolderTellsAndLeavesNoFile) {
    for (const char* options : {"size=64k,mode=0555", "size=64k"}) {
        MountedFolder folder(options);
        if (!folder.ok) GTEST_SKIP() << "cannot mount a small tmpfs here";
        if (QByteArray(options).contains("0555")) {
            // Read-only for root too: remount without write access.
            ASSERT_EQ(mount("tmpfs", QFile::encodeName(folder.dir.path()).constData(), "tmpfs",
                            MS_REMOUNT | MS_RDONLY, "size=64k"),
                      0);
            OutputImage = PatternBitmap(40, 30);
        } else {
            OutputImage = PatternBitmap(400, 400); // about 480 KB as BMP
        }
        ui.messages.clear();
        ui.toasts.clear();
        Config.DstFilePath = folder.dir.path() + u'/';
        Config.DstFileExtension = TFileExtension::extBMP;
        EXPECT_FALSE(SendToFile()) << options;
        EXPECT_EQ(ui.messages, QStringList{"shot-1.bmp could not be saved."}) << options;
        ASSERT_EQ(ui.ToastTexts(), QStringList{"Could not be sent"}) << options;
        EXPECT_TRUE(ui.toasts.front().error);
        EXPECT_TRUE(QDir(folder.dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << options;
    }
}

} // namespace
