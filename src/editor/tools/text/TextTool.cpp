#include "core/UConfiguration.h"
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/text/UToolText.h"
#include "editor/tools/text/UToolTextFrame.h"

namespace {
std::unique_ptr<TToolBase> CreateText(const std::any& style, const TLayerCollection&, TFloatPoint) {
    return std::make_unique<TToolText>(StyleOf<TTextStyle>(style));
}

std::any DefaultText(const TConfiguration& c, const TKeyedSettings*) {
    return TTextStyle{
        c.TextToolBorderColor, c.TextToolFillColor,
        c.TextToolBorderSize,  c.TextToolRadius,
        c.TextToolOpacity,     {c.TextToolFontName, c.TextToolFontStyle, c.TextToolFontSize},
        c.TextToolFontColor,   c.TextToolPadding,
        c.TextToolShadowEnable};
}

void StoreText(const std::any& before, const std::any& after, TConfiguration& c, TKeyedSettings*) {
    const auto &b = StyleOf<TTextStyle>(before), &a = StyleOf<TTextStyle>(after);
    StoreChanged(b.BorderColor, a.BorderColor, c.TextToolBorderColor);
    StoreChanged(b.FillColor, a.FillColor, c.TextToolFillColor);
    StoreChanged(b.BorderSize, a.BorderSize, c.TextToolBorderSize);
    StoreChanged(b.Radius, a.Radius, c.TextToolRadius);
    StoreChanged(b.Opacity, a.Opacity, c.TextToolOpacity);
    StoreChanged(b.Font.Name, a.Font.Name, c.TextToolFontName);
    StoreChanged(b.Font.Style, a.Font.Style, c.TextToolFontStyle);
    StoreChanged(b.Font.Size, a.Font.Size, c.TextToolFontSize);
    StoreChanged(b.FontColor, a.FontColor, c.TextToolFontColor);
    StoreChanged(b.Padding, a.Padding, c.TextToolPadding);
    StoreChanged(b.Shadow, a.Shadow, c.TextToolShadowEnable);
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
        .DefaultStyle = &DefaultText,
        .StoreDefault = &StoreText,
        .CreateFrame = &NewFrame<TToolTextFrame>,
        .Keeps = &KeepsBySize,
    };
    return tool;
}
