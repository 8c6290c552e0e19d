/*
 * Keeps string-keyed QVariant settings in memory and moves them to and from an INI file through
 * QSettings. Loading reads the file with a size cap and copies the bytes into a temporary file for
 * QSettings to parse. Only a full parse replaces the caller's settings; a file that fails to parse
 * is renamed aside. Saving runs the other way: QSettings writes a temporary file, and its text is
 * read back and written atomically to the real path. The typed getters build on Text or on the
 * stored variant, so a value that does not convert gives the caller's fallback.
 */
#include "core/KeyedSettings.h"

#include "core/AtomicFile.h"
#include "core/RegularFile.h"
#include "core/UCommon.h"

#include <cstdio>
#include <memory>

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

namespace {

// QSettings reads and writes only named files: the text goes through a private
// temporary one, so that the real file is opened safely and replaced atomically.
std::unique_ptr<QTemporaryFile> TemporaryCopy(const QByteArray& data) {
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open()) return nullptr;
    if (file->write(data) != data.size() || !file->flush()) return nullptr;
    file->close();
    return file;
}

} // namespace

QString TKeyedSettings::Text(const QString& key, const QString& fallback) const {
    const auto it = FValues.constFind(key);
    if (it == FValues.constEnd()) return fallback;
    // An unquoted text with commas in it reads as a list: it is put back together.
    if (it->typeId() == QMetaType::QStringList)
        return it->toStringList().join(QStringLiteral(", "));
    return it->toString();
}

int TKeyedSettings::Int(const QString& key, int fallback, int min, int max) const {
    bool ok = false;
    // Example: " 42 " trims to 42 and is accepted within range. A list value comes back from Text
    // joined with ", ", so it fails to convert and gives fallback.
    const qlonglong value = Text(key, QString()).trimmed().toLongLong(&ok);
    return ok && value >= min && value <= max ? int(value) : fallback;
}

bool TKeyedSettings::Bool(const QString& key, bool fallback) const {
    // A missing key reads as an empty string, which matches neither set of words and so gives
    // fallback.
    const QString value = Text(key, QString()).trimmed().toLower();
    if (value == u"true" || value == u"1" || value == u"yes" || value == u"on") return true;
    if (value == u"false" || value == u"0" || value == u"no" || value == u"off") return false;
    return fallback;
}

QStringList TKeyedSettings::List(const QString& key, const QStringList& fallback) const {
    const auto it = FValues.constFind(key);
    if (it == FValues.constEnd()) return fallback;
    if (it->typeId() == QMetaType::QStringList) return it->toStringList();
    const QString one = it->toString();
    // An empty string becomes an empty list rather than a list holding one empty entry.
    return one.isEmpty() ? QStringList() : QStringList{one};
}

QString KeyedSettingsPath() {
    return GetSpecialFolder(28) + QStringLiteral("Kapto/kapto.conf");
}

TKeyedLoadState LoadKeyedSettingsFile(const QString& path, TKeyedSettings& settings) {
    if (!QFileInfo::exists(path)) return TKeyedLoadState::Missing;
    const std::optional<QByteArray> data = ReadRegularFile(path, kMaxKeyedSettingsSize + 1);
    // A path that exists but is no regular file counts as missing, so it is never renamed aside.
    if (!data && !QFileInfo(path).isFile()) return TKeyedLoadState::Missing;
    std::unique_ptr<QTemporaryFile> copy;
    // Fails for unread data, a file over the size limit, or a temporary copy that could not be
    // made; the assignment keeps the copy alive for QSettings below.
    bool parsed = data && data->size() <= kMaxKeyedSettingsSize && (copy = TemporaryCopy(*data));
    QMap<QString, QVariant> values;
    if (parsed) {
        QSettings ini(copy->fileName(), QSettings::IniFormat);
        // A format error leaves parsed false, so the keys gathered in the loop are thrown away.
        parsed = ini.status() == QSettings::NoError;
        for (const QString& key : ini.allKeys())
            values.insert(key, ini.value(key));
    }
    if (!parsed) {
        // Kept beside the file the next save writes, byte for byte.
        std::rename(QFile::encodeName(path).constData(),
                    QFile::encodeName(path + QStringLiteral(".bad")).constData());
        return TKeyedLoadState::Unreadable;
    }
    TKeyedSettings loaded;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        loaded.FValues.insert(it.key(), it.value());
    // Assigned only after a full parse, so a failed load leaves the caller's settings as they
    // were.
    settings = std::move(loaded);
    return TKeyedLoadState::Loaded;
}

TKeyedLoadState LoadKeyedSettings(TKeyedSettings& settings) {
    return LoadKeyedSettingsFile(KeyedSettingsPath(), settings);
}

QString DescribeKeyedLoad(TKeyedLoadState state) {
    if (state != TKeyedLoadState::Unreadable) return {};
    return QStringLiteral("The file kapto.conf could not be read, so the settings it holds are "
                          "back at their defaults; the file is kept as kapto.conf.bad.");
}

bool SaveKeyedSettingsFile(const QString& path, const TKeyedSettings& settings) {
    // An empty temporary file gives QSettings a named file to write into.
    std::unique_ptr<QTemporaryFile> scratch = TemporaryCopy({});
    if (!scratch) return false;
    {
        QSettings ini(scratch->fileName(), QSettings::IniFormat);
        ini.clear();
        for (auto it = settings.Values().cbegin(); it != settings.Values().cend(); ++it)
            ini.setValue(it.key(), it.value());
        // The inner scope ends here, destroying ini, so its output is complete before the text is
        // read back.
        ini.sync();
        if (ini.status() != QSettings::NoError) return false;
    }
    const std::optional<QByteArray> text =
        ReadRegularFile(scratch->fileName(), kMaxKeyedSettingsSize);
    if (!text) return false;
    return WriteFileAtomically(path, *text,
                               {.Permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                                .Replace = TReplace::FileOrLink});
}

bool SaveKeyedSettings(const TKeyedSettings& settings) {
    const QString path = KeyedSettingsPath();
    if (!MakePrivateFolders(QFileInfo(path).absolutePath())) return false;
    return SaveKeyedSettingsFile(path, settings);
}

bool SaveKeyedSettingsChanges(const TKeyedSettings& opened, const TKeyedSettings& now) {
    // With nothing changed, the file is neither read nor written.
    if (opened == now) return true;
    TKeyedSettings file;
    // Reloads the file as it is now, so keys that other windows wrote stay. A missing or
    // unreadable file leaves this copy empty, and then only this window's changes are written.
    LoadKeyedSettings(file);
    for (auto it = now.Values().cbegin(); it != now.Values().cend(); ++it)
        if (opened.Values().value(it.key()) != it.value()) file.SetValue(it.key(), it.value());
    for (auto it = opened.Values().cbegin(); it != opened.Values().cend(); ++it)
        if (!now.Contains(it.key())) file.Remove(it.key());
    return SaveKeyedSettings(file);
}
