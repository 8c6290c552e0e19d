#pragma once
// config.dat: the header 01 09 01 00 followed by the settings record's body (see
// ConfigLayout.h). Loading trusts nothing in the file; saving replaces the file
// atomically, mode 0600, and never writes a password.

#include "core/UConfiguration.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A record that needs more than this many bytes of the file is refused; bytes after
// the record are never read.
constexpr qint64 kMaxConfigFileSize = 16 * 1024 * 1024;

// <config home>/Kapto/config.dat
QString ConfigurationFilePath();

// True when the file exists, is a regular file (a named pipe or a device is never
// opened), its header matches and its whole body was read; the record is changed only
// then. Bytes after the body are ignored.
bool LoadConfiguration(TConfiguration& config);
bool LoadConfigurationFile(const QString& path, TConfiguration& config);
bool LoadConfigurationData(QByteArrayView data, TConfiguration& config);

// True when the folder could be made and the whole file was written and synced; on
// failure the previous file is left as it was. A symbolic link as config.dat is
// replaced itself; anything else that is not a regular file is left alone (false).
bool SaveConfiguration(const TConfiguration& config);
bool SaveConfigurationFile(const QString& path, const TConfiguration& config);
QByteArray SaveConfigurationData(const TConfiguration& config);
