#pragma once
// The rubber band's drag states and its drag arithmetic, free of any window.

#include "gfx/FloatRect.h"

enum class TDragState {
    dsNone,
    dsMove,
    dsSizeL,
    dsSizeT,
    dsSizeR,
    dsSizeB,
    dsSizeTL,
    dsSizeTR,
    dsSizeBL,
    dsSizeBR,
    dsPoint, // one point of the child moves; no edge does
};

// The handles a rubber band offers (a set of these bits).
enum TRubberbandHandle : unsigned {
    rhCenter = 1u << 0,
    rhSides = 1u << 1,
    rhCorners = 1u << 2,
    rhFrame = 1u << 3,
    rhNotLeftSide = 1u << 4,
    rhNotRightSide = 1u << 5,
    rhNotTopSide = 1u << 6,
    rhNotBottomSide = 1u << 7,
    rhNotTLCorner = 1u << 8,
    rhNotTRCorner = 1u << 9,
    rhNotBLCorner = 1u << 10,
    rhNotBRCorner = 1u << 11,
};
using TRubberbandHandles = unsigned;

// The location after a drag by (dx, dy) bitmap units from the location old held at
// the press: a move shifts every edge, a size state the edges it names, never
// making the width or height smaller than minWidth and minHeight.
TFloatRect DragLocation(TDragState state, const TFloatRect& old, double dx, double dy,
                        double minWidth, double minHeight);

// Which drag state viewport point (x, y) selects on the rectangle r (the location in
// the viewport, rounded) with the given handles; nearness is within reach pixels of
// an edge or a middle line. Corners come before sides, sides before the move.
TDragState DragStateOnRect(const TRect& r, int x, int y, TRubberbandHandles handles, int reach);
