// customcolors.txt: its text format both ways, malformed and missing files, and the
// atomic write into Kapto's configuration folder.
#include "controls/CustomColors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Sample fills five of the sixteen slots and keeps slot 7 as black (0) so that black stays
// distinct from empty. The remaining slots keep NoCustomColors' empty value, which LenientReading
// checks as -1.
TCustomColors Sample() {
    TCustomColors c = NoCustomColors();
    c[0] = 0xFFFFFF;
    c[1] = 0x0000FF; // red
    c[2] = 0x563412;
    c[7] = 0;
    c[15] = 0xABCDEF;
    return c;
}

// WriteFile writes raw bytes, bypassing SaveCustomColors, so tests can plant malformed or
// oversized content. Its ASSERT_TRUE only returns from this helper, not from the calling test.
void WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
} // namespace

TEST(CustomColors, TextFormat) {
    const QByteArray text = FormatCustomColors(Sample());
    // Letters A to P name slots 0 to 15 in order with six upper-case hex digits. An empty slot is
    // written as "ColorD=" with nothing after it.
    EXPECT_TRUE(text.startsWith("ColorA=FFFFFF\nColorB=0000FF\nColorC=563412\nColorD=\n"));
    // Slot 7 holds black, which is written as 000000 and not as an empty value.
    EXPECT_TRUE(text.contains("\nColorH=000000\n"));
    EXPECT_TRUE(text.endsWith("\nColorP=ABCDEF\n"));
    // Every slot is written, empty or not, so the text always has exactly 16 lines.
    EXPECT_EQ(text.count('\n'), 16);
    bool ok = false;
    EXPECT_EQ(ParseCustomColors(text, &ok), Sample());
    EXPECT_TRUE(ok);
}

TEST(CustomColors, LenientReading) {
    bool ok = false;
    // CR LF lines, lower case, short values, entries missing or out of order, blank
    // lines, other names: read; the first of a repeated entry counts.
    const TCustomColors c = ParseCustomColors("\r\nColorC=ff\r\nColorA = 12ab\r\nColorA=000001\r\n"
                                              "Other=1\r\nColorQ=FFFFFF\r\nColorB=\r\n",
                                              &ok);
    // ok stays true despite the spaces round '=', a repeated name, unknown names and ColorQ beyond
    // the sixteen letters.
    EXPECT_TRUE(ok);
    // "ColorA = 12ab" is read as 0x12AB, and the later ColorA=000001 is ignored.
    EXPECT_EQ(c[0], 0x12AB);
    // "ColorB=" with no digits leaves slot 1 empty.
    EXPECT_EQ(c[1], -1);
    EXPECT_EQ(c[2], 0xFF);
    // ColorD never appears, so slot 3 stays empty.
    EXPECT_EQ(c[3], -1);
    // Empty input is valid and gives the all-empty set.
    EXPECT_EQ(ParseCustomColors("", &ok), NoCustomColors());
    EXPECT_TRUE(ok);
}

TEST(CustomColors, MalformedTextGivesNoColoursAtAll) {
    const QByteArray bad[] = {
        "ColorA=FFFFFF\nColorB=GG0000\n",  // not hexadecimal
        "ColorA=FFFFFF\nColorB=1000000\n", // seven digits
        "ColorA=FFFFFF\njust a line\n",    // no '='
        "=FFFFFF\n",                       // no name
        "ColorA=-1\n",
        QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR=\0\x01", 19), // binary junk
    };
    // Each text has one bad line. Parsing is all or nothing, so even the valid ColorA=FFFFFF
    // before it must be dropped.
    for (const QByteArray& text : bad) {
        // ok starts true so the check proves the parser clears it.
        bool ok = true;
        EXPECT_EQ(ParseCustomColors(text, &ok), NoCustomColors()) << text.toHex().constData();
        EXPECT_FALSE(ok) << text.toHex().constData();
    }
}

TEST(CustomColors, FileRoundTripAndBadFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is made when missing.
    const QString path = dir.filePath(QStringLiteral("config/Kapto/customcolors.txt"));
    // A missing file loads as the empty set.
    EXPECT_EQ(LoadCustomColors(path), NoCustomColors()); // missing
    ASSERT_TRUE(SaveCustomColors(path, Sample()));
    EXPECT_EQ(LoadCustomColors(path), Sample());
    // The root of the temporary folder stays free of files, because the save wrote only into the
    // nested folder it created.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*")}, QDir::Files).size(), 0);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("customcolors.txt")}); // no temporary left

    // A single bad value rejects the whole file.
    WriteFile(path, "ColorA=FFFFFF\nColorB=xyz\n");
    EXPECT_EQ(LoadCustomColors(path), NoCustomColors());
    WriteFile(path, QByteArray(100 * 1024, 'A')); // far too large to be ours
    EXPECT_EQ(LoadCustomColors(path), NoCustomColors());
    // A folder in place of the file cannot be read.
    EXPECT_EQ(LoadCustomColors(dir.path()), NoCustomColors());
}

// A plain file named Kapto stands where the folder must go, so creating the folder fails. The save
// must report failure and leave that file's bytes unchanged.
TEST(CustomColors, SavingWhereNoFolderCanBeFails) {
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("Kapto"));
    WriteFile(blocker, "a file where the folder belongs");
    EXPECT_FALSE(SaveCustomColors(blocker + QStringLiteral("/customcolors.txt"), Sample()));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("a file where the folder belongs"));
}

TEST(CustomColors, WriteFailureKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Kapto"));
    const QString path = folder + QStringLiteral("/customcolors.txt");
    ASSERT_TRUE(SaveCustomColors(path, Sample()));
    // Removing write permission on the folder makes creating any new file in it fail. The probe
    // detects runs whose rights ignore this, and write access is restored before skipping so the
    // temporary folder can be deleted.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    if (QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly)) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_FALSE(SaveCustomColors(path, NoCustomColors()));
    // After the failed save, the previous Sample content is still what loads.
    EXPECT_EQ(LoadCustomColors(path), Sample());
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(CustomColors, PathIsInKaptosConfigFolder) {
    // qgetenv gives a null array when the variable is unset. This keeps an unset variable apart
    // from an empty one, so the original state is restored exactly.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/somewhere");
    EXPECT_EQ(CustomColorsFilePath(), QStringLiteral("/tmp/somewhere/Kapto/customcolors.txt"));
    if (old.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
}

TEST(CustomColors, DialogColoursBothWays) {
    SetDialogCustomColors(Sample());
    TCustomColors expected = Sample();
    for (int& c : expected)
        if (c < 0) c = 0xFFFFFF; // the dialog's own empty colour
    EXPECT_EQ(DialogCustomColors(), expected);
}
