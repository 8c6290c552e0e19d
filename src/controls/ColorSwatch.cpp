/*
 * Paints a preview rectangle for a TColor, drawing clNone as white with a red diagonal. SetColor
 * repaints only when the colour changes.
 */
#include "controls/ColorSwatch.h"

#include "controls/ColorPalette.h"

#include <QPainter>

TColorSwatch::TColorSwatch(QWidget* parent) : QWidget(parent) {}

void TColorSwatch::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    update();
}

void TColorSwatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool none = FColor == clNone;
    // The fill covers the whole widget. The outline is drawn last, so it sits over both the fill
    // and the ends of the diagonal.
    p.fillRect(rect(), none ? QColor(Qt::white) : QColor::fromRgb(color32::FromColor(FColor)));
    if (none) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xFF, 0, 0), 1.5));
        p.drawLine(QPointF(2.5, height() - 2.5), QPointF(width() - 2.5, 2.5));
        // Antialiasing is turned off again so the half-pixel-aligned outline stays sharp.
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    p.setPen(QColor(0xC0, 0xC0, 0xC0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(outline);
}
