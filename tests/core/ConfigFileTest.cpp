// config.dat: round trip, rejection of damaged or foreign files, passwords, and a
// save that fails without losing the previous file.
#include "core/ConfigFile.h"
#include "core/ConfigLayout.h"
#include "core/ConfigTestSupport.h"
#include "core/SettingRanges.h"
#include "support/HostileFiles.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using configlayout::DifferingFields;
using Names = std::vector<std::string>;

namespace {

mode_t Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QByteArray Utf16(const QString& s) {
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// A record whose strings before AnnotationCaption are absent, so that the caption's
// length sits at file offset 4 + 52 and its text follows.
constexpr int kCaptionLength = 56;
QByteArray FileWithCaption(const QString& caption) {
    TConfiguration c;
    c.AnnotationCaption = caption;
    return SaveConfigurationData(c);
}

QByteArray SetInt(QByteArray data, int at, qint32 v) {
    data.replace(at, 4, reinterpret_cast<const char*>(&v), 4);
    return data;
}

} // namespace

TEST(ConfigFile, FullRecordRoundTripsExceptPasswords) {
    const TConfiguration full = FullRecord();
    const QByteArray data = SaveConfigurationData(full);
    TConfiguration loaded;
    ASSERT_TRUE(LoadConfigurationData(data, loaded));
    EXPECT_EQ(DifferingFields(loaded, WithoutPasswords(full)), Names{});
    EXPECT_FALSE(data.contains(Utf16("secret")));
}

TEST(ConfigFile, StringsAreLengthAndUtf16CodeUnits) {
    // U+1F600 is one character but two code units.
    const QByteArray data = FileWithCaption(QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(data.mid(kCaptionLength, 12).toHex(), QByteArray("020000003dd800de00000000"));
}

TEST(ConfigFile, KeepsAPasswordFoundInAnOlderFile) {
    // With every earlier string empty, DstFTP.Password's slot is at layout offset
    // 172 + 20; an older writer stored the password there.
    const QByteArray empty = SaveConfigurationData(TConfiguration{});
    QByteArray older = empty;
    older.replace(4 + 192, 4, QByteArray::fromHex("03000000") + Utf16("pw!"));
    TConfiguration loaded;
    ASSERT_TRUE(LoadConfigurationData(older, loaded));
    EXPECT_EQ(loaded.DstFTP.Password, "pw!");
    EXPECT_EQ(DifferingFields(loaded, TConfiguration{}), Names{"DstFTP.Password"});
    // The next save drops it again.
    EXPECT_EQ(SaveConfigurationData(loaded), empty);
}

TEST(ConfigFile, RejectsDamagedAndForeignFiles) {
    const QByteArray valid = FileWithCaption("<DATE>");
    const qint32 left = qint32(valid.size() - kCaptionLength - 4);
    const struct {
        const char* Name;
        QByteArray Data;
    } cases[] = {
        {"empty file", {}},
        {"three bytes", valid.left(3)},
        {"format version 2", QByteArray(valid).replace(0, 1, "\x02")},
        {"record version 2", QByteArray(valid).replace(2, 2, QByteArray("\x02\x00", 2))},
        {"record version 0x0101", QByteArray(valid).replace(3, 1, "\x01")},
        {"cut inside a string", valid.left(kCaptionLength + 4 + 5)},
        {"negative length", SetInt(valid, kCaptionLength, -1)},
        {"length one past the end", SetInt(valid, kCaptionLength, left / 2 + 1)},
        {"huge length", SetInt(valid, kCaptionLength, 0x7FFFFFFF)},
    };
    for (const auto& c : cases) {
        TConfiguration record = FullRecord();
        EXPECT_FALSE(LoadConfigurationData(c.Data, record)) << c.Name;
        EXPECT_EQ(DifferingFields(record, FullRecord()), Names{}) << c.Name;
    }
}

TEST(ConfigFile, RejectsEveryTruncation) {
    const QByteArray valid = SaveConfigurationData(FullRecord());
    for (qsizetype n = 0; n < valid.size(); ++n) {
        TConfiguration record;
        ASSERT_FALSE(LoadConfigurationData(valid.left(n), record)) << "length " << n;
    }
}

TEST(ConfigFile, AcceptsTrailingBytesAndAnyFlags) {
    QByteArray data = SaveConfigurationData(FullRecord()) + QByteArray("trailing garbage");
    data[1] = '\x0B';
    TConfiguration loaded;
    ASSERT_TRUE(LoadConfigurationData(data, loaded));
    EXPECT_EQ(DifferingFields(loaded, WithoutPasswords(FullRecord())), Names{});
}

TEST(ConfigFile, NormalisesBooleansAndUnknownSetBits) {
    QByteArray data = SaveConfigurationData(TConfiguration{});
    data[4 + 0] = '\x02';  // ShowHowTo
    data[4 + 8] = '\xFF';  // Enhance: three members
    data[4 + 64] = '\xF2'; // AnnotationFontStyle: four members
    TConfiguration loaded;
    ASSERT_TRUE(LoadConfigurationData(data, loaded));
    EXPECT_TRUE(loaded.ShowHowTo);
    EXPECT_EQ(loaded.Enhance.Byte(), 0x07);
    EXPECT_EQ(loaded.AnnotationFontStyle.Byte(), 0x02);
    EXPECT_EQ(SaveConfigurationData(loaded)[4 + 0], '\x01');
}

TEST(ConfigFile, SavesAndLoadsAtTheUsersConfigFolder) {
    ScopedUserFolders folders;
    const QString path = folders.ConfigHome() + "/Kapto/config.dat";
    EXPECT_EQ(ConfigurationFilePath(), path);
    TConfiguration loaded;
    EXPECT_FALSE(LoadConfiguration(loaded)); // no file yet

    // Neither the config home nor Kapto/ exists yet.
    ASSERT_TRUE(SaveConfiguration(InRangeRecord()));
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(LoadConfiguration(loaded).State, TConfigLoadState::Loaded);
    EXPECT_EQ(DifferingFields(loaded, WithoutPasswords(InRangeRecord())), Names{});
}

TEST(ConfigFile, SaveMakesAnExistingFilePrivate) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    ASSERT_TRUE(WriteAll(path, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_TRUE(SaveConfigurationFile(path, TConfiguration{}));
    EXPECT_EQ(Mode(path), 0600u);
}

// The record is read and whatever follows it ignored, however long the file; only a
// record that itself needs more than the size limit is refused.
TEST(ConfigFile, ReadsTheRecordWhateverFollowsIt) {
    QTemporaryDir dir;
    TConfiguration record;
    EXPECT_FALSE(LoadConfigurationFile(dir.filePath("missing.dat"), record));
    const QString big = dir.filePath("big.dat");
    ASSERT_TRUE(WriteAll(big, SaveConfigurationData(InRangeRecord()) + "trailing"));
    ASSERT_TRUE(QFile::resize(big, kMaxConfigFileSize + 4096)); // sparse, so cheap
    EXPECT_EQ(LoadConfigurationFile(big, record).State, TConfigLoadState::Loaded);
    EXPECT_EQ(DifferingFields(record, WithoutPasswords(InRangeRecord())), Names{});

    // A caption whose characters are all in the file but more than the limit.
    const QString huge = dir.filePath("huge.dat");
    ASSERT_TRUE(WriteAll(
        huge, SetInt(FileWithCaption("x"), kCaptionLength, qint32(kMaxConfigFileSize / 2 + 1))));
    ASSERT_TRUE(QFile::resize(huge, kMaxConfigFileSize + 4096));
    record = FullRecord();
    EXPECT_FALSE(LoadConfigurationFile(huge, record));
    EXPECT_EQ(DifferingFields(record, FullRecord()), Names{});
}

// A named pipe, a device or a folder planted as config.dat is never read (opening
// the pipe would wait for a writer forever) and never replaced.
TEST(ConfigFile, LeavesAnythingButARegularFileAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    {
        TFifoGuard fifo(path);
        ASSERT_TRUE(fifo.Made());
        TConfiguration record = FullRecord();
        EXPECT_FALSE(LoadConfigurationFile(path, record));
        EXPECT_EQ(DifferingFields(record, FullRecord()), Names{});
        EXPECT_FALSE(SaveConfigurationFile(path, FullRecord()));
        EXPECT_FALSE(fifo.Released()) << "blocked on the pipe";
        EXPECT_TRUE(IsFifo(path));
    }
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link("/dev/null", path));
    TConfiguration record;
    EXPECT_FALSE(LoadConfigurationFile(path, record));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(LoadConfigurationFile(path, record));
    EXPECT_FALSE(SaveConfigurationFile(path, FullRecord()));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"config.dat"});
}

