#pragma once
// Small stateless helpers shared by the core: version code, special folders, the
// private temporary folder, folder listing, shell "open", version text and the
// start-at-log-on registration (an XDG autostart entry).

#include <sys/types.h>

#include <QString>
#include <QStringList>

// Version code of a Windows-style version record (platform id 1: 9x family, 2: NT
// family); -1 for a version outside the table.
int WindowsVersionCodeOf(int platformId, int major, int minor, const QString& servicePack);

// Special folder by CSIDL number, ending in '/': 0 the desktop, 28 the user's config
// home ($XDG_CONFIG_HOME or ~/.config), 37 /usr/bin/. "" for any other number.
QString GetSpecialFolder(int csidl);
// The first of the folders that exists, ending in '/'; "" when none does.
QString FirstExistingFolder(const QStringList& folders);
// Where shots go by default: the desktop folder, or, where the desktop has no folder
// (many installations have no ~/Desktop), the pictures folder, else the home folder;
// ending in '/'.
QString DefaultOutputFolder();
// The system temporary folder, ending in '/'.
QString GetTempFolder();

// Where the private shot folder lives: $XDG_RUNTIME_DIR/KaptoTemp/, or
// <temp>/KaptoTemp-<uid>/ without a runtime folder.
QString ShotTempFolderPath();
// Creates `path` with mode 0700 or checks the existing folder: it must be a real
// directory (not a symlink) owned by `owner`; wider permissions are narrowed to 0700.
// Returns the path ending in '/', or "" when the folder is refused or cannot be made.
QString PreparePrivateFolder(const QString& path, uid_t owner);
// PreparePrivateFolder(ShotTempFolderPath(), this user).
QString PrepareShotTempFolder();
// Makes the folder and every missing folder above it with mode 0700, as the XDG base
// directories ask; folders that exist keep their mode. True when path is a folder then.
bool MakePrivateFolders(const QString& path);

// Fills `list` with the lower-cased names (extension removed) of the entries of
// `folder` whose extension equals `ext` ignoring case; sorted. Empty for a missing folder.
void ListFolderFiles(const QString& folder, const QString& ext, QStringList& list);

// Opens a file, folder or address with the desktop's default handler; the result is ignored.
void OpenWithShell(const QString& target);

// "a.b.c.d" for this program's own file, "" for any other file.
QString GetFileVersionText(const QString& fileName);

// Absolute path of the running program file.
QString ProgramFilePath();

// The registration is $XDG_CONFIG_HOME/autostart/Kapto.desktop; it holds `program`
// when the entry is not hidden and its Exec line is exactly that program.
QString AutostartEntryPath();
bool IsLaunchAtStartup();
bool IsLaunchAtStartup(const QString& program);
void EnableLaunchAtStartup();
void EnableLaunchAtStartup(const QString& program);
void DisableLaunchAtStartup();

// Exec value of a desktop entry starting `program` with no arguments, quoted and
// escaped per the Desktop Entry rules (as it stands in the file).
QString DesktopExecValue(const QString& program);
// The arguments of an Exec value as it stands in the file; *ok is set false (and the
// list is empty) when its escapes or quoting are malformed.
QStringList ParseDesktopExec(const QString& value, bool* ok = nullptr);
