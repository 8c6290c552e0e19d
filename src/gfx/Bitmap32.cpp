/*
 * Implements Bitmap32's storage, copying, clipped fills and frames, the per-row combine behind
 * drawing, and Qt conversion. Every allocation goes through Reserve and every free through
 * Release, so FBits, FCapacity and FMapped stay in step; the move operations hand all three over
 * together. DrawTo and StretchTo clip against both pictures and then pass each destination row to
 * CombineRow, which applies the source picture's draw mode, combine mode and master alpha. View
 * wraps the buffer in a QImage without copying, which is how RenderText paints into the pixels in
 * place.
 */
#include "gfx/Bitmap32.h"

#include "gfx/FilterThreads.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

namespace {
// Buffers from this size on come from mmap (zeroed lazily by the kernel) with a
// huge-page hint; smaller ones from calloc.
constexpr std::size_t kMapThresholdBytes = 1u << 20;
// Mapped lengths are rounded up to a multiple of this both in Reserve and in Release, so munmap
// gets the same length mmap did; a 1.5 MiB buffer maps 2 MiB.
constexpr std::size_t kHugePage = 2u << 20;

// Rounds v up to a multiple of to, which must be nonzero: RoundUp(3 MiB, 2 MiB) gives 4 MiB.
std::size_t RoundUp(std::size_t v, std::size_t to) {
    return (v + to - 1) / to * to;
}
} // namespace

Bitmap32::Bitmap32(int width, int height) {
    SetSize(width, height);
}

Bitmap32::Bitmap32(const Bitmap32& other) {
    Assign(other);
}

// The source is left with no buffer and a 0x0 size, so its destructor frees nothing; its mode
// settings are copied and stay as they were.
Bitmap32::Bitmap32(Bitmap32&& other) noexcept
    : FBits(std::exchange(other.FBits, nullptr)), FCapacity(std::exchange(other.FCapacity, 0)),
      FMapped(std::exchange(other.FMapped, false)), FWidth(std::exchange(other.FWidth, 0)),
      FHeight(std::exchange(other.FHeight, 0)), FDrawMode(other.FDrawMode),
      FCombineMode(other.FCombineMode), FMasterAlpha(other.FMasterAlpha),
      FOuterColor(other.FOuterColor) {}

Bitmap32& Bitmap32::operator=(const Bitmap32& other) {
    if (this != &other) Assign(other);
    return *this;
}

Bitmap32& Bitmap32::operator=(Bitmap32&& other) noexcept {
    // The self-move guard matters: without it Release would free the very buffer about to be taken
    // back.
    if (this != &other) {
        Release();
        FBits = std::exchange(other.FBits, nullptr);
        FCapacity = std::exchange(other.FCapacity, 0);
        FMapped = std::exchange(other.FMapped, false);
        FWidth = std::exchange(other.FWidth, 0);
        FHeight = std::exchange(other.FHeight, 0);
        FDrawMode = other.FDrawMode;
        FCombineMode = other.FCombineMode;
        FMasterAlpha = other.FMasterAlpha;
        FOuterColor = other.FOuterColor;
    }
    return *this;
}

Bitmap32::~Bitmap32() {
    Release();
}

// The munmap length is rebuilt from FCapacity, which matches the mapping only because Reserve
// stores exactly the pixel count it mapped for. Width and height are left alone; Reserve resets
// them.
void Bitmap32::Release() {
    if (FBits) {
        if (FMapped)
            munmap(FBits, RoundUp(FCapacity * sizeof(TColor32), kHugePage));
        else
            std::free(FBits);
    }
    FBits = nullptr;
    FCapacity = 0;
    FMapped = false;
}

