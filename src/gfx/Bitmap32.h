#pragma once
// Bitmap32: a 32-bit ARGB picture, one TColor32 per pixel, row 0 at the top, rows
// packed without padding. Drawing onto another Bitmap32 follows this picture's
// draw mode (opaque copy or blended), combine mode (blend or merge) and master alpha.
//
// The pixel memory is kept when the picture is resized to the same or a smaller
// size, and large buffers are advised to use huge pages, so the full-screen images
// that live from shot to shot do not pay first-touch page faults every time.

#include "gfx/Color32.h"
#include "gfx/TRect.h"

#include <cstddef>
#include <cstdint>

#include <QImage>

class QFont;
class QString;

class Bitmap32 {
public:
    Bitmap32() = default;
    Bitmap32(int width, int height);
    Bitmap32(const Bitmap32& other);
    Bitmap32(Bitmap32&& other) noexcept;
    Bitmap32& operator=(const Bitmap32& other);
    Bitmap32& operator=(Bitmap32&& other) noexcept;
    ~Bitmap32();

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Pixels the buffer holds; SetSize up to this keeps the memory and its contents.
    std::size_t Capacity() const { return FCapacity; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }

    // New size. Pixels are zero when the buffer had to grow; when the old buffer is
    // large enough it is reused and its contents are left as they were (callers
    // clear or overwrite). Negative sizes count as 0.
    void SetSize(int width, int height);
    void Clear(TColor32 color = 0);

    TColor32* Bits() { return FBits; }
    const TColor32* Bits() const { return FBits; }
    TColor32* ScanLine(int y) { return FBits + std::size_t(y) * std::size_t(FWidth); }
    const TColor32* ScanLine(int y) const { return FBits + std::size_t(y) * std::size_t(FWidth); }

    // Unchecked access; the S variants clip (reads outside give OuterColor).
    TColor32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
    void SetPixel(int x, int y, TColor32 c) { ScanLine(y)[x] = c; }
    TColor32 PixelS(int x, int y) const {
        return (x >= 0 && y >= 0 && x < FWidth && y < FHeight) ? Pixel(x, y) : FOuterColor;
    }
    void SetPixelS(int x, int y, TColor32 c) {
        if (x >= 0 && y >= 0 && x < FWidth && y < FHeight) SetPixel(x, y, c);
    }
    // Combines c onto the pixel with this picture's combine mode (master alpha ignored).
    void BlendPixelS(int x, int y, TColor32 c);

    // Size, pixels and settings.
    void Assign(const Bitmap32& source);

    TDrawMode DrawMode() const { return FDrawMode; }
    void SetDrawMode(TDrawMode m) { FDrawMode = m; }
    TCombineMode CombineMode() const { return FCombineMode; }
    void SetCombineMode(TCombineMode m) { FCombineMode = m; }
    std::uint8_t MasterAlpha() const { return FMasterAlpha; }
    void SetMasterAlpha(int alpha) {
        FMasterAlpha = std::uint8_t(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    }
    TColor32 OuterColor() const { return FOuterColor; }
    void SetOuterColor(TColor32 c) { FOuterColor = c; }

    // Rectangles use exclusive right/bottom edges and are clipped to the picture.
    void FillRect(const TRect& r, TColor32 c);  // writes c
    void FillRectT(const TRect& r, TColor32 c); // combines c (combine mode)
    void FrameRect(const TRect& r, TColor32 c); // one-pixel outline, written
    void FrameRectT(const TRect& r, TColor32 c);
    void HorzLine(int x1, int y, int x2, TColor32 c, bool blended = false); // x2 inclusive
    void VertLine(int x, int y1, int y2, TColor32 c, bool blended = false); // y2 inclusive
    // One-pixel 3D frame along r's edges, blended: contrast > 0 lightens the top and left
    // edges and darkens the bottom and right ones (raised), contrast < 0 the reverse
    // (sunken). |contrast| is a percentage: the light edge is white at alpha
    // |contrast| * 512 / 100, the dark edge black at |contrast| * 255 / 100 (clamped).
    void RaiseRectTS(const TRect& r, int contrast);

    // Draws this picture (or its srcRect) onto dst with its top-left corner at
    // (dstX, dstY), clipped to both pictures.
    void DrawTo(Bitmap32& dst, int dstX, int dstY) const;
    void DrawTo(Bitmap32& dst, int dstX, int dstY, const TRect& srcRect) const;
    // Stretched draw of srcRect into dstRect, nearest neighbour.
    void StretchTo(Bitmap32& dst, const TRect& dstRect, const TRect& srcRect) const;

    // A QImage (Format_ARGB32) that shares this picture's memory, for QPainter.
    // It stays valid until the next SetSize with a larger size or destruction.
    QImage View();
    QImage ToQImage() const;              // a deep copy
    void FromQImage(const QImage& image); // any format, converted to ARGB32

    // Text through Qt's font machinery; the colour's alpha is the text's alpha.
    void RenderText(int x, int y, const QString& text, const QFont& font, TColor32 color,
                    bool antialias = true);
    static int TextWidth(const QString& text, const QFont& font);
    static int TextHeight(const QString& text, const QFont& font);

    // Combines count source pixels onto dst with this picture's draw mode, combine
    // mode and master alpha (what DrawTo does for each row).
    void CombineRow(TColor32* dst, const TColor32* src, int count) const;

private:
    void Reserve(std::size_t pixels);
    void Release();

    TColor32* FBits = nullptr;
    std::size_t FCapacity = 0; // pixels
    bool FMapped = false;      // FBits came from mmap
    int FWidth = 0;
    int FHeight = 0;
    TDrawMode FDrawMode = TDrawMode::dmOpaque;
    TCombineMode FCombineMode = TCombineMode::cmBlend;
    std::uint8_t FMasterAlpha = 255;
    TColor32 FOuterColor = 0;
};
