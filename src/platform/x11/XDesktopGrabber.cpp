/*
 * Copies the root window into a Bitmap32, first through a reused MIT-SHM band and otherwise
 * through one XGetImage of the whole area. Grab reads the palette, tries GrabShm, and falls back
 * on failure. GrabShm walks the screen in bands of BandRows rows. GrabBand fills each band, and
 * the band is then copied either with CopyOpaque over parallel ranges or through ConvertXImage.
 * MakeBand rebuilds the segment only when its size changes, and turns MIT-SHM off for good once a
 * segment cannot be made. ShmAvailable asks the server at most once per grabber.
 */
#include "platform/x11/XDesktopGrabber.h"

#include "gfx/FilterThreads.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {
struct TXImageFree {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// The only layout the direct copies accept: 32-bit pixels with red, green and blue in bytes 2, 1
// and 0, least significant byte first.
bool IsNativeArgb(const XImage& image) {
    return image.bits_per_pixel == 32 && image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 &&
           image.blue_mask == 0xFF && image.byte_order == LSBFirst;
}

// Rows per band: about 2 MiB of pixels, few enough requests for a large screen.
int BandRows(int width, int height) {
    constexpr int kBandBytes = 2 << 20;
    // 2 << 20 is 2 MiB. At width 3840 a row is 15,360 bytes, so 2,097,152 / 15,360 gives 136 rows.
    // The clamp keeps at least one row for very wide screens and at most the screen's height; a
    // width of 0 counts as 1.
    return std::clamp(kBandBytes / (std::max(width, 1) * 4), 1, std::max(height, 1));
}

// n pixels from source to target with the alpha byte set, 32 bytes a step.
void CopyOpaque(const TColor32* source, TColor32* target, std::size_t n) {
    using U32x8 = std::uint32_t __attribute__((vector_size(32)));
    std::size_t i = 0;
    // Eight 32-bit pixels per step; memcpy avoids any alignment requirement on source or target,
    // and the second loop handles the last n mod 8 pixels.
    for (; i + 8 <= n; i += 8) {
        U32x8 v;
        std::memcpy(&v, source + i, sizeof v);
        v |= 0xFF000000u;
        std::memcpy(target + i, &v, sizeof v);
    }
    for (; i < n; ++i)
        target[i] = source[i] | 0xFF000000u;
}

// Scales a channel isolated by mask to 0..255.
struct TChannel {
    unsigned long Mask;
    int Shift = 0;
    unsigned long Max = 1;
    explicit TChannel(unsigned long mask) : Mask(mask) {
        if (!mask) return;
        // Finds the lowest set bit. For mask 0xF800 this gives Shift 11 and Max 31, so a value of
        // 31 maps to 255 and 16 maps to 131. A zero mask leaves Max at 1, and the channel always
        // reads 0.
        while (!((mask >> Shift) & 1))
            ++Shift;
        Max = mask >> Shift;
    }
    std::uint32_t Of(unsigned long pixel) const {
        return std::uint32_t(((pixel & Mask) >> Shift) * 255 / Max);
    }
};

// Pixel values as colormap indexes; values the colormap lacks show black.
void ConvertIndexed(const XImage& image, Bitmap32& target, const std::vector<TColor32>& palette) {
    const auto colour = [&palette](unsigned long p) {
        return p < palette.size() ? palette[p] : 0xFF000000u;
    };
    for (int y = 0; y < image.height; ++y) {
        TColor32* dst = target.ScanLine(y);
        // 8-bit images are indexed straight from row memory; every other depth goes through
        // XGetPixel, which honours bits_per_pixel and byte order.
        if (image.bits_per_pixel == 8) {
            const auto* src = reinterpret_cast<const std::uint8_t*>(
                image.data + std::size_t(y) * std::size_t(image.bytes_per_line));
            for (int x = 0; x < image.width; ++x)
                dst[x] = colour(src[x]);
            continue;
        }
        auto* xi = const_cast<XImage*>(&image); // XGetPixel takes a non-const image
        for (int x = 0; x < image.width; ++x)
            dst[x] = colour(XGetPixel(xi, x, y));
    }
}
} // namespace

