#pragma once
// What the overlay draws over the picture, in view coordinates (device pixels): the
// large crosshair, the selection frame and the size read-out. Every size is given
// at scale 1 and multiplied by the screen's device pixel ratio, `scale`, so that
// they look the same on a high-density screen.

#include "gfx/Bitmap32.h"

constexpr TColor32 clOverlayRed = 0xFFFF0000;

// Three-pixel red lines across the whole buffer through (mx, my), leaving a
// 20-pixel gap around the pointer that a one-pixel cross fills.
void DrawLargeCrosshair(Bitmap32& buffer, int mx, int my, qreal scale);
// Three one-pixel red frames: on r, then each one pixel further out.
void DrawSelectionFrame(Bitmap32& buffer, const TRect& r, qreal scale);
// Where the w x h read-out box goes: below-left of the pointer, flipped above or to
// the right so that it stays `distance` pixels away from it and inside the monitor.
TRect PlaceSizeBox(TPoint mouse, int boxWidth, int boxHeight, const TRect& monitor,
                   int distance = 10);
// The "WxH" read-out box next to the pointer; nothing when both are 0.
void DrawSizeReadout(Bitmap32& buffer, int w, int h, TPoint mouse, const TRect& monitor,
                     qreal scale);
// One line of text in a box at the top centre of the monitor, for what the overlay
// cannot offer.
void DrawNoticeLine(Bitmap32& buffer, const QString& text, const TRect& monitor, qreal scale);
