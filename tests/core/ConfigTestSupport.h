#pragma once
// Shared pieces of the settings tests: a private home and config folder for the
// duration of a test, and a record whose every field differs from its zero value.

#include "core/UConfiguration.h"

#include <optional>

#include <QByteArray>
#include <QTemporaryDir>

// Points HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR into a fresh temporary folder
// (none of them created) and restores them afterwards.
class ScopedUserFolders {
public:
    ScopedUserFolders();
    ~ScopedUserFolders();
    ScopedUserFolders(const ScopedUserFolders&) = delete;
    ScopedUserFolders& operator=(const ScopedUserFolders&) = delete;

    QString Root() const { return FDir.path(); }
    QString Home() const { return FDir.path() + "/home"; }
    QString ConfigHome() const { return FDir.path() + "/config"; }
    QString RuntimeDir() const { return FDir.path() + "/runtime"; }

private:
    QTemporaryDir FDir;
    std::optional<QByteArray> FSaved[3];
};

// A whole file's bytes (empty when it cannot be read), and a whole file written.
QByteArray ReadAll(const QString& path);
bool WriteAll(const QString& path, const QByteArray& data);

// Every string non-empty and distinct (some with characters outside the basic
// plane), every number, set and enumeration non-zero, every Boolean true, passwords
// included.
TConfiguration FullRecord();
// FullRecord with every number held to its range, as loading a file leaves it.
TConfiguration InRangeRecord();
// The same record as it comes back from the file: passwords empty.
TConfiguration WithoutPasswords(TConfiguration c);
