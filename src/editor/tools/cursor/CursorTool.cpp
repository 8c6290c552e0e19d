#include "core/UConfiguration.h"
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/tools/cursor/UToolCursorFrame.h"

namespace {
// The picture is the grab's: only the shadow is a default.
std::any DefaultCursor(const TConfiguration& c, const TKeyedSettings*) {
    return TCursorStyle{c.CursorToolShadowEnable, 0};
}

void StoreCursor(const std::any& before, const std::any& after, TConfiguration& c,
                 TKeyedSettings*) {
    StoreChanged(StyleOf<TCursorStyle>(before).Shadow, StyleOf<TCursorStyle>(after).Shadow,
                 c.CursorToolShadowEnable);
}
} // namespace

// The grabbed cursor: one object of each shot, made by the view, never by a gesture,
// and not in the tool column.
const TToolDescriptor& CursorTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind::tkCursor,
        .Name = "Cursor",
        .DefaultStyle = &DefaultCursor,
        .StoreDefault = &StoreCursor,
        .CreateFrame = &NewFrame<TToolCursorFrame>,
        .Keeps = &KeepsAlways,
    };
    return tool;
}
