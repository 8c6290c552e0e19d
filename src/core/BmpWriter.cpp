// SaveAsBMP: a 32-bit bitmap with an alpha mask in a version 5 header, the form that
// readers (Qt, ImageMagick, the Windows shell) honour for per-pixel alpha; a plain
// 40-byte header would make them treat the fourth byte as padding.
#include "core/UUtils.h"

#include "core/AtomicFile.h"
#include "gfx/Bitmap32.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include <QIODevice>

namespace {
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kV5HeaderSize = 124;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kLcsSrgb = 0x73524742; // 'sRGB'
constexpr std::uint32_t kLcsGmImages = 4;      // perceptual rendering intent
constexpr std::int32_t kPixelsPerMeter = 3780; // 96 dpi

using Header = std::array<std::uint8_t, kFileHeaderSize + kV5HeaderSize>;

class HeaderWriter {
public:
    explicit HeaderWriter(Header& h) : FHeader(h) {}
    void U16(std::uint32_t v) { Bytes(v, 2); }
    void U32(std::uint32_t v) { Bytes(v, 4); }
    void Skip(std::size_t n) { FPos += n; }

private:
    void Bytes(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            FHeader[FPos++] = std::uint8_t(v >> (8 * i));
    }
    Header& FHeader;
    std::size_t FPos = 0;
};

Header MakeHeader(int width, int height, std::uint32_t imageSize) {
    Header h{}; // fields not written stay zero
    HeaderWriter w(h);
    w.U16('B' | 'M' << 8);
    w.U32(kFileHeaderSize + kV5HeaderSize + imageSize);
    w.Skip(4); // reserved
    w.U32(kFileHeaderSize + kV5HeaderSize);
    w.U32(kV5HeaderSize);
    w.U32(std::uint32_t(width));
    w.U32(std::uint32_t(height)); // positive: bottom-up rows
    w.U16(1);                     // planes
    w.U16(32);                    // bits per pixel
    w.U32(kBiBitfields);
    w.U32(imageSize);
    w.U32(kPixelsPerMeter);
    w.U32(kPixelsPerMeter);
    w.Skip(8); // colours used, important
    w.U32(0x00FF0000);
    w.U32(0x0000FF00);
    w.U32(0x000000FF);
    w.U32(0xFF000000);
    w.U32(kLcsSrgb);
    w.Skip(36 + 12); // end points and gamma, unused with sRGB
    w.U32(kLcsGmImages);
    return h; // profile data, size and reserved stay zero
}

bool WriteRows(const Bitmap32& bitmap, QIODevice& device) {
    const qint64 rowBytes = qint64(bitmap.Width()) * 4;
    std::vector<TColor32> swapped;
    if constexpr (std::endian::native == std::endian::big) swapped.resize(bitmap.Width());
    for (int y = bitmap.Height() - 1; y >= 0; --y) {
        const TColor32* row = bitmap.ScanLine(y);
        if constexpr (std::endian::native == std::endian::big) {
            for (int x = 0; x < bitmap.Width(); ++x)
                swapped[x] = __builtin_bswap32(row[x]);
            row = swapped.data();
        }
        if (device.write(reinterpret_cast<const char*>(row), rowBytes) != rowBytes) return false;
    }
    return true;
}
} // namespace

bool SaveAsBMP(const Bitmap32& bitmap, const QString& fileName, TReplace replace) {
    if (bitmap.Empty()) return false;
    const std::uint64_t imageSize = std::uint64_t(bitmap.Width()) * bitmap.Height() * 4;
    if (imageSize > 0xFFFFFFFFu - kFileHeaderSize - kV5HeaderSize) return false;
    const Header header = MakeHeader(bitmap.Width(), bitmap.Height(), std::uint32_t(imageSize));
    return WriteFileAtomically(fileName,
                               [&](QIODevice& device) {
                                   return device.write(reinterpret_cast<const char*>(header.data()),
                                                       header.size()) == qint64(header.size()) &&
                                          WriteRows(bitmap, device);
                               },
                               {.Replace = replace});
}
