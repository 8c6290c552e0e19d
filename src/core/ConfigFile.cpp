#include "core/ConfigFile.h"

#include "core/AtomicFile.h"
#include "core/ConfigLayout.h"
#include "core/RegularFile.h"
#include "core/SettingRanges.h"
#include "core/UCommon.h"

#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

// Format version 1, flags 0x09 (UTF-16 strings, 32-bit lengths), record version 1.
constexpr char kHeader[4] = {0x01, 0x09, 0x01, 0x00};

// What a usual file needs; the rest, up to the size limit, is read only when the
// record goes on past it.
constexpr qint64 kFirstRead = 64 * 1024;

} // namespace

QString ConfigurationFilePath() {
    return GetSpecialFolder(28) + QStringLiteral("Kapto/config.dat");
}

bool LoadConfigurationData(QByteArrayView data, TConfiguration& config,
                           std::vector<std::string>* invalid) {
    configlayout::ByteReader in(data.data(), std::size_t(data.size()));
    const char* header = in.Take(4);
    // The flags byte is not checked: only the format and record versions are.
    if (!header || header[0] != 1 || header[2] != 1 || header[3] != 0) return false;
    // Read into a copy so that a damaged file leaves the record as it was.
    TConfiguration loaded = config;
    std::vector<std::string> names;
    if (!configlayout::ReadRecord(configlayout::ConfigurationLayout(), &loaded, in, &names))
        return false;
    config = std::move(loaded);
    if (invalid) invalid->insert(invalid->end(), names.begin(), names.end());
    return true;
}

QString DamagedConfigurationPath(const QString& path) {
    return path + QStringLiteral(".bad");
}

TConfigLoad LoadConfigurationFile(const QString& path, TConfiguration& config) {
    // Whatever follows the record is never looked at, however long the file is.
    std::optional<QByteArray> data = ReadRegularFile(path, kFirstRead);
    if (!data) return {};
    TConfiguration loaded = config;
    TConfigLoad result;
    bool decoded = LoadConfigurationData(*data, loaded, &result.Reset);
    if (!decoded && data->size() == kFirstRead) {
        result.Reset.clear();
        data = ReadRegularFile(path, kMaxConfigFileSize);
        decoded = data && LoadConfigurationData(*data, loaded, &result.Reset);
    }
    if (!decoded) {
        result.Reset.clear();
        result.State = TConfigLoadState::Unreadable;
    } else {
        const std::vector<std::string> limited = LimitSettings(loaded);
        result.Reset.insert(result.Reset.end(), limited.begin(), limited.end());
        result.State = result.Reset.empty() ? TConfigLoadState::Loaded : TConfigLoadState::Repaired;
        config = std::move(loaded);
    }
    // The file as it was read stays beside the one the next save writes. A rename keeps
    // it byte for byte whatever its size.
    if (result.State != TConfigLoadState::Loaded)
        std::rename(QFile::encodeName(path).constData(),
                    QFile::encodeName(DamagedConfigurationPath(path)).constData());
    return result;
}

TConfigLoad LoadConfiguration(TConfiguration& config) {
    return LoadConfigurationFile(ConfigurationFilePath(), config);
}

QString DescribeConfigLoad(const TConfigLoad& load) {
    if (load.State == TConfigLoadState::Unreadable)
        return QStringLiteral("The settings file could not be read, so every setting is back at "
                              "its default; the file is kept as config.dat.bad.");
    if (load.State != TConfigLoadState::Repaired) return {};
    constexpr std::size_t kNamed = 6;
    QStringList names;
    for (std::size_t i = 0; i < load.Reset.size() && i < kNamed; ++i)
        names << QString::fromStdString(load.Reset[i]);
    QString list = names.join(QStringLiteral(", "));
    if (load.Reset.size() > kNamed)
        list += QStringLiteral(" and %1 more").arg(load.Reset.size() - kNamed);
    return QStringLiteral("These settings held values Kapto cannot use and were reset: %1; the "
                          "file as it was is kept as config.dat.bad.")
        .arg(list);
}

QByteArray SaveConfigurationData(const TConfiguration& config) {
    QByteArray data(kHeader, sizeof kHeader);
    data.reserve(4 * 1024);
    configlayout::WriteRecord(configlayout::ConfigurationLayout(), &config, data);
    return data;
}

bool SaveConfigurationFile(const QString& path, const TConfiguration& config) {
    // A link planted as config.dat is replaced itself; what it points to is never written.
    return WriteFileAtomically(path, SaveConfigurationData(config),
                               {.Permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                                .Replace = TReplace::FileOrLink});
}

bool SaveConfiguration(const TConfiguration& config) {
    // The config home is created too when missing (a fresh account), then Kapto/.
    const QString path = ConfigurationFilePath();
    if (!MakePrivateFolders(QFileInfo(path).absolutePath())) return false;
    return SaveConfigurationFile(path, config);
}
