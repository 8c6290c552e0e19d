#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/blur/UToolBlur.h"

namespace {
std::unique_ptr<TToolBase> CreateBlur(TConfiguration& config, const TLayerCollection&,
                                      TFloatPoint) {
    return std::make_unique<TToolBlur>(config);
}
} // namespace

const TToolDescriptor& BlurTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind::tkBlur,
        .Name = "Blur",
        .Glyph = "tool-blur",
        .Cursor = ":/editor/blur.png",
        .Key = Qt::Key_B,
        .KeptBelow = true,
        .RendersOnMove = true,
        .Create = &CreateBlur,
        .Keeps = &KeepsBySize,
    };
    return tool;
}
