#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/blur/UToolBlur.h"
#include "editor/view/ToolHost.h"
#include "gfx/LayerCollection.h"

namespace {
// A new area takes the style, block size and colour kept in the tool settings.
std::unique_ptr<TToolBase> CreateBlur(TConfiguration& config, const TLayerCollection& layers,
                                      TFloatPoint) {
    const auto* host = dynamic_cast<const TToolHost*>(layers.Owner());
    const TKeyedSettings* settings = host ? host->ToolSettings() : nullptr;
    return std::make_unique<TToolBlur>(config, settings ? ReadRedactionDefaults(*settings)
                                                        : TRedactionDefaults{});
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
