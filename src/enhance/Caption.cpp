#include "enhance/Caption.h"

#include "core/FontStyles.h"
#include "enhance/Halo.h"
#include "gfx/PixelScan.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
constexpr int kShadowRing = 4;
constexpr int kShadowRadius = 1;
constexpr int kShadowPasses = 3;
constexpr double kCaptionDpi = 96.0;
// A damaged settings file may ask for any size: border and margins count as at
// most kMaxSpacing (the options window offers 10), the font as at most kMaxPixels
// high, the text as at most kMaxLength characters. Negative sizes count as 0.
constexpr int kMaxSpacing = 100;
constexpr int kMaxPixels = 1000;
constexpr int kMaxLength = 10000;

int Border(const TConfiguration& c) {
    return std::clamp(c.AnnotationBorderSize, 0, kMaxSpacing);
}

int Margins(const TConfiguration& c) {
    return std::clamp(c.AnnotationMargins, 0, kMaxSpacing);
}

// The part `area` (box coordinates, inside the box) of the box: background, the
// border's rings (together a band `border` pixels deep along each edge) and the
// text, all opaque.
void RenderBox(Bitmap32& box, const TCaption& caption, const TConfiguration& config,
               const TRect& area) {
    const TAnnotationLayout& l = caption.Layout;
    box.SetSize(area.Width(), area.Height());
    box.Clear(color32::FromColor(config.AnnotationBackground));
    if (const int b = Border(config); b > 0) {
        const TColor32 border = color32::FromColor(config.AnnotationBorderColor);
        const int w = l.BoxWidth, h = l.BoxHeight;
        for (const TRect& band :
             {TRect{0, 0, w, b}, TRect{0, h - b, w, h}, TRect{0, 0, b, h}, TRect{w - b, 0, w, h}})
            box.FillRect(band.Translated(-area.Left, -area.Top), border);
    }
    box.RenderText(l.Text.X - area.Left, l.Text.Y - area.Top, caption.Text, caption.Font,
                   color32::FromColor(config.AnnotationFontColor));
    MakeOpaque(box);
}
} // namespace

QFont AnnotationFont(const TConfiguration& config) {
    QFont font(config.AnnotationFontName);
    const double pixels = std::round(config.AnnotationFontSize * kCaptionDpi / 72.0);
    font.setPixelSize(int(std::clamp(pixels, 1.0, double(kMaxPixels))));
    ApplyFontStyles(font, config.AnnotationFontStyle);
    return font;
}

TAnnotationLayout AnnotationLayout(int textWidth, int textHeight, const TConfiguration& config) {
    TAnnotationLayout l;
    const int frame = Margins(config) + Border(config);
    l.BoxWidth = textWidth + 2 * frame;
    l.BoxHeight = textHeight + 2 * frame;
    l.Text = {(l.BoxWidth - textWidth) / 2, (l.BoxHeight - textHeight) / 2};
    const int ring = config.AnnotationShadow ? kShadowRing : 0;
    l.Box = {ring, ring};
    l.Width = l.BoxWidth + 2 * ring;
    l.Height = l.BoxHeight + 2 * ring;
    return l;
}

TCaption PrepareCaption(QString text, const TConfiguration& config) {
    TCaption c;
    if (text.size() > kMaxLength)
        text.truncate(text.at(kMaxLength - 1).isHighSurrogate() ? kMaxLength - 1 : kMaxLength);
    c.Text = std::move(text);
    // Only an empty setting is no caption: one whose macros give nothing is a box.
    if (config.AnnotationCaption.isEmpty()) return c;
    c.Font = AnnotationFont(config);
    c.Layout = AnnotationLayout(Bitmap32::TextWidth(c.Text, c.Font),
                                Bitmap32::TextHeight(c.Text, c.Font), config);
    return c;
}

TRect RenderCaption(Bitmap32& image, const TCaption& caption, const TConfiguration& config,
                    const TRect& wanted) {
    const TAnnotationLayout& l = caption.Layout;
    const int apron = config.AnnotationShadow ? kShadowRadius * kShadowPasses : 0;
    const TRect part =
        TRect{wanted.Left - apron, wanted.Top - apron, wanted.Right + apron, wanted.Bottom + apron}
            .Intersected({0, 0, l.Width, l.Height});
    if (wanted.IsEmpty() || part.IsEmpty()) {
        image.SetSize(0, 0);
        return {};
    }
    const TRect boxRect{l.Box.X, l.Box.Y, l.Box.X + l.BoxWidth, l.Box.Y + l.BoxHeight};
    const TRect boxPart = part.Intersected(boxRect);
    if (!config.AnnotationShadow) {
        RenderBox(image, caption, config, boxPart);
        return part;
    }
    // The box with a soft dark halo around it, in a transparent ring, at full strength.
    Bitmap32 box;
    if (!boxPart.IsEmpty()) RenderBox(box, caption, config, boxPart.Translated(-l.Box.X, -l.Box.Y));
    image.SetSize(part.Width(), part.Height());
    image.Clear(0);
    box.SetDrawMode(TDrawMode::dmOpaque);
    box.DrawTo(image, boxPart.Left - part.Left, boxPart.Top - part.Top);
    ApplyHalo(image, kShadowRadius, kShadowPasses);
    return part;
}
