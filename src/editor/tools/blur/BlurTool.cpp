#include "core/RedactionDefaults.h"
#include "core/UConfiguration.h"
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/blur/UToolBlur.h"
#include "editor/tools/blur/UToolBlurFrame.h"

namespace {
std::unique_ptr<TToolBase> CreateBlur(const std::any& style, const TLayerCollection&, TFloatPoint) {
    return std::make_unique<TToolBlur>(StyleOf<TBlurStyle>(style));
}

// The passes are kept in the record; the style, block size and colour in the tool
// settings.
std::any DefaultBlur(const TConfiguration& c, const TKeyedSettings* settings) {
    const TRedactionDefaults d = settings ? ReadRedactionDefaults(*settings) : TRedactionDefaults{};
    return TBlurStyle{c.BlurToolRadius, d.Style, d.BlockSize, d.SolidColor};
}

// A change of the style, block size or colour keeps all three as the object has them.
void StoreBlur(const std::any& before, const std::any& after, TConfiguration& c,
               TKeyedSettings* settings) {
    const auto &b = StyleOf<TBlurStyle>(before), &a = StyleOf<TBlurStyle>(after);
    StoreChanged(b.Radius, a.Radius, c.BlurToolRadius);
    const bool redaction =
        b.Style != a.Style || b.BlockSize != a.BlockSize || b.SolidColor != a.SolidColor;
    if (settings && redaction)
        WriteRedactionDefaults({a.Style, a.BlockSize, a.SolidColor}, *settings);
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
        .CoversText = true,
        .Create = &CreateBlur,
        .DefaultStyle = &DefaultBlur,
        .StoreDefault = &StoreBlur,
        .CreateFrame = &NewFrame<TToolBlurFrame>,
        .Keeps = &KeepsBySize,
    };
    return tool;
}
