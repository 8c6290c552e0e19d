#include "editor/drawing/GPDraw.h"

#include "core/FontStyles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QColor>
#include <QFontMetricsF>
#include <QPolygonF>
#include <QTextLayout>
#include <QTextOption>

namespace {

QColor ToQColor(TColor32 c) {
    return QColor::fromRgba(c);
}

QPointF Along(QPointF origin, QPointF u, QPointF n, double axial, double lateral) {
    return origin + u * axial + n * lateral;
}

constexpr double kUnboundedWidth = 1e6;

// Lays text out in lines of the given width (one unbroken line per paragraph when
// width <= 0), each line centred, the first at y = 0. Returns the block's size.
QSizeF LayOutText(QTextLayout& layout, double width) {
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    double y = 0;
    double widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A line is only laid out once it has a width; an unbroken one gets all it needs.
        line.setLineWidth(width > 0 ? width : kUnboundedWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, y};
}

// Paragraph breaks as the layout engine wants them.
QString LayoutText(const QString& text) {
    QString t = text;
    t.remove(QChar('\r'));
    t.replace(QChar('\n'), QChar::LineSeparator);
    return t;
}

} // namespace

QPainterPath GPLinePath(QPointF from, QPointF to, double penWidth, const TGPArrowCap* cap) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0 || penWidth <= 0) return path;
    const QPointF u = d / length;   // along the line, toward the tip
    const QPointF n(-u.y(), u.x()); // across it
    const double half = penWidth / 2;
    const bool hasHead = cap && cap->Height > 0 && cap->Width > 0;
    if (!hasHead) {
        path.addPolygon(QPolygonF{Along(from, u, n, 0, half), Along(to, u, n, 0, half),
                                  Along(to, u, n, 0, -half), Along(from, u, n, 0, -half)});
        path.closeSubpath();
        return path;
    }
    // Head geometry measured back from the tip, in pixels.
    const double height = cap->Height * penWidth;
    const double halfWidth = cap->Width * penWidth / 2;
    const double inset = std::clamp(cap->MiddleInset * penWidth, 0.0, height);
    const QPointF corner1 = Along(to, u, n, -height, halfWidth);
    const QPointF corner2 = Along(to, u, n, -height, -halfWidth);
    const QPointF notch = Along(to, u, n, -(height - inset), 0);
    if (halfWidth < half) {
        // A head narrower than the line: the line up to the notch, the head over it.
        QPainterPath line;
        const QPointF end = notch;
        line.addPolygon(QPolygonF{Along(from, u, n, 0, half), Along(end, u, n, 0, half),
                                  Along(end, u, n, 0, -half), Along(from, u, n, 0, -half)});
        line.closeSubpath();
        QPainterPath head;
        head.addPolygon(QPolygonF{corner1, to, corner2, notch});
        head.closeSubpath();
        path = line.united(head);
        path.setFillRule(Qt::OddEvenFill);
        return path;
    }
    // Where the line's edges meet the head's back edge (from the notch to a corner).
    const double junction = height - inset + inset * (half / halfWidth);
    if (length <= junction) {
        path.addPolygon(QPolygonF{corner1, to, corner2, notch});
    } else {
        path.addPolygon(QPolygonF{Along(from, u, n, 0, half), Along(to, u, n, -junction, half),
                                  corner1, to, corner2, Along(to, u, n, -junction, -half),
                                  Along(from, u, n, 0, -half)});
    }
    path.closeSubpath();
    return path;
}

QFont MakeGPFont(const QString& face, int pointSize, TFontStyles style) {
    QFont font(face);
    // Point sizes are meant at 96 dots per inch, as the settings were made for.
    font.setPixelSize(std::max(1, int(std::lround(pointSize * 96.0 / 72.0))));
    ApplyFontStyles(font, style);
    // Grey-scale edges: sub-pixel colour fringes would stay in the object's picture
    // wherever it is later placed.
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

QSizeF MeasureGPString(const QString& text, const QFont& font, double width) {
    QTextLayout layout(LayoutText(text), font);
    return LayOutText(layout, width);
}

TGPSurface::TGPSurface(Bitmap32& bitmap, TGPSmoothing smoothing)
    : FBitmap(&bitmap), FImage(bitmap.View()) {
    if (FImage.isNull()) return; // an empty bitmap: every drawing is a no-op
    FPainter.begin(&FImage);
    FPainter.setRenderHint(QPainter::Antialiasing, true);
    FPainter.setRenderHint(QPainter::TextAntialiasing, true);
    // The high-quality mode also smooths any picture drawn through the painter.
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing == TGPSmoothing::HighQuality);
}

void TGPSurface::DrawLine(const TGPPen& pen, QPointF from, QPointF to) {
    if (!FPainter.isActive()) return;
    const QPainterPath path = GPLinePath(from, to, pen.Width, pen.EndCap ? &*pen.EndCap : nullptr);
    FPainter.fillPath(path, ToQColor(pen.Color));
}

void TGPSurface::FillPath(TColor32 brush, const QPainterPath& path) {
    if (!FPainter.isActive()) return;
    QPainterPath p = path;
    p.setFillRule(Qt::OddEvenFill);
    FPainter.fillPath(p, ToQColor(brush));
}

void TGPSurface::DrawPath(const TGPPen& pen, const QPainterPath& path) {
    if (!FPainter.isActive() || pen.Width <= 0) return;
    QPen qpen(ToQColor(pen.Color), pen.Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    FPainter.strokePath(path, qpen);
}

void TGPSurface::FillAndDrawPath(TColor32 brush, const TGPPen& pen, const QPainterPath& path) {
    FillPath(brush, path);
    DrawPath(pen, path);
}

void TGPSurface::DrawString(const QString& text, const QFont& font, const QRectF& layout,
                            TColor32 color) {
    if (!FPainter.isActive() || text.isEmpty()) return;
    QTextLayout lines(LayoutText(text), font, &FImage);
    const QSizeF size = LayOutText(lines, layout.width());
    const QPointF origin(layout.left(), layout.top() + (layout.height() - size.height()) / 2);
    // Only the block of lines is touched; the margin takes overhanging glyphs.
    const double margin = QFontMetricsF(font, &FImage).height() / 2;
    const QRectF block(layout.center().x() - size.width() / 2 - margin, origin.y() - margin,
                       size.width() + 2 * margin, size.height() + 2 * margin);
    const QRect area = (block & layout).toAlignedRect() & FImage.rect();
    if (area.isEmpty()) return;
    // Qt's glyph blending leaves premultiplied colours in a straight ARGB32 target, so
    // the text is drawn on a premultiplied copy of its area and converted back.
    QImage scratch = FImage.copy(area).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&scratch);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.translate(-area.topLeft());
        p.setClipRect(layout);
        p.setPen(ToQColor(color));
        lines.draw(&p, origin);
    }
    scratch.convertTo(QImage::Format_ARGB32);
    for (int y = 0; y < area.height(); ++y)
        std::memcpy(FBitmap->ScanLine(area.top() + y) + area.left(), scratch.constScanLine(y),
                    std::size_t(area.width()) * sizeof(TColor32));
}
