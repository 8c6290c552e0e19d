#pragma once
// config.dat: the header 01 09 01 00 followed by the settings record's body (see
// ConfigLayout.h). Loading trusts nothing in the file; saving replaces the file
// atomically, mode 0600, and never writes a password.

#include "core/UConfiguration.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Files larger than this are not configuration files.
constexpr qint64 kMaxConfigFileSize = 16 * 1024 * 1024;

// <config home>/Kapto/config.dat
QString ConfigurationFilePath();

// True when the file exists, its header matches and its whole body was read; the
// record is changed only then.
bool LoadConfiguration(TConfiguration& config);
bool LoadConfigurationFile(const QString& path, TConfiguration& config);
bool LoadConfigurationData(QByteArrayView data, TConfiguration& config);

// True when the folder could be made and the whole file was written; on failure the
// previous file is left as it was.
bool SaveConfiguration(const TConfiguration& config);
bool SaveConfigurationFile(const QString& path, const TConfiguration& config);
QByteArray SaveConfigurationData(const TConfiguration& config);