// Only grows: any request up to FCapacity keeps the buffer and its pixels. Growing drops the old
// pixels without copying, and both allocation paths hand back zeroed memory.
void Bitmap32::Reserve(std::size_t pixels) {
    if (pixels <= FCapacity) return;
    Release();
    // Should the allocation fail, the picture is left empty, never sized over no memory.
    FWidth = FHeight = 0;
    const std::size_t bytes = pixels * sizeof(TColor32);
    if (bytes >= kMapThresholdBytes) {
        const std::size_t len = RoundUp(bytes, kHugePage);
        void* p = mmap(nullptr, len, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        // Only a hint; its result is not checked, and the mapping is usable whether or not huge
        // pages are granted.
        madvise(p, len, MADV_HUGEPAGE);
        FBits = static_cast<TColor32*>(p);
        FMapped = true;
    } else {
        FBits = static_cast<TColor32*>(std::calloc(pixels, sizeof(TColor32)));
        if (!FBits) throw std::bad_alloc();
    }
    FCapacity = pixels;
}

void Bitmap32::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A zero in either dimension makes both zero, so Empty() and BoundsRect agree; SetSize(-5, 10)
    // gives 0x0, and Reserve(0) keeps whatever buffer there is.
    if (width == 0 || height == 0) width = height = 0;
    Reserve(std::size_t(width) * std::size_t(height));
    FWidth = width;
    FHeight = height;
}

void Bitmap32::Clear(TColor32 color) {
    const std::size_t n = std::size_t(FWidth) * std::size_t(FHeight);
    if (n == 0) return; // no buffer: the C library must not see a null pointer
    // memset can only write a value made of one repeated byte, and zero is the one case used; any
    // other colour is filled pixel by pixel.
    if (color == 0)
        std::memset(FBits, 0, n * sizeof(TColor32));
    else
        std::fill_n(FBits, n, color);
}

void Bitmap32::Assign(const Bitmap32& source) {
    if (&source == this) return;
    SetSize(source.FWidth, source.FHeight);
    // Rows are packed, so each task copies its rows begin..end-1 as one contiguous block.
    ParallelRanges(FHeight, PartsFor(FHeight, FWidth), [&](int, int begin, int end) {
        const std::size_t row = std::size_t(FWidth);
        std::memcpy(FBits + row * std::size_t(begin), source.FBits + row * std::size_t(begin),
                    row * std::size_t(end - begin) * sizeof(TColor32));
    });
    FDrawMode = source.FDrawMode;
    FCombineMode = source.FCombineMode;
    FMasterAlpha = source.FMasterAlpha;
    FOuterColor = source.FOuterColor;
}

void Bitmap32::BlendPixelS(int x, int y, TColor32 c) {
    // Points outside the picture are dropped silently.
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
    TColor32& p = ScanLine(y)[x];
    p = color32::Combine(FCombineMode, c, p, 255);
}

void Bitmap32::FillRect(const TRect& r, TColor32 c) {
    // Intersecting first means a rectangle partly or wholly outside the picture writes only its
    // in-bounds pixels, or none.
    const TRect k = r.Intersected(BoundsRect());
    for (int y = k.Top; y < k.Bottom; ++y)
        std::fill_n(ScanLine(y) + k.Left, k.Width(), c);
}

void Bitmap32::FillRectT(const TRect& r, TColor32 c) {
    // Uses the combine mode at full weight; the draw mode and master alpha play no part here.
    const TRect k = r.Intersected(BoundsRect());
    for (int y = k.Top; y < k.Bottom; ++y) {
        TColor32* p = ScanLine(y) + k.Left;
        for (int i = 0; i < k.Width(); ++i)
            p[i] = color32::Combine(FCombineMode, c, p[i], 255);
    }
}

void Bitmap32::HorzLine(int x1, int y, int x2, TColor32 c, bool blended) {
    if (x1 > x2) std::swap(x1, x2);
    // Turns the inclusive end into an exclusive one: HorzLine(5, 2, 3) swaps the ends and fills
    // {3, 2, 6, 3}, three pixels.
    const TRect r{x1, y, x2 + 1, y + 1};
    blended ? FillRectT(r, c) : FillRect(r, c);
}

void Bitmap32::VertLine(int x, int y1, int y2, TColor32 c, bool blended) {
    if (y1 > y2) std::swap(y1, y2);
    const TRect r{x, y1, x + 1, y2 + 1};
    blended ? FillRectT(r, c) : FillRect(r, c);
}

// Top line, then the bottom only if the height exceeds 1, then the sides only between them when it
// exceeds 2, so no pixel is written twice; a 1-pixel-tall rectangle gets just its top line.
void Bitmap32::FrameRect(const TRect& r, TColor32 c) {
    if (r.IsEmpty()) return;
    HorzLine(r.Left, r.Top, r.Right - 1, c);
    if (r.Height() > 1) HorzLine(r.Left, r.Bottom - 1, r.Right - 1, c);
    if (r.Height() > 2) {
        VertLine(r.Left, r.Top + 1, r.Bottom - 2, c);
        if (r.Width() > 1) VertLine(r.Right - 1, r.Top + 1, r.Bottom - 2, c);
    }
}

