#pragma once
// Whole-file writes that never leave a partial file under the target name: the data
// goes to a temporary file in the target's folder, is flushed to disk and only then
// renamed over the target. On any failure the temporary file is removed and an
// existing target keeps its old contents.

#include <functional>
#include <optional>

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

class QIODevice;

// Fills the file through writer, which returns false to abandon it (an encoder error,
// or a short write it noticed). Write errors it missed still fail the commit.
// permissions, when given, replace the default ones (0666 less the umask, or those of
// the file being replaced).
bool WriteFileAtomically(const QString& fileName, const std::function<bool(QIODevice&)>& writer,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);

bool WriteFileAtomically(const QString& fileName, QByteArrayView data,
                         std::optional<QFileDevice::Permissions> permissions = std::nullopt);
