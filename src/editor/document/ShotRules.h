#pragma once
// The shot document's rules as free functions, free of any window: the canvas (the
// shot's rectangle grown to enclose every visible object), flattening, the z-order
// rule that keeps blurred areas lowest, marker numbering, the checkerboard behind
// the canvas and the cursor object's placement.

#include "gfx/Bitmap32.h"
#include "gfx/FloatRect.h"

class TLayerCollection;

// The shot's rectangle grown to every visible annotation object: a point object by
// 6 pixels around each rounded point, any other by its rounded location.
TRect CanvasRect(const TRect& bitmapRect, const TLayerCollection& layers);

// The canvas a crop leaves: the dragged rectangle (bitmap units, any fractions
// rounded) within the current canvas; empty when nothing of it is left. Applied, it
// is the canvas itself: the shot and the objects are clipped by it, and objects
// outside it stay where they are, outside the canvas.
TRect CropRect(const TRect& canvas, const TFloatRect& dragged);

// Flattens into dest (resized to canvas): the background colour (opaque), the shot
// placed at (-canvas.Left, -canvas.Top) and blended, then every visible layer in
// stack order with its shadow. The layers are not moved: only the collection's
// viewport is shifted for the duration, and restored. dest comes out opaque.
void FlattenCanvas(const Bitmap32& shot, TLayerCollection& layers, const TRect& canvas,
                   TColor32 background, Bitmap32& dest);

enum class TArrangeCommand { acForeground, acForward, acBackward, acBackground };

// The highest index of a blurred area in the collection, -1 without one.
int HighestBlurIndex(const TLayerCollection& layers);
// The new index of the object at index under command, with the topmost object at
// top and the topmost blurred area at highestBlur; index itself when the rule does
// not apply.
int ArrangedIndex(TArrangeCommand command, int index, int top, int highestBlur);

// 1 + the largest marker number, so the first marker is 1.
int NextSequenceNumber(const TLayerCollection& layers);
// Every marker numbered above deleted moves down by one and re-renders.
void RenumberSequences(TLayerCollection& layers, int deleted);
// The reverse, for a marker numbered number coming back: every marker numbered from
// it upwards moves up by one and re-renders.
void MakeRoomForSequence(TLayerCollection& layers, int number);

// The 12-pixel checkerboard (grey 0xFFB0B0B0 where column and row have the same
// parity, so the top-left cell is grey; white otherwise), inside clip.
void PaintCheckerboard(Bitmap32& buffer, const TRect& clip);
// Darkens what lies inside clip: the veil over what a crop leaves outside the canvas.
void PaintVeil(Bitmap32& buffer, const TRect& clip);

// Where the grabbed cursor goes on the shot and whether it shows: inside the
// capture rectangle (right and bottom edges outside) and includeCursor set.
struct TCursorPlacement {
    TFloatRect Location;
    bool Visible = false;
};
TCursorPlacement PlaceCursor(const TRect& captureRect, int x, int y, int width, int height,
                             bool includeCursor);