// The same edge order matters more here: a corner blended twice would come out doubly tinted.
void Bitmap32::FrameRectT(const TRect& r, TColor32 c) {
    if (r.IsEmpty()) return;
    HorzLine(r.Left, r.Top, r.Right - 1, c, true);
    if (r.Height() > 1) HorzLine(r.Left, r.Bottom - 1, r.Right - 1, c, true);
    if (r.Height() > 2) {
        VertLine(r.Left, r.Top + 1, r.Bottom - 2, c, true);
        if (r.Width() > 1) VertLine(r.Right - 1, r.Top + 1, r.Bottom - 2, c, true);
    }
}

void Bitmap32::RaiseRectTS(const TRect& r, int contrast) {
    if (contrast == 0 || r.IsEmpty()) return;
    const int c = std::abs(contrast);
    // Contrast 25 gives light alpha 25 * 512 / 100 = 128 and dark alpha 63; from 50 up the light
    // edge clamps at 255.
    const auto alpha = [c](int scale) { return std::uint32_t(std::min(c * scale / 100, 255)); };
    const TColor32 light = color32::Make(255, 255, 255, alpha(512));
    const TColor32 dark = color32::Make(0, 0, 0, alpha(255));
    const TColor32 c1 = contrast > 0 ? light : dark; // top and left
    const TColor32 c2 = contrast > 0 ? dark : light; // bottom and right
    HorzLine(r.Left, r.Top, r.Right - 1, c1, true);
    if (r.Height() > 1) HorzLine(r.Left, r.Bottom - 1, r.Right - 1, c2, true);
    if (r.Height() > 2) {
        VertLine(r.Left, r.Top + 1, r.Bottom - 2, c1, true);
        if (r.Width() > 1) VertLine(r.Right - 1, r.Top + 1, r.Bottom - 2, c2, true);
    }
}

void Bitmap32::CombineRow(TColor32* dst, const TColor32* src, int count) const {
    // memmove rather than memcpy, so source and destination rows may overlap.
    if (FDrawMode == TDrawMode::dmOpaque) {
        std::memmove(dst, src, std::size_t(count) * sizeof(TColor32));
        return;
    }
    const std::uint32_t m = FMasterAlpha;
    // In blended mode a master alpha of 0 leaves the destination untouched.
    if (m == 0) return;
    if (FCombineMode == TCombineMode::cmBlend) {
        if (m == 255) {
            for (int i = 0; i < count; ++i) {
                const TColor32 f = src[i];
                const std::uint32_t fa = f >> 24;
                // Fully opaque source pixels are copied and transparent ones skipped, sparing the
                // blend arithmetic.
                if (fa == 255)
                    dst[i] = f;
                else if (fa != 0)
                    dst[i] = color32::Blend(f, dst[i]);
            }
        } else {
            for (int i = 0; i < count; ++i)
                if (src[i] >> 24) dst[i] = color32::BlendEx(src[i], dst[i], m);
        }
    } else {
        if (m == 255) {
            // Merge handles fully opaque and transparent pixels itself, so every pixel goes
            // through it.
            for (int i = 0; i < count; ++i)
                dst[i] = color32::Merge(src[i], dst[i]);
        } else {
            for (int i = 0; i < count; ++i)
                dst[i] = color32::MergeEx(src[i], dst[i], m);
        }
    }
}

void Bitmap32::DrawTo(Bitmap32& dst, int dstX, int dstY) const {
    DrawTo(dst, dstX, dstY, BoundsRect());
}

