/*
 * Computes the shot document's rules over a layer collection, without any window. These cover the
 * canvas rectangle grown from the shot by every visible object, crops, flattening into one opaque
 * bitmap, and z-order targets that keep objects whose descriptor is KeptBelow at the bottom. They
 * also cover marker renumbering, the checkerboard, the veil and the cursor's placement. Most
 * functions walk the objects through ForEachObject, which also passes each object's stack index.
 * FlattenCanvas swaps the collection's viewport and change handler for the duration of painting
 * and restores both before returning.
 */
#include "editor/document/ShotRules.h"

#include "editor/tools/UToolBase.h"
#include "gfx/LayerCollection.h"

#include <algorithm>

namespace {
// Half the side of the square each point of a point-drawn object adds to the canvas: a point at
// (100, 50) grows it to at least (94, 44, 106, 56).
constexpr int kPointMargin = 6;
constexpr int kCell = 12;
constexpr TColor32 kCellGrey = 0xFFB0B0B0;
constexpr TColor32 kCellWhite = 0xFFFFFFFF;
constexpr TColor32 kVeil = 0xA0202020;
} // namespace

// The shot's rectangle is the start and can only grow, so the canvas never gets smaller than the
// shot; invisible objects do not count.
TRect CanvasRect(const TRect& bitmapRect, const TLayerCollection& layers) {
    TRect r = bitmapRect;
    const auto grow = [&r](const TRect& o) {
        r = {std::min(r.Left, o.Left), std::min(r.Top, o.Top), std::max(r.Right, o.Right),
             std::max(r.Bottom, o.Bottom)};
    };
    ForEachObject(layers, [&](const TToolBase& tool, int) {
        if (!tool.Visible()) return;
        // An object without points counts by its rounded location; a point-drawn object counts
        // only by its points, not by its location.
        if (tool.FPoints.empty()) {
            grow(tool.Location().Rounded());
            return;
        }
        for (const TFloatPoint& p : tool.FPoints) {
            // Halves round to even: 2.5 becomes 2 and 3.5 becomes 4.
            const int px = RoundHalfEven(p.X), py = RoundHalfEven(p.Y);
            grow({px - kPointMargin, py - kPointMargin, px + kPointMargin, py + kPointMargin});
        }
    });
    return r;
}

// The drag is rounded first and then clipped, so a drag that is partly off the canvas keeps only
// its overlapping part.
TRect CropRect(const TRect& canvas, const TFloatRect& dragged) {
    return dragged.Rounded().Intersected(canvas);
}

void FlattenCanvas(const Bitmap32& shot, TLayerCollection& layers, const TRect& canvas,
                   TColor32 background, Bitmap32& dest) {
    dest.SetSize(canvas.Width(), canvas.Height());
    dest.SetDrawMode(TDrawMode::dmOpaque);
    // The alpha byte is forced on, so a background colour with zero alpha still paints its colour.
    dest.Clear(background | 0xFF000000);
    // The shot blended, whatever its draw mode: its transparent parts show the colour.
    const TRect placed = shot.BoundsRect().Translated(-canvas.Left, -canvas.Top);
    // The shot is moved into dest's coordinates and clipped to dest, so the loops touch only
    // pixels that both bitmaps have; with canvas left and top at -10, the shot's pixel (0, 0)
    // lands at dest (10, 10).
    const TRect d = placed.Intersected(dest.BoundsRect());
    for (int y = d.Top; y < d.Bottom; ++y) {
        // s starts at the shot pixel that matches dest column d.Left, clipped by the same amount
        // as p.
        const TColor32* s = shot.ScanLine(y - placed.Top) + (d.Left - placed.Left);
        TColor32* p = dest.ScanLine(y) + d.Left;
        for (int x = 0, n = d.Width(); x < n; ++x)
            p[x] = color32::Blend(s[x], p[x]);
    }
    // The view's zoom and scroll are saved so that the scale-1 painting below can be undone
    // exactly.
    const double scale = layers.Scale(), sx = layers.ShiftX(), sy = layers.ShiftY();
    auto onChange = std::move(layers.OnChange); // the view need not repaint for this
    layers.OnChange = nullptr;
    // Scale 1 and a shift by the canvas's negated corner map shot coordinates straight onto dest's
    // pixels.
    layers.SetViewport(1, -canvas.Left, -canvas.Top);
    layers.Paint(dest, dest.BoundsRect());
    layers.SetViewport(scale, sx, sy);
    // The handler comes back only after the viewport is restored, so neither viewport change
    // reaches it.
    layers.OnChange = std::move(onChange);
    // Everything was blended over an opaque colour; make sure no alpha is left.
    for (int y = 0; y < dest.Height(); ++y) {
        TColor32* p = dest.ScanLine(y);
        for (int x = 0, n = dest.Width(); x < n; ++x)
            p[x] |= 0xFF000000;
    }
}

