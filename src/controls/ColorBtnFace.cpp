/*
 * Renders the colour button in two stages. BuildColorBtnFace builds a transparent face bitmap from
 * cached SVG pictures (the drop-down arrow and an optional style icon) plus a swatch of the
 * selected colour. PaintColorBtn clears the button's buffer to the parent colour, adds a raised or
 * sunken frame when hot or down, and blends the face onto it. Pictures come from ColorBtnPicture,
 * which caches them per name and scale for the life of the program. Px turns every logical size
 * into buffer pixels at the given scale.
 */
#include "controls/ColorBtnFace.h"

#include "controls/Glyphs.h"

#include <map>
#include <string>
#include <utility>

#include <QPainter>

namespace {
constexpr int kFrameContrast = 10;
constexpr std::uint32_t kLighten = 20;
constexpr int kDisabledAlpha = 70;
constexpr TColor32 kSilver = 0xFFC0C0C0;
constexpr TColor32 kNoneFrame = 0xFF7F7F7F;
constexpr TColor32 kNoneLine = 0xFFFF0000;

// Logical to buffer pixels, rounded: at scale 1.5, Px(1) is 2, Px(2) is 3 and Px(6) is 9.
int Px(int logical, qreal scale) {
    return qRound(logical * scale);
}

// Nested one-pixel outlines, one logical pixel wide in all.
void FrameRectPx(Bitmap32& b, TRect r, TColor32 c, int width) {
    // Each pass draws one pixel further inward, so the outer edge stays on r and the frame
    // thickens toward the centre.
    for (int i = 0; i < width; ++i)
        b.FrameRect({r.Left + i, r.Top + i, r.Right - i, r.Bottom - i}, c);
}

TColor32 Lighten(TColor32 c) {
    using namespace color32;
    // Each colour channel gains 20 and is clamped at 255, and alpha is kept; a channel of 0xF0
    // (240) would reach 260 and stays at 255.
    return Make(std::min(RedOf(c) + kLighten, 255u), std::min(GreenOf(c) + kLighten, 255u),
                std::min(BlueOf(c) + kLighten, 255u), AlphaOf(c));
}

void DrawPicture(Bitmap32& face, const Bitmap32& picture, int x, int y) {
    picture.DrawTo(face, x, y);
}

// White, a grey frame and a red diagonal from bottom left to top right.
void PaintTransparentSwatch(Bitmap32& face, const TRect& s, qreal scale) {
    // The frame is at least one pixel even when the scale would round it to zero.
    const int px = std::max(1, Px(1, scale));
    face.FillRect(s, 0xFFFFFFFF);
    FrameRectPx(face, s, kNoneFrame, px);
    QImage view = face.View();
    QPainter p(&view);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(kNoneLine), scale));
    // Pixel centres of (left + 1, bottom - 2) and (right - 1, top), in logical steps.
    const qreal h = 0.5 * scale;
    p.drawLine(QPointF(s.Left + px + h, s.Bottom - 2 * px + h),
               QPointF(s.Right - px + h, s.Top + h));
}
} // namespace

const Bitmap32& ColorBtnPicture(const char* name, qreal scale) {
    // This function-local cache is keyed by name and scale, so each scale gets its own rendering.
    // std::map keeps element references valid across later insertions, which lets callers hold the
    // returned reference.
    static std::map<std::pair<std::string, qreal>, Bitmap32> cache;
    const auto key = std::make_pair(std::string(name), scale);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Only "down" takes the arrow's size; every other name is rendered at the style icon's size.
    const bool arrow = key.first == "down";
    Bitmap32 picture =
        glyphs::LoadSvg(QStringLiteral(":/controls/colorbtn/%1.svg").arg(QLatin1String(name)),
                        arrow ? kDownArrowWidth : kStyleIconWidth,
                        arrow ? kDownArrowHeight : kStyleIconHeight, scale);
    // Blend and merge are set once here, so DrawTo combines the picture with the face beneath it
    // rather than replacing it.
    picture.SetDrawMode(TDrawMode::dmBlend);
    picture.SetCombineMode(TCombineMode::cmMerge);
    return cache.emplace(key, std::move(picture)).first->second;
}

void BuildColorBtnFace(Bitmap32& face, const TColorBtnFaceInput& in, TRect* swatch) {
    // Negative sizes clamp to zero and the face is cleared to transparent. An empty face stops
    // here without writing swatch.
    face.SetSize(std::max(in.Width, 0), std::max(in.Height, 0));
    face.Clear(0);
    face.SetCombineMode(TCombineMode::cmMerge);
    if (face.Empty()) return;

    const Bitmap32& arrow = ColorBtnPicture("down", in.Scale);
    // The arrow sits flush right and centred vertically, and x then walks leftward. At scale 1,
    // with a 60-pixel face, a 13-pixel arrow and an 18-pixel icon, the arrow starts at 47, the
    // icon at 47 - 6 - 18 = 23 and the swatch spans 2 to 21.
    int x = face.Width() - arrow.Width();
    DrawPicture(face, arrow, x, (face.Height() - arrow.Height()) / 2);

    static constexpr const char* kIcons[] = {"fill", "pen", "text"};
    // csNone has no icon, so the swatch then reaches to 2 pixels left of the arrow. The other
    // styles index kIcons in enum order.
    if (in.Style != TColorBtnStyle::csNone) {
        const Bitmap32& icon = ColorBtnPicture(kIcons[int(in.Style)], in.Scale);
        x = x - Px(6, in.Scale) - icon.Width();
        DrawPicture(face, icon, x, (face.Height() - icon.Height()) / 2);
    }

    const TRect s{Px(2, in.Scale), Px(1, in.Scale), x - Px(2, in.Scale),
                  face.Height() - Px(1, in.Scale)};
    // The rectangle is reported even when it is empty, so the caller still learns where the swatch
    // lies.
    if (swatch) *swatch = s;
    if (s.IsEmpty()) return;
    // The white swatch with the red diagonal is used only when transparency is allowed and clNone
    // is selected.
    if (in.AllowTransparent && in.Selected == clNone) {
        PaintTransparentSwatch(face, s, in.Scale);
    } else {
        face.FillRect(s, color32::FromColor(in.Selected));
        FrameRectPx(face, s, kSilver, std::max(1, Px(1, in.Scale)));
    }
}

void PaintColorBtn(Bitmap32& buffer, qreal scale, const TColorBtnLook& look, Bitmap32& face) {
    const int w = buffer.Width();
    const int h = buffer.Height();
    const int frame = std::max(1, Px(1, scale));
    auto drawFrame = [&](int contrast) {
        for (int i = 0; i < frame; ++i)
            buffer.RaiseRectTS({i, i, w - i, h - i}, contrast);
    };
    // Down wins over hot: a down button gets negative contrast (a sunken frame) and a hot one
    // positive (raised). Both use the lightened parent colour.
    if (look.Down || look.Hot) {
        buffer.Clear(Lighten(look.Parent));
        drawFrame(look.Down ? -kFrameContrast : kFrameContrast);
    } else {
        buffer.Clear(look.Parent);
    }
    // Draw mode and master alpha are set on every call, so the alpha of a disabled paint does not
    // carry into a later enabled one.
    face.SetDrawMode(TDrawMode::dmBlend);
    face.SetMasterAlpha(look.Enabled ? 255 : kDisabledAlpha);
    // The face shifts one logical pixel further right and down while down, unless the look is
    // ultra-flat.
    const int at = Px(look.Down && !look.UltraFlat ? 3 : 2, scale);
    face.DrawTo(buffer, at, at);
}
