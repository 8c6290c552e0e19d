// SaveAsPNG: our own chunk writer over libdeflate, which compresses several times
// faster than zlib at a similar or better ratio. Large pictures are filtered and
// compressed in strips shared by two threads, and the strips' deflate streams are
// joined into the single stream PNG allows (DeflateStream.h).
#include "core/UUtils.h"

#include "core/AtomicFile.h"
#include "core/DeflateStream.h"
#include "core/PngFilter.h"
#include "gfx/Bitmap32.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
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

// adler32 of A followed by B from the checksums of both and B's length (zlib's
// adler32_combine), so that strips can be checksummed where they are filtered.
std::uint32_t CombineAdler32(std::uint32_t a, std::uint32_t b, std::uint64_t lengthB) {
    constexpr std::uint32_t kBase = 65521;
    const std::uint32_t rem = std::uint32_t(lengthB % kBase);
    std::uint32_t sum1 = a & 0xFFFF;
    std::uint32_t sum2 = std::uint32_t((std::uint64_t(rem) * sum1) % kBase);
    sum1 += (b & 0xFFFF) + kBase - 1;
    sum2 += (a >> 16) + (b >> 16) + kBase - rem;
    if (sum1 >= kBase) sum1 -= kBase;
    if (sum1 >= kBase) sum1 -= kBase;
    if (sum2 >= kBase << 1) sum2 -= kBase << 1;
    if (sum2 >= kBase) sum2 -= kBase;
    return sum1 | sum2 << 16;
}

// A band of rows compressed on its own: its raw deflate stream (left open unless it is
// the last band) and the adler32 of its filtered bytes.
struct Strip {
    int y0 = 0, y1 = 0;
    Bytes deflated;
    std::uint32_t adler = 1;
    bool ok = false;
};

// Filters and deflates strips taken in turn from a shared counter, with one filter
// buffer and one compressor reused for all of them; the buffer stays in cache between
// filtering and compressing.
class StripWorker {
public:
    StripWorker(const Bitmap32& bitmap, std::vector<Strip>& strips, std::atomic<int>& next)
        : FBitmap(bitmap), FStrips(strips), FNext(next) {}

    void Run() {
        const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
            libdeflate_alloc_compressor(kDeflateLevel));
        if (!compressor) return; // the strips it would have taken stay not ok
        const std::size_t stride = PngFilteredRowSize(FBitmap.Width());
        Bytes raw, out;
        for (int i = FNext++; i < int(FStrips.size()); i = FNext++) {
            Strip& strip = FStrips[std::size_t(i)];
            const std::size_t size = stride * std::size_t(strip.y1 - strip.y0);
            raw.resize(size);
            FilterPngRows(FBitmap, strip.y0, strip.y1, raw.data());
            strip.adler = libdeflate_adler32(1, raw.data(), size);
            out.resize(libdeflate_deflate_compress_bound(compressor.get(), size));
            const std::size_t n = libdeflate_deflate_compress(compressor.get(), raw.data(), size,
                                                              out.data(), out.size());
            if (n == 0) continue;
            strip.deflated.assign(out.begin(), out.begin() + std::ptrdiff_t(n));
            const bool last = i + 1 == int(FStrips.size());
            strip.ok = last || MakeDeflateStreamNonFinal(strip.deflated);
        }
    }

private:
    const Bitmap32& FBitmap;
    std::vector<Strip>& FStrips;
    std::atomic<int>& FNext;
};

// Rows per strip: large pictures are cut into bands of about kStripBytes filtered
// bytes (at least two), so that two threads share the work evenly whatever part of
// the picture is hard to compress. Each band starts a fresh dictionary, which costs
// a fraction of a percent in size.
constexpr std::size_t kStripBytes = 2 * 1024 * 1024;

int StripRows(const Bitmap32& bitmap) {
    const int h = bitmap.Height();
    if (std::int64_t(bitmap.Width()) * h < kThreadedPixels || h < 2) return h;
    const std::size_t total = PngFilteredRowSize(bitmap.Width()) * std::size_t(h);
    const std::size_t strips = std::max<std::size_t>(2, (total + kStripBytes - 1) / kStripBytes);
    return int((std::size_t(h) + strips - 1) / strips);
}

// The zlib stream of the filtered picture, its strips shared by this thread and one
// more (when one can be started); empty on failure.
Bytes CompressPicture(const Bitmap32& bitmap) {
    const int h = bitmap.Height(), rows = StripRows(bitmap);
    std::vector<Strip> strips;
    for (int y = 0; y < h; y += rows)
        strips.push_back(Strip{y, std::min(h, y + rows), {}, 1, false});
    std::atomic<int> next{0};
    {
        std::optional<std::jthread> helper;
        if (strips.size() > 1) {
            try {
                helper.emplace([&] { StripWorker(bitmap, strips, next).Run(); });
            } catch (const std::system_error&) { // no thread: this one does every strip
            }
        }
        StripWorker(bitmap, strips, next).Run();
    } // joins the helper
    std::size_t size = 2 + 4;
    for (const Strip& strip : strips) {
        if (!strip.ok) return {};
        size += strip.deflated.size();
    }
    Bytes z;
    z.reserve(size);
    z.insert(z.end(), {0x78, 0x9C}); // deflate, 32 KiB window, default level
    std::uint32_t adler = 1;
    const std::size_t stride = PngFilteredRowSize(bitmap.Width());
    for (const Strip& strip : strips) {
        z.insert(z.end(), strip.deflated.begin(), strip.deflated.end());
        adler = CombineAdler32(adler, strip.adler, stride * std::size_t(strip.y1 - strip.y0));
    }
    z.resize(z.size() + 4);
    ChunkWriter::Put32(z.data() + z.size() - 4, adler);
    return z;
}

// The zlib stream of the picture, or empty when it cannot be made.
Bytes CompressedPicture(const Bitmap32& bitmap) {
    if (bitmap.Empty() || bitmap.Width() > 0x7FFFFFFF / 3) return {}; // row bytes must fit an int
    try {
        return CompressPicture(bitmap);
    } catch (const std::exception&) { // no memory for the buffers, or no thread
        return {};
    }
}
} // namespace

bool SaveAsPNG(const Bitmap32& bitmap, const QString& fileName, TReplace replace) {
    const Bytes z = CompressedPicture(bitmap);
    if (z.empty()) return false;
    const int w = bitmap.Width(), h = bitmap.Height();
    return WriteFileAtomically(
        fileName, [&](QIODevice& device) { return WritePng(device, w, h, z.data(), z.size()); },
        {.Replace = replace});
}

bool WritePNG(const Bitmap32& bitmap, QIODevice& device) {
    const Bytes z = CompressedPicture(bitmap);
    return !z.empty() && WritePng(device, bitmap.Width(), bitmap.Height(), z.data(), z.size());
}
