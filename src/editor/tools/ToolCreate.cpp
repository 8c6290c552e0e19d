/*
 * Creates an annotation object for a tool id in the layer collection, gives it a zero-size
 * location at the press point and renders it; ids outside the switch add nothing.
 */
#include "editor/tools/ToolCreate.h"

#include "editor/tools/UToolBlur.h"
#include "editor/tools/UToolSequence.h"
#include "editor/tools/UToolShape.h"
#include "editor/tools/UToolText.h"
#include "gfx/LayerCollection.h"

#include <algorithm>

TToolBase* CreateTool(int toolId, TLayerCollection& layers, TConfiguration& config, int x, int y,
                      int sequenceNumber) {
    TToolBase* tool = nullptr;
    switch (TToolKind(toolId)) {
    case TToolKind::tkShape:
        tool = layers.Add<TToolShape>(config);
        break;
    case TToolKind::tkSequence: {
        auto* marker = layers.Add<TToolSequence>(config);
        // Set before PrepareBitmap below, so the first render already shows the number.
        marker->FNumber = sequenceNumber;
        tool = marker;
        break;
    }
    case TToolKind::tkText:
        tool = layers.Add<TToolText>(config);
        break;
    case TToolKind::tkBlur:
        tool = layers.Add<TToolBlur>(config);
        tool->SetIndex(0); // below every other object
        break;
    default:
        // Returns before any Add, so no layer is created for other ids.
        return nullptr;
    }
    tool->SetLocation({double(x), double(y), double(x), double(y)});
    tool->PrepareBitmap();
    return tool;
}
