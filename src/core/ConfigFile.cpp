#include "core/ConfigFile.h"

#include "core/AtomicFile.h"
#include "core/ConfigLayout.h"
#include "core/RegularFile.h"
#include "core/UCommon.h"

#include <QFileInfo>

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

bool LoadConfigurationData(QByteArrayView data, TConfiguration& config) {
    configlayout::ByteReader in(data.data(), std::size_t(data.size()));
    const char* header = in.Take(4);
    // The flags byte is not checked: only the format and record versions are.
    if (!header || header[0] != 1 || header[2] != 1 || header[3] != 0) return false;
    // Read into a copy so that a damaged file leaves the record as it was.
    TConfiguration loaded = config;
    if (!configlayout::ReadRecord(configlayout::ConfigurationLayout(), &loaded, in)) return false;
    config = std::move(loaded);
    return true;
}

bool LoadConfigurationFile(const QString& path, TConfiguration& config) {
    // Whatever follows the record is never looked at, however long the file is.
    const std::optional<QByteArray> start = ReadRegularFile(path, kFirstRead);
    if (!start) return false;
    if (LoadConfigurationData(*start, config)) return true;
    if (start->size() < kFirstRead) return false;
    const std::optional<QByteArray> data = ReadRegularFile(path, kMaxConfigFileSize);
    return data && LoadConfigurationData(*data, config);
}

bool LoadConfiguration(TConfiguration& config) {
    return LoadConfigurationFile(ConfigurationFilePath(), config);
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