void Bitmap32::DrawTo(Bitmap32& dst, int dstX, int dstY, const TRect& srcRect) const {
    TRect s = srcRect.Intersected(BoundsRect());
    if (s.IsEmpty()) return;
    // Shift the destination by what the source clip removed, then clip to dst.
    dstX += s.Left - srcRect.Left;
    dstY += s.Top - srcRect.Top;
    const TRect d =
        TRect{dstX, dstY, dstX + s.Width(), dstY + s.Height()}.Intersected(dst.BoundsRect());
    if (d.IsEmpty()) return;
    // Clipping against dst trims the source start by the same amount.
    const int sx = s.Left + (d.Left - dstX);
    const int sy = s.Top + (d.Top - dstY);
    // Rows are independent; large areas are shared by both cores.
    ParallelRanges(d.Height(), PartsFor(d.Height(), d.Width()), [&](int, int begin, int end) {
        for (int y = begin; y < end; ++y)
            CombineRow(dst.ScanLine(d.Top + y) + d.Left, ScanLine(sy + y) + sx, d.Width());
    });
}

void Bitmap32::StretchTo(Bitmap32& dst, const TRect& dstRect, const TRect& srcRect) const {
    if (dstRect.IsEmpty() || srcRect.IsEmpty() || Empty()) return;
    // Only the destination is clipped; the scale still comes from the full dstRect, so clipping
    // does not shift the picture, and srcRect is not clipped, since reads outside it go through
    // PixelS and give OuterColor.
    const TRect d = dstRect.Intersected(dst.BoundsRect());
    if (d.IsEmpty()) return;
    // Source column for each destination column, in 16.16 fixed point at pixel centres.
    const std::int64_t fx = (std::int64_t(srcRect.Width()) << 16) / dstRect.Width();
    const std::int64_t fy = (std::int64_t(srcRect.Height()) << 16) / dstRect.Height();
    std::vector<TColor32> row(std::size_t(d.Width()));
    for (int y = d.Top; y < d.Bottom; ++y) {
        // Example: srcRect 4 wide into dstRect 8 wide gives fx = 0x8000; column 3 maps to (3 *
        // 0x8000 + 0x4000) >> 16 = 1 and column 7 to 3.
        const int sy = srcRect.Top + int(((y - dstRect.Top) * fy + fy / 2) >> 16);
        for (int x = d.Left; x < d.Right; ++x) {
            const int sx = srcRect.Left + int(((x - dstRect.Left) * fx + fx / 2) >> 16);
            row[std::size_t(x - d.Left)] = PixelS(sx, sy);
        }
        CombineRow(dst.ScanLine(y) + d.Left, row.data(), d.Width());
    }
}

QImage Bitmap32::View() {
    if (Empty()) return QImage();
    // The stride is FWidth * 4 because rows are packed; Format_ARGB32 reads each pixel as a
    // 0xAARRGGBB word, which is exactly TColor32.
    return QImage(reinterpret_cast<uchar*>(FBits), FWidth, FHeight, FWidth * 4,
                  QImage::Format_ARGB32);
}

QImage Bitmap32::ToQImage() const {
    if (Empty()) return QImage();
    QImage img(FWidth, FHeight, QImage::Format_ARGB32);
    // Copied per scan line so the QImage's own row stride is respected.
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(img.scanLine(y), ScanLine(y), std::size_t(FWidth) * 4);
    return img;
}

void Bitmap32::FromQImage(const QImage& image) {
    // Other formats, premultiplied ones included, are converted to straight ARGB32; a null image
    // gives a 0x0 picture.
    const QImage src = image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_ARGB32);
    SetSize(src.width(), src.height());
    // Every row is overwritten, so a reused buffer shows no stale pixels.
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(ScanLine(y), src.constScanLine(y), std::size_t(FWidth) * 4);
}

void Bitmap32::RenderText(int x, int y, const QString& text, const QFont& font, TColor32 color,
                          bool antialias) {
    if (Empty() || text.isEmpty()) return;
    QImage view = View();
    QPainter p(&view);
    QFont f(font);
    f.setStyleStrategy(antialias ? QFont::PreferAntialias : QFont::NoAntialias);
    p.setFont(f);
    p.setRenderHint(QPainter::TextAntialiasing, antialias);
    p.setPen(QColor::fromRgba(color));
    const QFontMetrics fm(f);
    // drawText takes a baseline, so adding the ascent makes y the top of the text; the painter
    // ends before the view it paints into.
    p.drawText(x, y + fm.ascent(), text);
}

int Bitmap32::TextWidth(const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

int Bitmap32::TextHeight(const QString& text, const QFont& font) {
    Q_UNUSED(text);
    // The height is the font's line height whatever the text, so line breaks in it are not
    // counted.
    return QFontMetrics(font).height();
}
