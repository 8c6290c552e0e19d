#include "editor/tools/ToolDescriptor.h"

// The grabbed cursor: one object of each shot, made by the view, never by a gesture,
// and not in the tool column.
const TToolDescriptor& CursorTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind::tkCursor,
        .Name = "Cursor",
        .Keeps = &KeepsAlways,
    };
    return tool;
}
