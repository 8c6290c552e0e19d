#pragma once
// Reading the files that the user or the settings name (config.dat, the watermark
// picture, the autostart entry). Only regular files are opened, and never in a way that
// can block: a named pipe would wait for a writer forever and a device is no file, so
// the name is checked first, opened with O_NONBLOCK and checked again on the open file.

#include <optional>
#include <utility>

#include <QByteArray>
#include <QString>

class QFile;

// An owned file descriptor, closed with its owner.
class TFileHandle {
public:
    TFileHandle() = default;
    explicit TFileHandle(int fd) : FFd(fd) {}
    ~TFileHandle() { Close(); }
    TFileHandle(TFileHandle&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept {
        if (this != &other) {
            Close();
            FFd = std::exchange(other.FFd, -1);
        }
        return *this;
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    bool Valid() const { return FFd >= 0; }
    int Get() const { return FFd; }
    int Release() { return std::exchange(FFd, -1); }
    // Closes now; false when there was nothing to close or close reported an error
    // (for a written file: data that may not have reached the disk).
    bool Close();

private:
    int FFd = -1;
};

// The open file, positioned at its start; invalid when the name is missing or is
// anything but a regular file (links are followed).
TFileHandle OpenRegularFile(const QString& fileName);
// The file as a QFile that owns the descriptor and carries the name, for readers that
// stream it.
bool OpenRegularFile(QFile& file, const QString& fileName);
// Up to maxBytes from the start of the file; none when it cannot be opened as above
// or a read fails.
std::optional<QByteArray> ReadRegularFile(const QString& fileName, qint64 maxBytes);