// config.dat as a link (to a file, to a pipe, or dangling) is read through, and the
// save replaces the link itself: whatever it points to stays as it was.
TEST(ConfigFile, SaveReplacesALinkNeverItsTarget) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    const QString other = dir.filePath("other.dat");
    ASSERT_TRUE(WriteAll(other, SaveConfigurationData(InRangeRecord())));
    ASSERT_TRUE(QFile::link(other, path));
    TConfiguration loaded;
    EXPECT_EQ(LoadConfigurationFile(path, loaded).State, TConfigLoadState::Loaded);
    EXPECT_EQ(DifferingFields(loaded, WithoutPasswords(InRangeRecord())), Names{});
    const QByteArray before = ReadAll(other);
    ASSERT_TRUE(SaveConfigurationFile(path, TConfiguration{}));
    EXPECT_EQ(ReadAll(other), before);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadAll(path), SaveConfigurationData(TConfiguration{}));
    EXPECT_EQ(Mode(path), 0600u);

    const QString pipe = dir.filePath("pipe");
    TFifoGuard fifo(pipe);
    ASSERT_TRUE(fifo.Made());
    for (const QString& target : {pipe, dir.filePath("missing")}) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QFile::link(target, path));
        EXPECT_FALSE(LoadConfigurationFile(path, loaded)) << target.toStdString();
        ASSERT_TRUE(SaveConfigurationFile(path, TConfiguration{})) << target.toStdString();
        EXPECT_FALSE(QFileInfo(path).isSymLink()) << target.toStdString();
    }
    EXPECT_FALSE(fifo.Released()) << "blocked on the pipe";
    EXPECT_TRUE(IsFifo(pipe));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("missing")));
}

