#pragma once
// config.dat: the header 01 09 01 00 followed by the settings record's body (see
// ConfigLayout.h). Loading trusts nothing in the file; saving replaces the file
// atomically, mode 0600, and never writes a password.

#include "core/UConfiguration.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

// A record that needs more than this many bytes of the file is refused; bytes after
// the record are never read.
constexpr qint64 kMaxConfigFileSize = 16 * 1024 * 1024;

// <config home>/Kapto/config.dat
QString ConfigurationFilePath();

enum class TConfigLoadState : std::uint8_t {
    Missing,    // no file, or something that is not a regular file: nothing was read
    Loaded,     // every field as the file holds it
    Repaired,   // loaded, but the fields named in Reset could not be used as they were
    Unreadable, // the file does not decode: the record is as it was
};

struct TConfigLoad {
    TConfigLoadState State = TConfigLoadState::Missing;
    // Fields that kept the value the record had (an enumeration without such a
    // member) or were limited to their range (SettingRanges.h).
    std::vector<std::string> Reset;

    // True when the record now holds the file's settings.
    explicit operator bool() const {
        return State == TConfigLoadState::Loaded || State == TConfigLoadState::Repaired;
    }
};

// Reads config.dat over `config`, which should hold the defaults: a field the file
// cannot give keeps its value from there. A regular file (a named pipe or a device is
// never opened) that needed repair or does not decode at all is first moved aside as
// config.dat.bad, replacing an older one, so the next save cannot write over it.
// Bytes after the body are ignored.
TConfigLoad LoadConfiguration(TConfiguration& config);
TConfigLoad LoadConfigurationFile(const QString& path, TConfiguration& config);
// Decodes without limiting any value; false when the header does not match or the
// body is cut short or damaged (the record is then unchanged). Enumerations without
// such a member are named in `invalid` and keep their value.
bool LoadConfigurationData(QByteArrayView data, TConfiguration& config,
                           std::vector<std::string>* invalid = nullptr);
// Where a damaged file is kept: path + ".bad".
QString DamagedConfigurationPath(const QString& path);
// The one line that tells the user what a load changed; empty when nothing was lost.
QString DescribeConfigLoad(const TConfigLoad& load);

// True when the folder could be made and the whole file was written and synced; on
// failure the previous file is left as it was. A symbolic link as config.dat is
// replaced itself; anything else that is not a regular file is left alone (false).
bool SaveConfiguration(const TConfiguration& config);
bool SaveConfigurationFile(const QString& path, const TConfiguration& config);
QByteArray SaveConfigurationData(const TConfiguration& config);
