// Common helpers: version code table, special and private folders, folder listing,
// version text and the autostart entry.
#include "core/UCommon.h"
#include "core/ConfigTestSupport.h"
#include "support/HostileFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Permission bits including setuid, setgid and sticky of the path itself; lstat does not follow a
// symlink, and a missing path gives 0, which no expected mode equals.
mode_t Mode(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

bool WriteText(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

QByteArray ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each row gives platform id, major, minor and service-pack text with the expected code, -1
// meaning no match; platform 1, 4.10 gives 2 with " A " but 1 with "A" or " B".
TEST(UCommon, WindowsVersionCodeTable) {
    const struct {
        int Platform, Major, Minor;
        const char* ServicePack;
        int Code;
    } rows[] = {
        {1, 4, 0, "", 0},   {1, 4, 10, " A ", 2}, {1, 4, 10, "A", 1}, {1, 4, 10, " B", 1},
        {1, 4, 90, "", 3},  {1, 4, 3, "", -1},    {1, 5, 0, "", -1},  {2, 3, 51, "", 4},
        {2, 4, 0, "", 4},   {2, 5, 0, "", 5},     {2, 5, 1, "", 6},   {2, 5, 2, "", -1},
        {2, 6, 0, "", 7},   {2, 6, 1, "", 8},     {2, 6, 2, "", 9},   {2, 6, 3, "", -1},
        {2, 10, 0, "", -1}, {0, 3, 10, "", -1},   {3, 6, 1, "", -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(WindowsVersionCodeOf(r.Platform, r.Major, r.Minor, r.ServicePack), r.Code)
            << r.Platform << " " << r.Major << "." << r.Minor << " '" << r.ServicePack << "'";
}

// Folder 28 follows XDG_CONFIG_HOME: an absolute value ends in exactly one '/', even "/" itself,
// and a relative or empty value falls back to home + "/.config/"; folder 5 gives an empty string.
TEST(UCommon, SpecialFoldersEndInOneSeparator) {
    ScopedUserFolders folders;
    const QString home = folders.Home();
    const struct {
        const char* ConfigHome;
        QString Expected;
    } rows[] = {
        {"/x/cfg", "/x/cfg/"},
        {"/x/cfg/", "/x/cfg/"},
        {"/", "/"},
        {"relative/cfg", home + "/.config/"}, // not absolute: ignored
        {"", home + "/.config/"},
    };
    for (const auto& r : rows) {
        setenv("XDG_CONFIG_HOME", r.ConfigHome, 1);
        EXPECT_EQ(GetSpecialFolder(28), r.Expected) << r.ConfigHome;
    }
    EXPECT_EQ(GetSpecialFolder(0), home + "/Desktop/");
    EXPECT_EQ(GetSpecialFolder(37), "/usr/bin/");
    EXPECT_EQ(GetSpecialFolder(5), "");
    EXPECT_TRUE(GetTempFolder().endsWith('/'));
    EXPECT_FALSE(GetTempFolder().endsWith("//"));
}

// A missing folder is created with mode 0700, and an existing 0777 folder of the same uid is
// narrowed to 0700; either way the result ends in one '/'.
TEST(UCommon, PrivateFolderIsCreatedOrNarrowed) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath("fresh");
    EXPECT_EQ(PreparePrivateFolder(fresh, ::getuid()), fresh + "/");
    EXPECT_EQ(Mode(fresh), 0700u);

    const QString wide = dir.filePath("wide");
    ASSERT_EQ(::mkdir(QFile::encodeName(wide).constData(), 0777), 0);
    // mkdir's mode is masked by the umask, so chmod is what makes the folder truly 0777.
    ASSERT_EQ(::chmod(QFile::encodeName(wide).constData(), 0777), 0);
    EXPECT_EQ(PreparePrivateFolder(wide + "/", ::getuid()), wide + "/");
    EXPECT_EQ(Mode(wide), 0700u);
}

// An empty result means refusal: a symlink to a directory, a regular file, a folder owned by
// another uid than the one passed, and a path whose parents are missing.
TEST(UCommon, PrivateFolderRefusals) {
    QTemporaryDir dir;
    const QString target = dir.filePath("target");
    ASSERT_TRUE(QDir().mkdir(target));
    const QString link = dir.filePath("link");
    ASSERT_TRUE(QFile::link(target, link));
    const QString file = dir.filePath("file");
    ASSERT_TRUE(WriteText(file, "x"));

    EXPECT_EQ(PreparePrivateFolder(link, ::getuid()), "") << "symlink";
    EXPECT_EQ(PreparePrivateFolder(file, ::getuid()), "") << "regular file";
    EXPECT_EQ(PreparePrivateFolder(target, ::getuid() + 1), "") << "someone else's";
    EXPECT_EQ(PreparePrivateFolder(dir.filePath("no/such/parent"), ::getuid()), "");
    // Only root can give the folder to another owner; then even uid 0 is refused.
    if (::getuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(target).constData(), 4242, 4242), 0);
        EXPECT_EQ(PreparePrivateFolder(target, 0), "") << "chowned away";
    }
}

// With no runtime folder the path is a per-uid folder in the temp folder; once the runtime folder
// exists a folder inside it is used, and PrepareShotTempFolder returns that path with mode 0700.
TEST(UCommon, ShotTempFolderPrefersTheRuntimeFolder) {
    ScopedUserFolders folders;
    // The runtime folder does not exist yet: the temporary path is used.
    EXPECT_EQ(ShotTempFolderPath(), GetTempFolder() + QString("KaptoTemp-%1/").arg(::getuid()));
    ASSERT_TRUE(QDir().mkpath(folders.RuntimeDir()));
    const QString expected = folders.RuntimeDir() + "/KaptoTemp/";
    EXPECT_EQ(ShotTempFolderPath(), expected);
    EXPECT_EQ(PrepareShotTempFolder(), expected);
    EXPECT_EQ(Mode(expected), 0700u);
}

// The extension matches regardless of case and is dropped, the rest lower-cased and sorted; "png",
// ".png" and "x.png.txt" are left out but the directory "Folder.png" is listed. The list is
// replaced ("stale" goes), and a missing folder empties it.
TEST(UCommon, ListFolderFiles) {
    QTemporaryDir dir;
    for (const char* name :
         {"Shot1.PNG", "shot10.png", "a.b.png", "b.jpg", "png", ".png", "x.png.txt"})
        ASSERT_TRUE(WriteText(dir.filePath(name), ""));
    ASSERT_TRUE(QDir().mkdir(dir.filePath("Folder.png")));

    QStringList list{"stale"};
    ListFolderFiles(dir.path() + "/", ".png", list);
    EXPECT_EQ(list, (QStringList{"a.b", "folder", "shot1", "shot10"}));
    ListFolderFiles(dir.path() + "/", ".PNG", list);
    EXPECT_EQ(list.size(), 4);
    ListFolderFiles(dir.filePath("missing/"), ".png", list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(UCommon, FileVersionText) {
    EXPECT_EQ(GetFileVersionText(QCoreApplication::applicationFilePath()), "7.0.0.0");
    EXPECT_EQ(GetFileVersionText("/bin/sh"), "");
    EXPECT_EQ(GetFileVersionText("/no/such/file"), "");
}

// The path holds a space, quote, dollar, backtick, backslash and percent; the entry quotes the
// whole path, puts a backslash before each of ", $, ` and \, doubles every backslash again, and
// writes % as %%. The same path without "%y" must not match.
TEST(UCommon, AutostartEntryQuotesTheProgramPath) {
    ScopedUserFolders folders;
    const QString program = "/opt/My Apps/ka\"p$t`o\\x%y";
    EXPECT_FALSE(IsLaunchAtStartup(program));
    EnableLaunchAtStartup(program);
    EXPECT_EQ(AutostartEntryPath(), folders.ConfigHome() + "/autostart/Kapto.desktop");
    EXPECT_EQ(ReadText(AutostartEntryPath()),
              "[Desktop Entry]\nType=Application\nName=Kapto\n"
              "Exec=\"/opt/My Apps/ka\\\\\"p\\\\$t\\\\`o\\\\\\\\x%%y\"\n");
    EXPECT_TRUE(IsLaunchAtStartup(program));
    EXPECT_FALSE(IsLaunchAtStartup("/opt/My Apps/ka\"p$t`o\\x"));

    // A hidden entry is a disabled one.
    QFile entry(AutostartEntryPath());
    // Hidden=true in the same group turns the entry off although Exec still matches.
    ASSERT_TRUE(entry.open(QIODevice::Append));
    entry.write("Hidden=true\n");
    entry.close();
    EXPECT_FALSE(IsLaunchAtStartup(program));

    DisableLaunchAtStartup();
    EXPECT_FALSE(QFileInfo::exists(AutostartEntryPath()));
    EXPECT_FALSE(IsLaunchAtStartup(program));
}

// Missing XDG folders are made private; existing ones keep their mode. A link in
// place of the entry is replaced itself, never written through.
TEST(UCommon, AutostartEntryMakesMissingFoldersPrivate) {
    // Enable creates the missing config home and autostart folders with 0700. After the config
    // home is set to 0755 and the entry replaced by a link to another file, a second Enable keeps
    // 0755, puts a regular file in place of the link and leaves the link's target as it was.
    ScopedUserFolders folders;
    EnableLaunchAtStartup("/usr/bin/kapto");
    EXPECT_EQ(Mode(folders.ConfigHome()), 0700u);
    EXPECT_EQ(Mode(folders.ConfigHome() + "/autostart"), 0700u);
    EXPECT_TRUE(IsLaunchAtStartup("/usr/bin/kapto"));

    ASSERT_EQ(::chmod(QFile::encodeName(folders.ConfigHome()).constData(), 0755), 0);
    ASSERT_TRUE(WriteText(folders.Root() + "/mine.desktop", "[Desktop Entry]\n"));
    ASSERT_TRUE(QFile::remove(AutostartEntryPath()));
    ASSERT_TRUE(QFile::link(folders.Root() + "/mine.desktop", AutostartEntryPath()));
    EnableLaunchAtStartup("/usr/bin/kapto");
    EXPECT_EQ(Mode(folders.ConfigHome()), 0755u);
    EXPECT_FALSE(QFileInfo(AutostartEntryPath()).isSymLink());
    EXPECT_EQ(ReadText(folders.Root() + "/mine.desktop"), "[Desktop Entry]\n");
    EXPECT_TRUE(IsLaunchAtStartup("/usr/bin/kapto"));
}

// A named pipe as the entry counts as no registration and is never opened.
TEST(UCommon, AutostartEntryThatIsAPipeIsNotRead) {
    ScopedUserFolders folders;
    ASSERT_TRUE(QDir().mkpath(folders.ConfigHome() + "/autostart"));
    TFifoGuard fifo(AutostartEntryPath());
    ASSERT_TRUE(fifo.Made());
    EXPECT_FALSE(IsLaunchAtStartup("/usr/bin/kapto"));
    EXPECT_FALSE(fifo.Released()) << "blocked on the pipe";
}

// Skipped when no full disk can be made. After a working entry is written and the disk filled,
// Enable with another path must fail quietly: the old entry still matches and no other file,
// hidden ones included, is left beside it.
TEST(UCommon, AutostartEntryOnAFullDiskKeepsTheOldEntry) {
    TFullDisk disk;
    if (!disk.Available()) GTEST_SKIP() << disk.SkipReason().toStdString();
    ScopedUserFolders folders;
    ASSERT_EQ(::setenv("XDG_CONFIG_HOME", QFile::encodeName(disk.Folder()).constData(), 1), 0);
    EnableLaunchAtStartup("/usr/bin/kapto");
    ASSERT_TRUE(IsLaunchAtStartup("/usr/bin/kapto"));
    ASSERT_TRUE(disk.Fill());
    EnableLaunchAtStartup("/opt/kapto/kapto");
    EXPECT_TRUE(IsLaunchAtStartup("/usr/bin/kapto"));
    EXPECT_EQ(QDir(disk.Folder() + "/autostart").entryList(QDir::Files | QDir::Hidden),
              QStringList{"Kapto.desktop"});
}

// A comment line, spaces around '=' and an Exec under a later [Desktop Action] group do not stop
// the match; only the [Desktop Entry] Exec counts, and an extra argument after the path makes it
// differ.
TEST(UCommon, AutostartEntryWrittenByHand) {
    ScopedUserFolders folders;
    ASSERT_TRUE(QDir().mkpath(folders.ConfigHome() + "/autostart"));
    ASSERT_TRUE(WriteText(AutostartEntryPath(), "# mine\n[Desktop Entry]\nName=Kapto\n"
                                                "Exec = /usr/bin/kapto\nHidden=false\n"
                                                "[Desktop Action New]\nExec=/usr/bin/other\n"));
    EXPECT_TRUE(IsLaunchAtStartup("/usr/bin/kapto"));
    ASSERT_TRUE(WriteText(AutostartEntryPath(), "[Desktop Entry]\nExec=/usr/bin/kapto --min\n"));
    EXPECT_FALSE(IsLaunchAtStartup("/usr/bin/kapto"));
}

TEST(UCommon, ParseDesktopExec) {
    const struct {
        const char* Value;
        bool Ok;
        QStringList Args;
    } rows[] = {
        {"/usr/bin/kapto", true, {"/usr/bin/kapto"}},
        {"  \"/a b/kapto\"  --x ", true, {"/a b/kapto", "--x"}},
        {"\"/a\\\\\\\\b\\\\$\"", true, {"/a\\b$"}},
        {"kapto 100%% %f", true, {"kapto", "100%", "%f"}},
        {"a\\sb", true, {"a", "b"}},
        {"\"unterminated", false, {}},
        {"bad\\q", false, {}},
        {"\"/a\\\\qb\"", false, {}},
        {"", true, {}},
    };
    for (const auto& r : rows) {
        // ok starts opposite to the expected value so the check shows the parser set it. The rows
        // show "\s" splitting outside quotes, %% becoming % while %f is kept, backslashes inside
        // quotes unescaped twice, and failure on an open quote or an unknown escape.
        bool ok = !r.Ok;
        EXPECT_EQ(ParseDesktopExec(r.Value, &ok), r.Args) << r.Value;
        EXPECT_EQ(ok, r.Ok) << r.Value;
    }
}