// Each KeptBelow object overwrites the result, so it ends as the index of the last one visited, or
// -1 when there is none.
int HighestBlurIndex(const TLayerCollection& layers) {
    int highest = -1;
    ForEachObject(layers, [&](const TToolBase& tool, int i) {
        if (tool.Descriptor().KeptBelow) highest = i;
    });
    return highest;
}

// With top 9 and highestBlur 2: acBackward from 3 stays at 3 and from 5 gives 4, acBackground
// gives 3, and acForward from 9 stays at 9. Without a blurred area (-1), acBackground gives 0.
int ArrangedIndex(TArrangeCommand command, int index, int top, int highestBlur) {
    switch (command) {
    case TArrangeCommand::acForeground:
        return top;
    case TArrangeCommand::acForward:
        return index < top ? index + 1 : index;
    case TArrangeCommand::acBackward:
        return index > 0 && index > highestBlur + 1 ? index - 1 : index;
    case TArrangeCommand::acBackground:
        return highestBlur + 1;
    }
    // Reached only for a value outside the four commands; the object keeps its index.
    return index;
}

// Only numbered objects count and the floor is 0, so markers 1, 2 and 5 give 6; gaps are not
// filled.
int NextSequenceNumber(const TLayerCollection& layers) {
    int highest = 0;
    ForEachObject(layers, [&](const TToolBase& tool, int) {
        if (tool.Descriptor().Numbered) highest = std::max(highest, tool.SequenceNumber());
    });
    return highest + 1;
}

namespace {
// Every marker numbered from first upwards moves by step and re-renders.
void ShiftSequences(const TLayerCollection& layers, int first, int step) {
    ForEachObject(layers, [&](TToolBase& tool, int) {
        if (!tool.Descriptor().Numbered || tool.SequenceNumber() < first) return;
        tool.SetSequenceNumber(tool.SequenceNumber() + step);
        tool.Changed();
    });
}
} // namespace

void RenumberSequences(TLayerCollection& layers, int deleted) {
    // Deleting marker 3 of 1 to 5 turns 4 and 5 into 3 and 4; a marker still numbered 3 is not
    // touched.
    ShiftSequences(layers, deleted + 1, -1);
}

void MakeRoomForSequence(TLayerCollection& layers, int number) {
    // Bringing back marker 3 among 1 to 4 moves 3 and 4 to 4 and 5, freeing 3; a returning marker
    // already in the collection would be shifted too.
    ShiftSequences(layers, number, 1);
}

void PaintCheckerboard(Bitmap32& buffer, const TRect& clip) {
    const TRect k = clip.Intersected(buffer.BoundsRect());
    if (k.IsEmpty()) return;
    // Two row patterns, each a whole buffer row wide, copied into place.
    thread_local Bitmap32 rows;
    // thread_local keeps the pattern bitmap alive between calls on one thread; its two rows are
    // redrawn at the buffer's width on each call.
    rows.SetSize(buffer.Width(), 2);
    for (int r = 0; r < 2; ++r) {
        TColor32* p = rows.ScanLine(r);
        for (int x = 0; x < buffer.Width(); ++x)
            p[x] = ((x / kCell) & 1) == r ? kCellGrey : kCellWhite;
    }
    // Rows 0 to 11 copy pattern 0, whose first cell is grey; rows 12 to 23 copy pattern 1, whose
    // first cell is white.
    for (int y = k.Top; y < k.Bottom; ++y)
        std::copy_n(rows.ScanLine((y / kCell) & 1) + k.Left, k.Width(),
                    buffer.ScanLine(y) + k.Left);
}

void PaintVeil(Bitmap32& buffer, const TRect& clip) {
    const TRect k = clip.Intersected(buffer.BoundsRect());
    for (int y = k.Top; y < k.Bottom; ++y) {
        TColor32* p = buffer.ScanLine(y) + k.Left;
        // Each pixel is blended under the translucent kVeil, so painting the same area twice
        // darkens it further.
        for (int x = 0, n = k.Width(); x < n; ++x)
            p[x] = color32::Blend(kVeil, p[x]);
    }
}

TCursorPlacement PlaceCursor(const TRect& captureRect, int x, int y, int width, int height,
                             bool includeCursor) {
    // The screen position becomes relative to the capture rectangle: a cursor at (500, 300) with
    // capture corner (400, 200) lands at (100, 100); it is placed even when not visible.
    const int left = x - captureRect.Left, top = y - captureRect.Top;
    return {TFloatRect::From(TRect{left, top, left + width, top + height}),
            includeCursor && captureRect.Contains(x, y)};
}
