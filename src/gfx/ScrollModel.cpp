/*
 * Computes per axis the scroll range and the viewport offset of the bitmap from the scaled content
 * size, the viewport size and OverSize; every change of position ends in Clamp, keeping ScrollX
 * and ScrollY within 0..Range.
 */
#include "gfx/ScrollModel.h"

#include <algorithm>
#include <cmath>

namespace {
// Example: content 1000.5, over 20, view 800 gives ceil(240.5) = 241; content that fits gives 0.
int Range(double content, int over, int view) {
    return std::max(0, int(std::ceil(content + 2.0 * over - view)));
}
double Offset(double content, int over, int view, int scroll) {
    // Content that fits with its margins is centred and the scroll ignored: content 300, view 800
    // gives 250.
    if (content + 2.0 * over <= view) return std::round((view - content) / 2);
    return over - scroll;
}
} // namespace

int TScrollModel::RangeX() const {
    return Range(ContentWidth, OverSize, ViewWidth);
}

int TScrollModel::RangeY() const {
    return Range(ContentHeight, OverSize, ViewHeight);
}

void TScrollModel::Clamp() {
    ScrollX = std::clamp(ScrollX, 0, RangeX());
    ScrollY = std::clamp(ScrollY, 0, RangeY());
}

double TScrollModel::OffsetX() const {
    return Offset(ContentWidth, OverSize, ViewWidth, ScrollX);
}

double TScrollModel::OffsetY() const {
    return Offset(ContentHeight, OverSize, ViewHeight, ScrollY);
}

void TScrollModel::ScrollToCenter(double x, double y, double scale) {
    ScrollX = RoundHalfEven(x * scale + OverSize - ViewWidth / 2.0);
    ScrollY = RoundHalfEven(y * scale + OverSize - ViewHeight / 2.0);
    Clamp();
}

void TScrollModel::Scroll(int dx, int dy) {
    ScrollX += dx;
    ScrollY += dy;
    Clamp();
}
