/*
 * Builds closed capsule and rounded-rectangle figures on a caller's QPainterPath from half and
 * quarter arcs. AddArc turns the clockwise angles into Qt's counter-clockwise ones.
 * AddRoundRectPath falls back to AddCapsulePath once the corners would meet, which in turn falls
 * back to an ellipse; the integer overloads only convert their rectangle.
 */
#include "editor/drawing/GPUtil.h"

#include <algorithm>

int MinInt(int a, int b) {
    return std::min(a, b);
}

QRect MakeGPRect(int x, int y, int width, int height) {
    return QRect(x, y, width, height);
}

QRectF GPRectToRectF(const QRect& r) {
    return QRectF(r.x(), r.y(), r.width(), r.height());
}

namespace {

// Appends an elliptic arc inside rect from startAngle sweeping sweepAngle (clockwise
// degrees; QPainterPath counts counter-clockwise). The first arc of a figure starts
// it, later ones join the figure with a straight edge.
void AddArc(QPainterPath& path, const QRectF& rect, double startAngle, double sweepAngle,
            bool firstOfFigure) {
    if (firstOfFigure) path.arcMoveTo(rect, -startAngle);
    path.arcTo(rect, -startAngle, -sweepAngle);
}

} // namespace

void AddCapsulePath(QPainterPath& path, const QRectF& r) {
    const double w = r.width();
    const double h = r.height();
    if (w > 0 && h > 0 && h < w) {
        // For r = (0, 0, 100, 40), the left half circle in (0, 0, 40, 40) runs from its bottom
        // (90) through its left side to its top. The right one in (60, 0, 40, 40) runs from its
        // top through its right side to its bottom. arcTo draws the top edge from (20, 0) to (80,
        // 0), and closeSubpath draws the bottom edge.
        AddArc(path, QRectF(r.x(), r.y(), h, h), 90, 180, true);
        AddArc(path, QRectF(r.x() + w - h, r.y(), h, h), 270, 180, false);
    } else if (w > 0 && h > 0 && w < h) {
        AddArc(path, QRectF(r.x(), r.y(), w, w), 180, 180, true);
        AddArc(path, QRectF(r.x(), r.y() + h - w, w, w), 0, 180, false);
    } else {
        path.addEllipse(r);
        return; // addEllipse closes its own figure
    }
    path.closeSubpath();
}

void AddCapsulePath(QPainterPath& path, const QRect& r) {
    AddCapsulePath(path, GPRectToRectF(r));
}

void AddRoundRectPath(QPainterPath& path, const QRectF& r, double radius) {
    if (radius <= 0) {
        path.addRect(r);
        return;
    }
    if (2 * radius >= std::min(r.width(), r.height())) {
        AddCapsulePath(path, r);
        return;
    }
    const double d = 2 * radius;
    // Corners go clockwise from the top left, each a 90 degree arc in a d x d box; arcTo supplies
    // the straight sides between them.
    AddArc(path, QRectF(r.x(), r.y(), d, d), 180, 90, true);
    AddArc(path, QRectF(r.x() + r.width() - d, r.y(), d, d), 270, 90, false);
    AddArc(path, QRectF(r.x() + r.width() - d, r.y() + r.height() - d, d, d), 0, 90, false);
    AddArc(path, QRectF(r.x(), r.y() + r.height() - d, d, d), 90, 90, false);
    path.closeSubpath();
}

void AddRoundRectPath(QPainterPath& path, const QRect& r, int radius) {
    AddRoundRectPath(path, GPRectToRectF(r), double(radius));
}
