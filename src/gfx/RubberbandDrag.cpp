/*
 * Drag geometry for the rubber band: DragStateOnRect turns a pointer position and a handle set
 * into a drag state, and DragLocation turns a state and the total offset since the press into a
 * new rectangle, always starting from the rectangle held at the press.
 */
#include "gfx/RubberbandDrag.h"

#include <algorithm>
#include <cstdlib>

TFloatRect DragLocation(TDragState state, const TFloatRect& old, double dx, double dy,
                        double minWidth, double minHeight) {
    TFloatRect r = old;
    // Each lambda moves one edge and stops it minWidth or minHeight from the opposite edge of old:
    // Left 10, Right 50, minWidth 5, dx 60 gives Left = min(70, 45) = 45.
    const auto left = [&] { r.Left = std::min(old.Left + dx, old.Right - minWidth); };
    const auto right = [&] { r.Right = std::max(old.Right + dx, old.Left + minWidth); };
    const auto top = [&] { r.Top = std::min(old.Top + dy, old.Bottom - minHeight); };
    const auto bottom = [&] { r.Bottom = std::max(old.Bottom + dy, old.Top + minHeight); };
    switch (state) {
    case TDragState::dsMove:
        return old.Translated(dx, dy);
    case TDragState::dsSizeL:
        left();
        break;
    case TDragState::dsSizeR:
        right();
        break;
    case TDragState::dsSizeT:
        top();
        break;
    case TDragState::dsSizeB:
        bottom();
        break;
    case TDragState::dsSizeTL:
        top(), left();
        break;
    case TDragState::dsSizeTR:
        top(), right();
        break;
    case TDragState::dsSizeBL:
        bottom(), left();
        break;
    case TDragState::dsSizeBR:
        bottom(), right();
        break;
    case TDragState::dsNone:
    // These states return the rectangle as it was.
    case TDragState::dsPoint:
        break;
    }
    return r;
}

TDragState DragStateOnRect(const TRect& rect, int x, int y, TRubberbandHandles h, int reach) {
    TRect r = rect;
    // Right and bottom become the last pixel inside, where the frame and handles are painted.
    r.Right -= 1;
    r.Bottom -= 1;
    const auto near = [reach](int a, int b) { return std::abs(a - b) <= reach; };
    const bool dl = near(x, r.Left), dr = near(x, r.Right), dx = near(x, (r.Left + r.Right) / 2);
    const bool dt = near(y, r.Top), db = near(y, r.Bottom), dy = near(y, (r.Top + r.Bottom) / 2);
    const bool corners = h & rhCorners, sides = h & rhSides;
    using enum TDragState;
    // A masked-out handle falls through to the next test; where ranges overlap on a small
    // rectangle, the earlier state wins.
    if (dr && db && corners && !(h & rhNotBRCorner)) return dsSizeBR;
    if (dl && db && corners && !(h & rhNotBLCorner)) return dsSizeBL;
    if (dr && dt && corners && !(h & rhNotTRCorner)) return dsSizeTR;
    if (dl && dt && corners && !(h & rhNotTLCorner)) return dsSizeTL;
    if (dr && dy && sides && !(h & rhNotRightSide)) return dsSizeR;
    if (db && dx && sides && !(h & rhNotBottomSide)) return dsSizeB;
    if (dl && dy && sides && !(h & rhNotLeftSide)) return dsSizeL;
    if (dt && dx && sides && !(h & rhNotTopSide)) return dsSizeT;
    if ((h & rhCenter) && r.Contains(x, y)) return dsMove;
    return dsNone;
}
