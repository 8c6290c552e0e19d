#include "core/ConfigFile.h"

#include "core/AtomicFile.h"
#include "core/ConfigLayout.h"
#include "core/UCommon.h"

#include <cerrno>
#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>

namespace {

// Format version 1, flags 0x09 (UTF-16 strings, 32-bit lengths), record version 1.
constexpr char kHeader[4] = {0x01, 0x09, 0x01, 0x00};

bool MakeFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder);
    return ::mkdir(name.constData(), 0700) == 0 || errno == EEXIST;
}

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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxConfigFileSize) return false;
    const QByteArray data = file.read(kMaxConfigFileSize + 1);
    if (data.size() > kMaxConfigFileSize) return false;
    return LoadConfigurationData(data, config);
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
    return WriteFileAtomically(path, SaveConfigurationData(config),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool SaveConfiguration(const TConfiguration& config) {
    // The config home is created too when missing (a fresh account), then Kapto/.
    const QString path = ConfigurationFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!MakeFolder(QFileInfo(folder).absolutePath()) || !MakeFolder(folder)) return false;
    return SaveConfigurationFile(path, config);
}
