// config.dat: round trip, rejection of damaged or foreign files, passwords, and a
// save that fails without losing the previous file.
#include "core/ConfigFile.h"
#include "core/ConfigLayout.h"
#include "core/ConfigTestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using configlayout::DifferingFields;
using Names = std::vector<std::string>;

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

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
        {"enumeration past its members", QByteArray(valid).replace(4 + 41, 1, "\x04")},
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
    ASSERT_TRUE(SaveConfiguration(FullRecord()));
    EXPECT_EQ(Mode(path), 0600u);
    ASSERT_TRUE(LoadConfiguration(loaded));
    EXPECT_EQ(DifferingFields(loaded, WithoutPasswords(FullRecord())), Names{});
}

TEST(ConfigFile, SaveMakesAnExistingFilePrivate) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.dat");
    ASSERT_TRUE(WriteAll(path, "old"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    ASSERT_TRUE(SaveConfigurationFile(path, TConfiguration{}));
    EXPECT_EQ(Mode(path), 0600u);
}

TEST(ConfigFile, RejectsMissingAndOversizedFiles) {
    QTemporaryDir dir;
    TConfiguration record;
    EXPECT_FALSE(LoadConfigurationFile(dir.filePath("missing.dat"), record));
    // A valid start followed by more than the size limit (sparse, so cheap).
    const QString big = dir.filePath("big.dat");
    ASSERT_TRUE(WriteAll(big, SaveConfigurationData(FullRecord())));
    ASSERT_TRUE(QFile::resize(big, kMaxConfigFileSize + 1));
    EXPECT_FALSE(LoadConfigurationFile(big, record));
    EXPECT_EQ(DifferingFields(record, TConfiguration{}), Names{});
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
