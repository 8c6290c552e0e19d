#pragma once
// Creating annotation objects by tool id, as the view's add-tool press does, and the
// numbering of the numbered markers. The document's rules, testable without a window.

#include "editor/UToolBase.h"

class TLayerCollection;

// Creates the object of toolId (TToolKind: shape, numbered marker, text, blurred
// area) on top of layers with the zero-size location (x, y, x, y) in bitmap
// coordinates, and renders it; a marker gets sequenceNumber and sizes itself around
// the point, a blurred area goes to the bottom of the stack. Other ids create nothing
// and return null.
TToolBase* CreateTool(int toolId, TLayerCollection& layers, TConfiguration& config, int x, int y,
                      int sequenceNumber);

// 1 + the highest number of the markers in layers, 1 when there is none.
int NextSequenceNumber(const TLayerCollection& layers);
// Closes the gap a deleted marker leaves: every higher number goes down by one, and
// those markers re-render.
void RenumberSequences(TLayerCollection& layers, int deletedNumber);