// The write fails with ENOSPC while the data still sits in a buffer: the old file
// stays and no empty one takes its place.
TEST(ConfigFile, SaveOnAFullDiskKeepsThePreviousFile) {
    TFullDisk disk;
    if (!disk.Available()) GTEST_SKIP() << disk.SkipReason().toStdString();
    const QString path = disk.Folder() + "/config.dat";
    ASSERT_TRUE(SaveConfigurationFile(path, FullRecord()));
    const QByteArray before = ReadAll(path);
    ASSERT_TRUE(disk.Fill());
    EXPECT_FALSE(SaveConfigurationFile(path, TConfiguration{}));
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.dat"});
}

// The file-size limit makes the write fail half-way, as a full disk would.
TEST(ConfigFile, FailedSaveLeavesThePreviousFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    ASSERT_TRUE(SaveConfigurationFile(path, FullRecord()));
    const QByteArray before = ReadAll(path);

    TConfiguration large = FullRecord();
    large.AnnotationCaption = QString(100000, u'x');
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved_ok = SaveConfigurationFile(path, large);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.dat"});
}

TEST(ConfigFile, SaveFailsWhenTheFolderCannotBeMade) {
    ScopedUserFolders folders;
    // A plain file where the config home should be.
    ASSERT_TRUE(WriteAll(folders.ConfigHome(), "not a folder"));
    EXPECT_FALSE(SaveConfiguration(FullRecord()));
}

