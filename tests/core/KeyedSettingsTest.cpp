// kapto.conf: values of every kind come back as saved, readers fall back on what
// they cannot use, unknown keys survive a save, and a hostile or damaged file
// neither hangs the load nor touches config.dat.
#include "core/KeyedSettings.h"
#include "core/ConfigFile.h"
#include "core/ConfigTestSupport.h"
#include "support/HostileFiles.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Loads the file into a fresh object and records a non-fatal failure when the load state differs
// from expected; the object is returned either way, so the test's later checks still run and show
// what was read.
TKeyedSettings Loaded(const QString& path, TKeyedLoadState expected) {
    TKeyedSettings settings;
    EXPECT_EQ(LoadKeyedSettingsFile(path, settings), expected);
    return settings;
}

} // namespace

// Text with a newline, '=', brackets, ';', quotes and a character beyond the BMP, an empty text, a
// negative number and a list item holding a comma must all come back; the saved file must have
// mode 0600 and saving must not create config.dat.
TEST(KeyedSettings, EveryKindOfValueComesBackAsSaved) {
    ScopedUserFolders folders;
    TKeyedSettings settings;
    settings.SetText("Editor/Caption",
                     QStringLiteral("Hello, world\n= [x] ; \"quoted\" \u00e9\U0001F600"));
    settings.SetText("Editor/Empty", QString());
    settings.SetInt("Editor/BlockSize", -12);
    settings.SetBool("Editor/Pixelate", true);
    settings.SetList("Text/Languages", {"eng", "deu", "a,b"});
    ASSERT_TRUE(SaveKeyedSettings(settings));

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(KeyedSettingsPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(QFile::exists(ConfigurationFilePath()));

    TKeyedSettings back;
    ASSERT_EQ(LoadKeyedSettings(back), TKeyedLoadState::Loaded);
    EXPECT_EQ(back.Text("Editor/Caption", {}), settings.Text("Editor/Caption", {}));
    // The non-empty fallback tells an empty stored text apart from a missing key.
    EXPECT_EQ(back.Text("Editor/Empty", "x"), QString());
    EXPECT_EQ(back.Int("Editor/BlockSize", 0, -100, 100), -12);
    EXPECT_TRUE(back.Bool("Editor/Pixelate", false));
    EXPECT_EQ(back.List("Text/Languages", {}), (QStringList{"eng", "deu", "a,b"}));
}

// Int keeps the fallback 7 for a value past the int range, a word, a number with trailing text and
// a missing key; only "1" parses. Bool reads "off" as false and keeps its fallback for "abc".
TEST(KeyedSettings, ReadersFallBackOnWhatTheyCannotUse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("kapto.conf");
    ASSERT_TRUE(WriteAll(path, "[A]\nBig=99999999999\nWord=abc\nHalf=12px\nNo=off\nYes=1\n"
                               "Typed=one, two\n"));
    const TKeyedSettings s = Loaded(path, TKeyedLoadState::Loaded);
    struct Case {
        const char* key;
        int expected;
    };
    for (const Case& c : {Case{"A/Big", 7}, Case{"A/Word", 7}, Case{"A/Half", 7}, Case{"A/None", 7},
                          Case{"A/Yes", 1}})
        EXPECT_EQ(s.Int(c.key, 7, 0, 1000), c.expected) << c.key;
    // The same stored 1 with the minimum raised to 2 gives the fallback, not the nearest bound.
    EXPECT_EQ(s.Int("A/Yes", 7, 2, 1000), 7) << "below the range";
    EXPECT_FALSE(s.Bool("A/No", true));
    EXPECT_TRUE(s.Bool("A/Word", true));
    EXPECT_EQ(s.Text("A/Missing", "dflt"), "dflt");
    // A text typed by hand with a comma in it stays the text that was typed.
    EXPECT_EQ(s.Text("A/Typed", {}), "one, two");
}

// Keys in a section the object never set are kept through a save; "a, b" reads back through List
// as two items, while Text in the previous test kept "one, two" whole.
TEST(KeyedSettings, KeysThisVersionDoesNotKnowSurviveASave) {
    QTemporaryDir dir;
    const QString path = dir.filePath("kapto.conf");
    ASSERT_TRUE(WriteAll(path, "[Future]\nThing=42\nList=a, b\n[Editor]\nPenSize=3\n"));
    TKeyedSettings s = Loaded(path, TKeyedLoadState::Loaded);
    s.SetInt("Editor/PenSize", 5);
    ASSERT_TRUE(SaveKeyedSettingsFile(path, s));
    const TKeyedSettings back = Loaded(path, TKeyedLoadState::Loaded);
    EXPECT_EQ(back.Int("Editor/PenSize", 0, 0, 10), 5);
    EXPECT_EQ(back.Int("Future/Thing", 0, 0, 100), 42);
    EXPECT_EQ(back.List("Future/List", {}), (QStringList{"a", "b"}));
}

// Two windows hold copies: each writes what it changed, the other's keys stay.
TEST(KeyedSettings, EachCopyWritesOnlyWhatItChanged) {
    ScopedUserFolders folders;
    TKeyedSettings start;
    start.SetInt("Shell/Kept", 1);
    start.SetInt("Shell/Dropped", 2);
    ASSERT_TRUE(SaveKeyedSettings(start));

    // Both copies start from the saved snapshot, and each save gets that snapshot as its baseline,
    // so only the keys that differ from it are written: the shell's save changes Kept and drops
    // Dropped without losing the editor's Pen/Colors written in between.
    TKeyedSettings shell = start;
    TKeyedSettings editor = start;
    editor.SetList("Pen/Colors", {"red", "blue"});
    ASSERT_TRUE(SaveKeyedSettingsChanges(start, editor));
    shell.SetInt("Shell/Kept", 5);
    shell.Remove("Shell/Dropped");
    ASSERT_TRUE(SaveKeyedSettingsChanges(start, shell));

    TKeyedSettings file;
    ASSERT_EQ(LoadKeyedSettings(file), TKeyedLoadState::Loaded);
    EXPECT_EQ(file.Int("Shell/Kept", 0, 0, 9), 5);
    EXPECT_FALSE(file.Contains("Shell/Dropped"));
    EXPECT_EQ(file.List("Pen/Colors", {}), (QStringList{"red", "blue"}));
}

TEST(KeyedSettings, HostileFilesAreNeitherHungOnNorMistakenForSettings) {
    ScopedUserFolders folders;
    ASSERT_TRUE(QDir().mkpath(folders.ConfigHome() + "/Kapto"));
    const QString path = KeyedSettingsPath();
    TKeyedSettings kept;
    kept.SetInt("Editor/PenSize", 4);

    {
        SCOPED_TRACE("a named pipe is no file: nothing read, nothing moved");
        // A named pipe at the settings path: the load reports Missing and leaves s equal to kept.
        TFifoGuard fifo(path);
        ASSERT_TRUE(fifo.Made());
        TKeyedSettings s = kept;
        EXPECT_EQ(LoadKeyedSettings(s), TKeyedLoadState::Missing);
        EXPECT_FALSE(fifo.Released());
        EXPECT_EQ(s, kept);
        ASSERT_TRUE(QFile::remove(path));
    }
    {
        SCOPED_TRACE("a file too large to be settings is moved aside, config.dat untouched");
        // config.dat's bytes are taken first so the last check can show the failed keyed load left
        // them unchanged.
        ASSERT_TRUE(SaveConfiguration(TConfiguration{}));
        const QByteArray config = ReadAll(ConfigurationFilePath());
        // Ten bytes over the size limit: the load gives Unreadable, keeps s, and moves the file to
        // path + ".bad" with its content intact.
        const QByteArray huge(kMaxKeyedSettingsSize + 10, 'x');
        ASSERT_TRUE(WriteAll(path, huge));
        TKeyedSettings s = kept;
        EXPECT_EQ(LoadKeyedSettings(s), TKeyedLoadState::Unreadable);
        EXPECT_EQ(s, kept);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(ReadAll(path + ".bad"), huge);
        EXPECT_EQ(ReadAll(ConfigurationFilePath()), config);
        EXPECT_FALSE(DescribeKeyedLoad(TKeyedLoadState::Unreadable).isEmpty());
    }
    {
        SCOPED_TRACE("a folder in the file's place fails the save and stays");
        // A directory in the file's place makes the save return false and is not removed.
        ASSERT_TRUE(QDir().mkpath(path));
        EXPECT_FALSE(SaveKeyedSettings(kept));
        EXPECT_TRUE(QFileInfo(path).isDir());
    }
}
