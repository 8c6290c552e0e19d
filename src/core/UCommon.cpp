/*
 * Provides path helpers for config, desktop, temporary and private folders, plus a check that
 * gives the version text only for this program's own file. It also keeps the log-on autostart
 * entry. EnableLaunchAtStartup writes it with the program quoted by DesktopExecValue, and
 * IsLaunchAtStartup reads it back through ParseDesktopExec, which reverses that encoding. The
 * private-folder helpers create folders with mode 0700 and check ownership on the opened
 * directory.
 */
#include "core/UCommon.h"

#include "core/AtomicFile.h"
#include "core/RegularFile.h"
#include "core/Version.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Empty input stays empty, so callers can still tell that a lookup failed.
QString WithSlash(QString path) {
    if (!path.isEmpty() && !path.endsWith(u'/')) path += u'/';
    return path;
}

// A relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
QString ConfigHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

// For example, (1, 4, 10, " A") gives 2 because the second character is checked, and (2, 6, 1, "")
// gives 8. On platform 2, any major of 4 or below gives 4 whatever the minor; everything unmatched
// gives -1.
int WindowsVersionCodeOf(int platformId, int major, int minor, const QString& servicePack) {
    if (platformId == 1) { // 95, 98, 98 SE, Me
        if (major != 4) return -1;
        switch (minor) {
        case 0:
            return 0;
        case 10:
            return servicePack.size() >= 2 && servicePack[1] == u'A' ? 2 : 1;
        case 90:
            return 3;
        default:
            return -1;
        }
    }
    if (platformId == 2) { // NT 4, 2000, XP, Vista, 7, 8
        if (major <= 4) return 4;
        if (major == 5 && minor == 0) return 5;
        if (major == 5 && minor == 1) return 6;
        if (major == 6 && minor >= 0 && minor <= 2) return 7 + minor;
    }
    return -1;
}

// Each known code yields a folder ending in '/'; any other code yields an empty string.
QString GetSpecialFolder(int csidl) {
    switch (csidl) {
    case 0:
        return WithSlash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    case 28:
        return WithSlash(ConfigHome());
    case 37:
        return QStringLiteral("/usr/bin/");
    default:
        return {};
    }
}

// Returns the first non-empty entry that is an existing directory, with a slash; empty when none
// is.
QString FirstExistingFolder(const QStringList& folders) {
    for (const QString& folder : folders)
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return WithSlash(folder);
    return {};
}

QString DefaultOutputFolder() {
    const QString found =
        FirstExistingFolder({QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                             QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)});
    return found.isEmpty() ? WithSlash(QDir::homePath()) : found;
}

QString GetTempFolder() {
    return WithSlash(QDir::tempPath());
}

// A usable runtime directory is preferred; otherwise the uid is put in the name, e.g. uid 1000
// gives "<temp>/KaptoTemp-1000/".
QString ShotTempFolderPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        return WithSlash(runtime) + QStringLiteral("KaptoTemp/");
    return GetTempFolder() + QStringLiteral("KaptoTemp-%1/").arg(::getuid());
}

// Trailing slashes are stripped, but "/" alone is kept. The folder is created or accepted, then
// must belong to owner, and its mode is reset to 0700. Returns the path with a slash, or empty on
// any failure.
QString PreparePrivateFolder(const QString& path, uid_t owner) {
    QString folder = path;
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (folder.isEmpty()) return {};
    const QByteArray name = QFile::encodeName(folder);
    // An existing folder is acceptable here; its owner and mode are checked below.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return {};

    // O_NOFOLLOW refuses a symlink planted in place of the folder; fstat then checks
    // the very directory that was opened.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_uid == owner;
    // Masking with 07777 includes the setuid, setgid and sticky bits, so any extra bit causes the
    // reset.
    if (ok && (st.st_mode & 07777) != 0700) ok = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ok ? WithSlash(folder) : QString();
}

QString PrepareShotTempFolder() {
    return PreparePrivateFolder(ShotTempFolderPath(), ::getuid());
}

// "/home/u/.config/autostart" makes /home, /home/u, /home/u/.config and then the full path.
// Existing levels give EEXIST and keep their own mode.
bool MakePrivateFolders(const QString& path) {
    const QString folder = QDir::cleanPath(QDir(path).absolutePath());
    // From the top down: each missing level is made private.
    for (qsizetype slash = folder.indexOf(u'/', 1);; slash = folder.indexOf(u'/', slash + 1)) {
        const QByteArray level = QFile::encodeName(slash < 0 ? folder : folder.left(slash));
        if (::mkdir(level.constData(), 0700) != 0 && errno != EEXIST) return false;
        if (slash < 0) break;
    }
    // EEXIST is also returned for a plain file, so the result is confirmed to be a directory.
    return QFileInfo(folder).isDir();
}

// ext carries its dot, e.g. ".png": "Shot.PNG" adds "shot". A name that is only ".png" adds
// nothing. The list is cleared first and sorted at the end.
void ListFolderFiles(const QString& folder, const QString& ext, QStringList& list) {
    list.clear();
    const QString want = ext.toLower();
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                     QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString own = dot < 0 ? QString() : name.mid(dot);
        if (own.toLower() != want) continue;
        const QString stem = name.left(name.size() - ext.size()).toLower();
        if (!stem.isEmpty()) list.append(stem);
    }
    list.sort(Qt::CaseInsensitive);
}

void OpenWithShell(const QString& target) {
    QUrl url(target);
    // A path (or a single-letter "scheme" that is really a file name) opens as a file.
    if (target.startsWith(u'/') || url.scheme().size() < 2)
        url = QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    QDesktopServices::openUrl(url);
}