bool ReadPalette(TXConnection& connection, std::vector<TColor32>& palette) {
    palette.clear();
    Display* d = connection.Dpy();
    const Visual* visual = DefaultVisual(d, connection.Screen());
    // Visuals with colour masks need no palette: returning true with an empty palette tells
    // ConvertXImage to use the masks.
    if (visual->c_class == TrueColor || visual->c_class == DirectColor) return true;
    constexpr int kMaxEntries = 1 << 16;
    // map_entries bounds the allocation, so a count that is not positive or is above 65,536 is
    // refused.
    if (visual->map_entries <= 0 || visual->map_entries > kMaxEntries) return false;
    std::vector<XColor> colours(std::size_t(visual->map_entries));
    // Entry i asks for pixel value i, so each palette index equals its pixel value.
    for (std::size_t i = 0; i < colours.size(); ++i)
        colours[i].pixel = i;
    TXErrorTrap trap(d);
    XQueryColors(d, DefaultColormap(d, connection.Screen()), colours.data(), int(colours.size()));
    // Failed waits for the server; on error the palette stays empty from the clear above, and the
    // grab fails.
    if (trap.Failed()) return false;
    palette.reserve(colours.size());
    for (const XColor& c : colours)
        palette.push_back(color32::Make(c.red >> 8, c.green >> 8, c.blue >> 8));
    return true;
}

void ConvertXImage(const XImage& image, Bitmap32& target, const std::vector<TColor32>& palette) {
    target.SetSize(image.width, image.height);
    // A non-empty palette takes precedence over the masks, matching ReadPalette, which fills one
    // only for visuals without masks.
    if (!palette.empty()) {
        ConvertIndexed(image, target, palette);
        return;
    }
    if (IsNativeArgb(image)) {
        for (int y = 0; y < image.height; ++y) {
            // bytes_per_line may exceed width times 4, so each row is addressed from its own
            // start.
            const auto* src = reinterpret_cast<const std::uint32_t*>(
                image.data + std::size_t(y) * std::size_t(image.bytes_per_line));
            TColor32* dst = target.ScanLine(y);
            const int w = image.width;
            for (int x = 0; x < w; ++x)
                dst[x] = src[x] | 0xFF000000u;
        }
        return;
    }
    const TChannel r(image.red_mask), g(image.green_mask), b(image.blue_mask);
    auto* xi = const_cast<XImage*>(&image); // XGetPixel takes a non-const image
    for (int y = 0; y < image.height; ++y) {
        TColor32* dst = target.ScanLine(y);
        for (int x = 0; x < image.width; ++x) {
            const unsigned long p = XGetPixel(xi, x, y);
            dst[x] = color32::Make(r.Of(p), g.Of(p), b.Of(p));
        }
    }
}

bool TXDesktopGrabber::Grab(TXConnection& connection, int width, int height, Bitmap32& target) {
    // Read before the pixels, so that a colormap change in between cannot mix them.
    std::vector<TColor32> palette;
    // When the palette cannot be read, the grab fails with an empty target rather than guessing
    // the colours.
    if (width <= 0 || height <= 0 || !ReadPalette(connection, palette)) {
        target.SetSize(0, 0);
        return false;
    }
    // Any failure on the shared path, including a band that cannot be made, falls through to
    // XGetImage for this grab.
    if (FUseShm && GrabShm(connection, width, height, palette, target)) return true;

    TXErrorTrap trap(connection.Dpy());
    std::unique_ptr<XImage, TXImageFree> image(XGetImage(connection.Dpy(), connection.Root(), 0, 0,
                                                         unsigned(width), unsigned(height),
                                                         AllPlanes, ZPixmap));
    // XGetImage waits for its reply, so ErrorCode without a sync is enough.
    if (!image || trap.ErrorCode()) {
        target.SetSize(0, 0);
        return false;
    }
    ConvertXImage(*image, target, palette);
    return true;
}

