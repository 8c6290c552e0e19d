/*
 * Renders SVG resources into Bitmap32 pictures at a device scale. LoadSvg does the rendering,
 * LoadGlyph and LoadOptionTreeImages choose resource paths and sizes, and DisabledCopy derives a
 * grey picture from one already rendered.
 */
#include "controls/Glyphs.h"

#include "gfx/Bitmap32List.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace glyphs {

Bitmap32 LoadSvg(const QString& path, int width, int height, qreal scale) {
    Bitmap32 result;
    if (!QFile::exists(path)) return result;
    QSvgRenderer svg(path);
    // Sizes are rounded device pixels, so 16 at scale 1.5 gives 24; a size that rounds to zero
    // gives an empty picture.
    const int w = qRound(width * scale);
    const int h = qRound(height * scale);
    if (!svg.isValid() || w <= 0 || h <= 0) return result;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The painter ends with this scope, before the image is converted.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, w, h));
    }
    result.FromQImage(img);
    return result;
}

Bitmap32 LoadGlyph(const QString& name, int logicalSize, qreal scale) {
    return LoadSvg(QStringLiteral(":/controls/glyphs/%1.svg").arg(name), logicalSize, logicalSize,
                   scale);
}

Bitmap32 DisabledCopy(const Bitmap32& glyph) {
    Bitmap32 result(glyph);
    for (int y = 0; y < result.Height(); ++y) {
        TColor32* row = result.ScanLine(y);
        for (int x = 0; x < result.Width(); ++x) {
            const TColor32 c = row[x];
            using namespace color32;
            // Luminance lifted towards a light grey, at half the opacity.
            const std::uint32_t lum = (RedOf(c) * 77 + GreenOf(c) * 150 + BlueOf(c) * 29) >> 8;
            // lum stays within 0..255 because the weights sum to 256, so g spans 96..223.
            const std::uint32_t g = 96 + lum / 2;
            row[x] = Make(g, g, g, AlphaOf(c) / 2);
        }
    }
    return result;
}

// The order sets the indexes that TTreeView32 uses for its check boxes: 0, 1 and 4.
void LoadOptionTreeImages(TBitmap32List& list, qreal scale) {
    list.Clear();
    const QString dir = QStringLiteral(":/controls/tree/");
    list.Add(LoadSvg(dir + "check-off.svg", 10, 10, scale));
    list.Add(LoadSvg(dir + "check-on.svg", 10, 10, scale));
    list.Add(LoadSvg(dir + "triangle.svg", 4, 7, scale));
    Bitmap32 desktop = LoadSvg(dir + "desktop.svg", 169, 106, scale);
    desktop.SetDrawMode(TDrawMode::dmBlend);
    list.Add(desktop);
    list.Add(LoadSvg(dir + "check-alt.svg", 10, 10, scale));
}

} // namespace glyphs
