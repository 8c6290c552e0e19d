/*
 * The tool registry: one list of every descriptor, built on first use, and lookups over it in list
 * order.
 */
#include "editor/tools/ToolDescriptor.h"

// Each defined in its tool's folder; the column shows them in this order.
const TToolDescriptor& ArrowTool();
const TToolDescriptor& ShapeTool();
const TToolDescriptor& MarkerTool();
const TToolDescriptor& TextTool();
const TToolDescriptor& BlurTool();
const TToolDescriptor& CursorTool();
const TToolDescriptor& PenTool();
const TToolDescriptor& HighlighterTool();
const TToolDescriptor& CropTool();

const std::vector<const TToolDescriptor*>& ToolDescriptors() {
    // clang-format off
    static const std::vector<const TToolDescriptor*> tools{
        &ArrowTool(),
        &ShapeTool(),
        &MarkerTool(),
        &TextTool(),
        &BlurTool(),
        &PenTool(),
        &HighlighterTool(),
        &CropTool(),
        &CursorTool(),
    };
    // clang-format on
    return tools;
}

const TToolDescriptor* FindTool(TToolKind kind) {
    // Linear search; the first descriptor of that kind wins, null when none matches.
    for (const TToolDescriptor* tool : ToolDescriptors())
        if (tool->Kind == kind) return tool;
    return nullptr;
}

const TToolDescriptor* FindTool(bool TToolDescriptor::*field) {
    for (const TToolDescriptor* tool : ToolDescriptors())
        if (tool->*field) return tool;
    return nullptr;
}

bool KeepsBySize(const TFloatRect& location, const std::vector<TFloatPoint>&) {
    // Both sides must reach 10, e.g. a 40 x 9 drag is not kept.
    return location.Width() >= MinNewObjectSize && location.Height() >= MinNewObjectSize;
}

bool KeepsAlways(const TFloatRect&, const std::vector<TFloatPoint>&) {
    return true;
}
