#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/shape/UToolShape.h"

namespace {
std::unique_ptr<TToolBase> CreateShape(TConfiguration& config, const TLayerCollection&,
                                       TFloatPoint) {
    return std::make_unique<TToolShape>(config);
}
} // namespace

const TToolDescriptor& ShapeTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind::tkShape,
        .Name = "Shape",
        .Glyph = "tool-shape",
        .Cursor = ":/editor/shape.png",
        .Key = Qt::Key_S,
        .Create = &CreateShape,
        .Keeps = &KeepsBySize,
    };
    return tool;
}
