#pragma once
// Whole-file writes that never leave a partial file under the target name: the data
// goes to a temporary file in the target's folder, is written out and synced to disk,
// and only then renamed over the target; the folder is synced after the rename, so a
// reported success survives a power loss. On any failure the temporary file is
// removed and an existing target keeps its old contents.
//
// Only regular files are written: the target name itself is replaced, never followed.
// What may already stand under it is chosen by TReplace; anything else (a folder, a
// named pipe, a device, a link where none is allowed) fails the write untouched.

#include <cstdint>
#include <functional>
#include <optional>

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

class QIODevice;

enum class TReplace : std::uint8_t {
    // An existing regular file is replaced; a symbolic link is refused, so that what
    // it points to is neither written nor replaced.
    RegularFile,
    // As RegularFile, and a symbolic link is replaced itself (never its target): for
    // the program's own files in its configuration folders.
    FileOrLink,
    // The name must be free (automatically numbered files).
    Nothing,
};

struct TWriteOptions {
    // Replace the default permissions (0666 less the umask, or those of the regular
    // file being replaced).
    std::optional<QFileDevice::Permissions> Permissions = std::nullopt;
    TReplace Replace = TReplace::RegularFile;
};

// Fills the file through writer, which returns false to abandon it (an encoder error,
// or a short write it noticed). Write errors it missed, those of the last buffered
// bytes included, still fail the write.
bool WriteFileAtomically(const QString& fileName, const std::function<bool(QIODevice&)>& writer,
                         const TWriteOptions& options = {});

bool WriteFileAtomically(const QString& fileName, QByteArrayView data,
                         const TWriteOptions& options = {});
