// SaveAsPNG: our own chunk writer over libdeflate, which compresses several times
// faster than zlib at a similar or better ratio. Large pictures are filtered and
// compressed by two threads, one half each, and the two deflate streams are joined
// into the single stream PNG allows (DeflateStream.h).
#include "core/UUtils.h"

#include "core/AtomicFile.h"
#include "core/DeflateStream.h"
#include "core/PngFilter.h"
#include "gfx/Bitmap32.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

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

using Bytes = std::vector<std::uint8_t>;

// Raw deflate of data, each call with its own compressor (they are not shareable
// between threads); empty on failure.
Bytes Deflate(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(kDeflateLevel));
    if (!compressor) return {};
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor.get(), size);
    const std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[bound]); // left uninitialised
    const std::size_t n =
        libdeflate_deflate_compress(compressor.get(), data, size, out.get(), bound);
    return Bytes(out.get(), out.get() + n);
}

// Filters rows [y0, y1) into their place in raw and deflates them. With last false the
// stream is left open for the next part; empty on failure.
Bytes FilterAndDeflate(const Bitmap32& bitmap, int y0, int y1, std::uint8_t* raw, bool last) {
    const std::size_t stride = PngFilteredRowSize(bitmap.Width());
    std::uint8_t* part = raw + stride * std::size_t(y0);
    FilterPngRows(bitmap, y0, y1, part);
    Bytes deflated = Deflate(part, stride * std::size_t(y1 - y0));
    if (deflated.empty() || (!last && !MakeDeflateStreamNonFinal(deflated))) return {};
    return deflated;
}

// The zlib stream of the filtered picture. Large pictures go in two halves, each
// filtered and deflated by its own thread; the top half's thread also has to walk its
// stream to make it non-final, so it gets a few rows less.
Bytes CompressPicture(const Bitmap32& bitmap, std::uint8_t* raw, std::size_t rawSize) {
    const int h = bitmap.Height();
    Bytes top, bottom;
    if (std::int64_t(bitmap.Width()) * h >= kThreadedPixels && h >= 2) {
        const int split = h * 31 / 64;
        {
            // Joined when the block ends, also when this thread throws.
            const std::jthread lower(
                [&] { bottom = FilterAndDeflate(bitmap, split, h, raw, true); });
            top = FilterAndDeflate(bitmap, 0, split, raw, false);
        }
        if (top.empty() || bottom.empty()) return {};
    } else {
        top = FilterAndDeflate(bitmap, 0, h, raw, true);
        if (top.empty()) return {};
    }
    Bytes z;
    z.reserve(2 + top.size() + bottom.size() + 4);
    z.insert(z.end(), {0x78, 0x9C}); // deflate, 32 KiB window, default level
    z.insert(z.end(), top.begin(), top.end());
    z.insert(z.end(), bottom.begin(), bottom.end());
    z.resize(z.size() + 4);
    ChunkWriter::Put32(z.data() + z.size() - 4, libdeflate_adler32(1, raw, rawSize));
    return z;
}

bool SavePng(const Bitmap32& bitmap, const QString& fileName) {
    const int w = bitmap.Width(), h = bitmap.Height();
    if (w > 0x7FFFFFFF / 3) return false; // row bytes must fit an int
    const std::size_t rawSize = PngFilteredRowSize(w) * std::size_t(h);
    const std::unique_ptr<std::uint8_t[]> raw(new std::uint8_t[rawSize]);
    const Bytes z = CompressPicture(bitmap, raw.get(), rawSize);
    if (z.empty()) return false;
    return WriteFileAtomically(
        fileName, [&](QIODevice& device) { return WritePng(device, w, h, z.data(), z.size()); });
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
