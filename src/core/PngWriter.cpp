// SaveAsPNG: our own chunk writer over libdeflate, which compresses several times
// faster than zlib at a similar or better ratio. Large pictures are filtered by two
// threads, one half each; deflate then runs as one stream (PNG allows only one).
#include "core/UUtils.h"

#include "core/AtomicFile.h"
#include "core/PngFilter.h"
#include "gfx/Bitmap32.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>

#include <QIODevice>

#include <libdeflate.h>

namespace {
constexpr int kDeflateLevel = 6;
constexpr std::size_t kIdatSize = 256 * 1024;
// Below this many pixels a second thread costs more than it saves.
constexpr std::int64_t kThreadedPixels = 256 * 1024;
struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

class ChunkWriter {
public:
    explicit ChunkWriter(QIODevice& device) : FDevice(device) {}
    bool Write(const char type[4], const std::uint8_t* data, std::size_t size) {
        std::array<std::uint8_t, 8> head;
        Put32(head.data(), std::uint32_t(size));
        std::memcpy(head.data() + 4, type, 4);
        std::uint32_t crc = libdeflate_crc32(0, head.data() + 4, 4);
        if (size > 0) crc = libdeflate_crc32(crc, data, size); // a null buffer restarts the CRC
        std::array<std::uint8_t, 4> tail;
        Put32(tail.data(), crc);
        return Raw(head.data(), head.size()) && Raw(data, size) && Raw(tail.data(), tail.size());
    }
    static void Put32(std::uint8_t* p, std::uint32_t v) {
        p[0] = std::uint8_t(v >> 24);
        p[1] = std::uint8_t(v >> 16);
        p[2] = std::uint8_t(v >> 8);
        p[3] = std::uint8_t(v);
    }

private:
    bool Raw(const std::uint8_t* data, std::size_t size) {
        return size == 0 ||
               FDevice.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
    }
    QIODevice& FDevice;
};

bool WritePng(QIODevice& device, int width, int height, const std::uint8_t* z, std::size_t zSize) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (device.write(reinterpret_cast<const char*>(kSignature), 8) != 8) return false;
    std::array<std::uint8_t, 13> ihdr{};
    ChunkWriter::Put32(ihdr.data(), std::uint32_t(width));
    ChunkWriter::Put32(ihdr.data() + 4, std::uint32_t(height));
    ihdr[8] = 8; // bits per channel
    ihdr[9] = 2; // colour type RGB; compression, filter method and interlace stay 0
    ChunkWriter chunks(device);
    if (!chunks.Write("IHDR", ihdr.data(), ihdr.size())) return false;
    for (std::size_t pos = 0; pos < zSize; pos += kIdatSize)
        if (!chunks.Write("IDAT", z + pos, std::min(kIdatSize, zSize - pos))) return false;
    return chunks.Write("IEND", nullptr, 0);
}

bool SavePng(const Bitmap32& bitmap, const QString& fileName) {
    const int w = bitmap.Width(), h = bitmap.Height();
    if (w > 0x7FFFFFFF / 3) return false; // row bytes must fit an int
    const std::size_t stride = PngFilteredRowSize(w);
    const std::size_t rawSize = stride * std::size_t(h);
    const std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[rawSize]);
    if (std::int64_t(w) * h >= kThreadedPixels && h >= 2) {
        std::thread lower(FilterPngRows, std::cref(bitmap), h / 2, h, raw.get() + stride * (h / 2));
        FilterPngRows(bitmap, 0, h / 2, raw.get());
        lower.join();
    } else {
        FilterPngRows(bitmap, 0, h, raw.get());
    }

    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor) return false;
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rawSize);
    const std::unique_ptr<std::uint8_t[]> z(new std::uint8_t[bound]);
    const std::size_t zSize =
        libdeflate_zlib_compress(compressor.get(), raw.get(), rawSize, z.get(), bound);
    if (zSize == 0) return false;
    return WriteFileAtomically(
        fileName, [&](QIODevice& device) { return WritePng(device, w, h, z.get(), zSize); });
}
} // namespace

bool SaveAsPNG(const Bitmap32& bitmap, const QString& fileName) {
    if (bitmap.Empty()) return false;
    try {
        return SavePng(bitmap, fileName);
    } catch (const std::exception&) { // no memory for the buffers, or no thread
        return false;
    }
}