// Pasting megabytes into a text field must not make a file the next start refuses:
// every text is cut at the save, and a file with every text at its longest still loads.
TEST(ConfigFile, AFileKaptoWritesAlwaysLoads) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    TConfiguration huge = InRangeRecord();
    configlayout::ForEachText(huge, [](const std::string&, QString& text) {
        text = QString(kMaxSettingTextLength + 10, u'y');
    });
    huge.AnnotationCaption = QString(8400000, u'x');
    ASSERT_TRUE(SaveConfigurationFile(path, huge));
    EXPECT_LT(QFileInfo(path).size(), kMaxConfigFileSize);
    TConfiguration loaded;
    EXPECT_EQ(LoadConfigurationFile(path, loaded).State, TConfigLoadState::Loaded);
    EXPECT_EQ(loaded.AnnotationCaption, QString(kMaxSettingTextLength, u'x'));
    EXPECT_EQ(loaded.DstFTPLast[9].ProxyServer, QString(kMaxSettingTextLength, u'y'));
}

TEST(ConfigFile, ACutNeverSplitsASurrogatePair) {
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600
    const QString text = QString(kMaxSettingTextLength - 1, u'a') + pair;
    EXPECT_EQ(LimitedSettingText(text), QString(kMaxSettingTextLength - 1, u'a'));
    EXPECT_EQ(LimitedSettingText(pair), pair);
}

// One field that cannot be used costs that field only: it takes the value the record
// had (the defaults, in the program), everything else is loaded, and the file as it
// was read is kept as config.dat.bad, replacing an older one.
TEST(ConfigFile, AnUnusableFieldCostsOnlyThatField) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    const QString bad = DamagedConfigurationPath(path);
    ASSERT_TRUE(WriteAll(bad, "older"));
    QByteArray data = SaveConfigurationData(InRangeRecord());
    data[4 + 41] = char(200); // AnnotationCorner
    ASSERT_TRUE(WriteAll(path, data));

    TConfiguration loaded;
    loaded.AnnotationCorner = TCorner::cornerRightBottom;
    const TConfigLoad load = LoadConfigurationFile(path, loaded);
    EXPECT_EQ(load.State, TConfigLoadState::Repaired);
    EXPECT_EQ(load.Reset, Names{"AnnotationCorner"});
    EXPECT_EQ(DifferingFields(loaded, WithoutPasswords(InRangeRecord())),
              Names{"AnnotationCorner"});
    EXPECT_EQ(loaded.AnnotationCorner, TCorner::cornerRightBottom);
    EXPECT_EQ(ReadAll(bad), data);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(DescribeConfigLoad(load),
              "These settings held values Kapto cannot use and were reset: AnnotationCorner; "
              "the file as it was is kept as config.dat.bad.");
}

// A file that does not decode at all changes nothing in the record and is kept too.
TEST(ConfigFile, AFileThatDoesNotDecodeIsKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    const QByteArray data = SaveConfigurationData(InRangeRecord()).left(300);
    ASSERT_TRUE(WriteAll(path, data));
    TConfiguration record = FullRecord();
    const TConfigLoad load = LoadConfigurationFile(path, record);
    EXPECT_EQ(load.State, TConfigLoadState::Unreadable);
    EXPECT_FALSE(load);
    EXPECT_EQ(DifferingFields(record, FullRecord()), Names{});
    EXPECT_EQ(ReadAll(DamagedConfigurationPath(path)), data);
    EXPECT_FALSE(DescribeConfigLoad(load).isEmpty());
    EXPECT_FALSE(DescribeConfigLoad(load).contains(u'\n'));

    // A good file is neither moved nor reported.
    ASSERT_TRUE(WriteAll(path, SaveConfigurationData(InRangeRecord())));
    const TConfigLoad good = LoadConfigurationFile(path, record);
    EXPECT_EQ(good.State, TConfigLoadState::Loaded);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(DescribeConfigLoad(good), QString());
}

TEST(ConfigFile, ALongListOfResetFieldsStaysOneShortLine) {
    TConfigLoad load{TConfigLoadState::Repaired, {}};
    for (int i = 0; i < 40; ++i)
        load.Reset.push_back("Field" + std::to_string(i));
    const QString line = DescribeConfigLoad(load);
    EXPECT_TRUE(line.contains("Field0, Field1")) << line.toStdString();
    EXPECT_TRUE(line.contains("and 34 more")) << line.toStdString();
    EXPECT_LT(line.size(), 200);
}
