#pragma once
// Small path helpers of the annotation objects: capsules and rounded rectangles added
// as closed figures to a QPainterPath. Angles are in degrees, clockwise from the
// positive x axis (y points down), each arc given by its start angle and sweep.

#include <QPainterPath>
#include <QRect>
#include <QRectF>

int MinInt(int a, int b);
// The integer rectangle (x, y, width, height).
QRect MakeGPRect(int x, int y, int width, int height);
// The same rectangle with floating coordinates.
QRectF GPRectToRectF(const QRect& r);

// A rectangle whose two short sides are half circles; an ellipse when r is square or
// too small for arcs. The figure is closed.
void AddCapsulePath(QPainterPath& path, const QRectF& r);
void AddCapsulePath(QPainterPath& path, const QRect& r);
// A rectangle with corners rounded by radius: plain when radius <= 0, a capsule when
// radius reaches half the shorter side. The figure is closed.
void AddRoundRectPath(QPainterPath& path, const QRectF& r, double radius);
void AddRoundRectPath(QPainterPath& path, const QRect& r, int radius);
