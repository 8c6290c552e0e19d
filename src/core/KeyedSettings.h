#pragma once
// kapto.conf: the settings the binary record has no room for, as "Group/Key" entries
// of an INI file beside config.dat (QSettings' INI format, so a person can read and
// edit it). A key that is missing, or holds something its reader cannot use, gives
// the reader's default; keys this version does not know are kept and written back.
//
// The file is read only when it is a regular file of at most kMaxKeyedSettingsSize
// bytes; one that cannot be parsed is moved aside as kapto.conf.bad and every key
// takes its default. Saving replaces the file atomically (mode 0600). config.dat is
// never touched by any of it.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

constexpr qint64 kMaxKeyedSettingsSize = 1024 * 1024;

enum class TKeyedLoadState { Missing, Loaded, Unreadable };

class TKeyedSettings {
public:
    bool Contains(const QString& key) const { return FValues.contains(key); }
    QString Text(const QString& key, const QString& fallback) const;
    // A whole number within [min, max]; anything else gives fallback.
    int Int(const QString& key, int fallback, int min, int max) const;
    // true/false (also 1/0, yes/no, on/off); anything else gives fallback.
    bool Bool(const QString& key, bool fallback) const;
    QStringList List(const QString& key, const QStringList& fallback) const;

    void SetText(const QString& key, const QString& value) { FValues[key] = value; }
    void SetInt(const QString& key, int value) { FValues[key] = value; }
    void SetBool(const QString& key, bool value) { FValues[key] = value; }
    void SetList(const QString& key, const QStringList& value) { FValues[key] = value; }
    void SetValue(const QString& key, const QVariant& value) { FValues[key] = value; }
    void Remove(const QString& key) { FValues.remove(key); }

    // Every key with its stored value, unknown ones included.
    const QMap<QString, QVariant>& Values() const { return FValues; }
    bool operator==(const TKeyedSettings& other) const { return FValues == other.FValues; }

private:
    friend TKeyedLoadState LoadKeyedSettingsFile(const QString& path, TKeyedSettings& settings);
    QMap<QString, QVariant> FValues;
};

// <config home>/Kapto/kapto.conf
QString KeyedSettingsPath();
// Reads the file into settings (which keeps what it held for a file that is missing
// or unreadable). An unreadable file is moved aside as path + ".bad".
TKeyedLoadState LoadKeyedSettingsFile(const QString& path, TKeyedSettings& settings);
TKeyedLoadState LoadKeyedSettings(TKeyedSettings& settings);
// The one line that tells the user what a load lost; empty when nothing was lost.
QString DescribeKeyedLoad(TKeyedLoadState state);
// True when the whole file was written and synced; on failure the old file stays.
bool SaveKeyedSettingsFile(const QString& path, const TKeyedSettings& settings);
bool SaveKeyedSettings(const TKeyedSettings& settings);
// Several windows keep copies of the settings: each writes only what it changed. The
// keys whose values differ between opened (the copy as it was read or last written)
// and now are set or removed in the file as it is now; its other keys stay. True
// when nothing had changed or the file was written.
bool SaveKeyedSettingsChanges(const TKeyedSettings& opened, const TKeyedSettings& now);