// Before a QCoreApplication exists, the running executable is resolved through /proc.
QString ProgramFilePath() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

// Any file other than the program's own, after resolving links, gives an empty string.
QString GetFileVersionText(const QString& fileName) {
    const QString file = QFileInfo(fileName).canonicalFilePath();
    if (file.isEmpty() || file != QFileInfo(ProgramFilePath()).canonicalFilePath()) return {};
    return QStringLiteral(KAPTO_VERSION_TEXT);
}

// Start-at-log-on registration -------------------------------------------------------

namespace {

// String-value escapes of a desktop entry: the character and the letter after '\'.
// ("\s" for a space is read too; the writer never needs it after the opening quote.)
constexpr std::pair<char16_t, char16_t> kValueEscapes[] = {
    {u'\\', u'\\'}, {u'\n', u'n'}, {u'\t', u't'}, {u'\r', u'r'}};

// 0 means "no escape", since no escaped character is NUL.
char16_t EscapeLetter(QChar ch) {
    for (auto [c, letter] : kValueEscapes)
        if (c == ch) return letter;
    return 0;
}

char16_t EscapedChar(QChar letter) {
    if (letter == u's') return u' ';
    for (auto [c, l] : kValueEscapes)
        if (l == letter) return c;
    return 0;
}

// Characters that take a backslash inside a quoted Exec argument.
bool IsQuotedEscape(QChar ch) {
    return ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\';
}

// String-value escapes (\s \n \t \r \\), then %% for a literal '%'.
bool UnescapeExec(const QString& value, QString& out) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            text += value[i];
            continue;
        }
        const char16_t ch = ++i < value.size() ? EscapedChar(value[i]) : 0;
        if (!ch) return false;
        text += QChar(ch);
    }
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u'%') ++i;
    }
    return true;
}

} // namespace

// For example, a\b is quoted as "a\\b", and the string-value escape then doubles each backslash,
// giving "a\\\\b". A '%' becomes "%%" after quoting, so the path is never read as a field code.
QString DesktopExecValue(const QString& program) {
    // Quoting rule of an Exec argument, then field-code and string-value escapes.
    QString quoted = QStringLiteral("\"");
    for (QChar ch : program) {
        if (IsQuotedEscape(ch)) quoted += u'\\';
        quoted += ch;
    }
    quoted += u'"';
    quoted.replace(u'%', QStringLiteral("%%"));

    QString value;
    for (QChar ch : quoted) {
        // The comma appends the backslash, then ch becomes the escape letter.
        if (const char16_t letter = EscapeLetter(ch)) value += u'\\', ch = letter;
        value += ch;
    }
    return value;
}

// Splits on spaces outside quotes; a quoted part may sit inside an argument and joins with it.
// Inside quotes, only the four quotable characters may follow a backslash. An open quote or a bad
// escape returns empty with *ok left false.
QStringList ParseDesktopExec(const QString& value, bool* ok) {
    if (ok) *ok = false;
    QString text;
    if (!UnescapeExec(value, text)) return {};
    QStringList args;
    qsizetype i = 0;
    while (true) {
        while (i < text.size() && text[i] == u' ')
            ++i;
        if (i == text.size()) break;
        QString arg;
        while (i < text.size() && text[i] != u' ') {
            if (text[i] != u'"') {
                arg += text[i++];
                continue;
            }
            for (++i;; ++i) { // quoted part
                if (i == text.size()) return {};
                if (text[i] == u'"') break;
                if (text[i] == u'\\') {
                    if (i + 1 == text.size() || !IsQuotedEscape(text[i + 1])) return {};
                    ++i;
                }
                arg += text[i];
            }
            // Steps past the closing quote.
            ++i;
        }
        args.append(arg);
    }
    if (ok) *ok = true;
    return args;
}

QString AutostartEntryPath() {
    return GetSpecialFolder(28) + QStringLiteral("autostart/Kapto.desktop");
}

// Reads at most 64 KiB and looks only at keys inside [Desktop Entry]; a later Exec replaces an
// earlier one. The result is true only if Exec parses to exactly the one argument program and
// Hidden is not "true", so Exec=/usr/bin/kapto --x gives false.
bool IsLaunchAtStartup(const QString& program) {
    const std::optional<QByteArray> entry = ReadRegularFile(AutostartEntryPath(), 64 * 1024);
    if (!entry) return false;
    const QString content = QString::fromUtf8(*entry);
    bool inEntry = false, hidden = false, haveExec = false;
    QString exec;
    for (const QString& raw : content.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inEntry || line.startsWith(u'#') || eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"Hidden") hidden = value == u"true";
        if (key == u"Exec") {
            exec = value;
            haveExec = true;
        }
    }
    bool ok = false;
    const QStringList args = ParseDesktopExec(exec, &ok);
    return haveExec && !hidden && ok && args == QStringList{program};
}

bool IsLaunchAtStartup() {
    return IsLaunchAtStartup(ProgramFilePath());
}

void EnableLaunchAtStartup(const QString& program) {
    const QString path = AutostartEntryPath();
    // If the folders cannot be made, nothing is written.
    if (!MakePrivateFolders(QFileInfo(path).absolutePath())) return;
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Kapto\nExec=") +
                          DesktopExecValue(program) + u'\n';
    // A link planted as the entry is replaced itself, never written through.
    WriteFileAtomically(path, entry.toUtf8(), {.Replace = TReplace::FileOrLink});
}

void EnableLaunchAtStartup() {
    EnableLaunchAtStartup(ProgramFilePath());
}

void DisableLaunchAtStartup() {
    // The entry is removed whatever it holds; a failed removal is ignored.
    QFile::remove(AutostartEntryPath());
}
