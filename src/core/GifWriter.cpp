// SaveAsGIF through giflib: one image with a global colour table from ColorQuantizer.
#include "core/UUtils.h"

#include "core/AtomicFile.h"
#include "core/ColorQuantizer.h"
#include "gfx/Bitmap32.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>

#include <QIODevice>

#include <gif_lib.h>

namespace {
// GIF stores each side in a 16-bit field, so larger pictures are refused before quantizing.
constexpr int kMaxGifSide = 65535;

// Returns 0 when the device takes fewer bytes than asked, so a short write shows up as a failure
// of the giflib call that caused it.
int WriteToDevice(GifFileType* gif, const GifByteType* data, int size) {
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return device->write(reinterpret_cast<const char*>(data), size) == size ? size : 0;
}

// Lets unique_ptr release the colour map with giflib's own free function.
struct MapDeleter {
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// The colour table's size must be a power of two; the entries past the palette stay black.
std::unique_ptr<ColorMapObject, MapDeleter> MakeColorMap(const std::vector<TColor32>& palette) {
    // Worked sizes: a 5-colour palette gives bit_ceil(5) = 8 entries (three black), and an empty
    // or 1-colour palette is raised to the minimum of 2.
    const int size = int(std::bit_ceil(std::max<std::size_t>(palette.size(), 2)));
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(size, nullptr));
    if (!map) return map;
    for (int i = 0; i < size; ++i) {
        const TColor32 c = i < int(palette.size()) ? palette[std::size_t(i)] : 0;
        map->Colors[i] = {GifByteType(color32::RedOf(c)), GifByteType(color32::GreenOf(c)),
                          GifByteType(color32::BlueOf(c))};
    }
    return map;
}

bool Encode(const TPalettedImage& image, int width, int height, QIODevice& device) {
    const auto map = MakeColorMap(image.Palette);
    if (!map) return false;
    int error = 0;
    // The device goes in as UserData, where WriteToDevice reads it back for each write.
    GifFileType* gif = EGifOpen(&device, WriteToDevice, &error);
    if (!gif) return false;
    // The colour map passed here becomes the global table; the image descriptor at (0, 0) is not
    // interlaced and has no local map, so every row uses the global table.
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y) {
        // Indices are stored row by row, width bytes each; the const_cast is there only because
        // EGifPutLine takes a non-const pointer.
        auto* row = const_cast<GifPixelType*>(image.Indices.data() + std::size_t(y) * width);
        ok = EGifPutLine(gif, row, width) == GIF_OK;
    }
    // Closing writes the trailer and frees gif in every case.
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}
} // namespace

bool SaveAsGIF(const Bitmap32& bitmap, const QString& fileName, TReplace replace) {
    if (bitmap.Empty() || bitmap.Width() > kMaxGifSide || bitmap.Height() > kMaxGifSide)
        return false;
    try {
        // At most 256 colours, so each pixel index fits the one byte per pixel written above.
        const TPalettedImage image = QuantizeColors(bitmap, 256);
        return WriteFileAtomically(fileName,
                                   [&](QIODevice& device) {
                                       return Encode(image, bitmap.Width(), bitmap.Height(),
                                                     device);
                                   },
                                   {.Replace = replace});
    } catch (const std::bad_alloc&) {
        return false;
    }
}
