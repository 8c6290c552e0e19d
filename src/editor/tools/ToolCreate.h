#pragma once
// Creating annotation objects by tool id, as the view's add-tool press does; a rule of
// the document, testable without a window.

#include "editor/ShotDocument.h" // marker numbering
#include "editor/UToolBase.h"

class TLayerCollection;

// Creates the object of toolId (TToolKind: shape, numbered marker, text, blurred
// area) on top of layers with the zero-size location (x, y, x, y) in bitmap
// coordinates, and renders it; a marker gets sequenceNumber and sizes itself around
// the point, a blurred area goes to the bottom of the stack. Other ids create nothing
// and return null.
TToolBase* CreateTool(int toolId, TLayerCollection& layers, TConfiguration& config, int x, int y,
                      int sequenceNumber);
