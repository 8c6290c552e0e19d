#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/text/UToolText.h"

namespace {
std::unique_ptr<TToolBase> CreateText(TConfiguration& config, const TLayerCollection&,
                                      TFloatPoint) {
    return std::make_unique<TToolText>(config);
}
} // namespace

const TToolDescriptor& TextTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind::tkText,
        .Name = "Text",
        .Glyph = "tool-text",
        .Cursor = ":/editor/text.png",
        .Key = Qt::Key_T,
        .EditsContent = true,
        .Create = &CreateText,
        .Keeps = &KeepsBySize,
    };
    return tool;
}