bool TXDesktopGrabber::ShmAvailable(TXConnection& connection) {
    if (!FShmChecked) {
        FShmChecked = true;
        // A grabber constructed with useShm false stays false; otherwise the server is asked once.
        FUseShm = FUseShm && XShmQueryExtension(connection.Dpy());
    }
    return FUseShm;
}

bool TXDesktopGrabber::MakeBand(TXConnection& connection, int width, int height) {
    const int rows = BandRows(width, height);
    // Band height depends on both width and screen height, so a change in either rebuilds the
    // segment.
    if (FBand.Fits(width, rows)) return true;
    if (FBand.Create(connection.Dpy(), connection.Screen(), width, rows)) return true;
    FUseShm = false; // e.g. a remote display: XGetImage from now on
    return false;
}

// rows (at most the band's) of the root from row y into the band's first rows.
bool TXDesktopGrabber::GrabBand(TXConnection& connection, int y, int rows) {
    XImage* image = FBand.Image();
    const int full = image->height;
    // XShmGetImage reads the area given by the image's own size. The height is shortened to rows
    // for the request and restored afterwards, so Fits and later grabs still see the band's full
    // size.
    image->height = rows; // the request reads the image's size
    TXErrorTrap trap(connection.Dpy());
    const bool ok = XShmGetImage(connection.Dpy(), connection.Root(), image, 0, y, AllPlanes) &&
                    !trap.ErrorCode();
    image->height = full;
    return ok;
}

void TXDesktopGrabber::Prepare(TXConnection& connection, int width, int height) {
    if (width <= 0 || height <= 0 || !ShmAvailable(connection) ||
        !MakeBand(connection, width, height))
        return;
    // The server's side of the segment is paged in by its first write, ours by this one.
    XImage& band = *FBand.Image();
    std::memset(band.data, 0, std::size_t(band.bytes_per_line) * std::size_t(band.height));
    // Reads a full band at row 0 only to make the server write into the segment once; the pixels
    // are discarded.
    GrabBand(connection, 0, band.height);
}

bool TXDesktopGrabber::GrabShm(TXConnection& connection, int width, int height,
                               const std::vector<TColor32>& palette, Bitmap32& target) {
    if (!ShmAvailable(connection) || !MakeBand(connection, width, height)) return false;
    const XImage& band = *FBand.Image();
    // The direct copy needs no palette, the native layout and rows with no padding, because
    // CopyOpaque treats a run of rows as one block.
    const bool native = palette.empty() && IsNativeArgb(band) && band.bytes_per_line == width * 4;
    target.SetSize(width, height);
    Bitmap32 converted;
    // For example, a height of 2160 with 136-row bands takes 16 grabs, and the last reads 2160 -
    // 15 * 136 = 120 rows.
    for (int y = 0; y < height; y += band.height) {
        const int rows = std::min(band.height, height - y);
        if (!GrabBand(connection, y, rows)) return false;
        if (!native) {
            // ConvertXImage converts the whole band, including rows left over from the previous
            // band, so only the first rows are copied out.
            ConvertXImage(band, converted, palette);
            for (int r = 0; r < rows; ++r)
                std::memcpy(target.ScanLine(y + r), converted.ScanLine(r),
                            std::size_t(width) * sizeof(TColor32));
            continue;
        }
        const auto* source = reinterpret_cast<const TColor32*>(band.data);
        // The rows are split into ranges that are copied in parallel. Each range is copied as one
        // run of pixels, which requires the target's rows to follow one another without gaps.
        ParallelRanges(rows, PartsFor(rows, width), [&](int, int begin, int end) {
            CopyOpaque(source + std::size_t(begin) * std::size_t(width), target.ScanLine(y + begin),
                       std::size_t(width) * std::size_t(end - begin));
        });
    }
    return true;
}
