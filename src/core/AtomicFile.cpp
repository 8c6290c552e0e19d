#include "core/AtomicFile.h"

#include <QSaveFile>

bool WriteFileAtomically(const QString& fileName, const std::function<bool(QIODevice&)>& writer,
                         std::optional<QFileDevice::Permissions> permissions) {
    if (fileName.isEmpty()) return false;
    QSaveFile file(fileName);
    // Never fall back to writing the target in place (folders where no temporary
    // file can be made): that is exactly the partial file this unit avoids.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // QSaveFile changes the permissions of its temporary file, which becomes the target.
    if (permissions && !file.setPermissions(*permissions)) {
        file.cancelWriting();
        return false;
    }
    if (!writer(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool WriteFileAtomically(const QString& fileName, QByteArrayView data,
                         std::optional<QFileDevice::Permissions> permissions) {
    return WriteFileAtomically(
        fileName,
        [data](QIODevice& device) { return device.write(data.data(), data.size()) == data.size(); },
        permissions);
}
