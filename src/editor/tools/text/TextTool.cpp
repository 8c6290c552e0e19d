/*
 * Registers the text box with the editor. Its descriptor marks it as editing content, creates a
 * TToolText from a style, reads and writes its defaults through the field list below and keeps
 * boxes by KeepsBySize.
 */
#include "core/UConfiguration.h"
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/text/UToolText.h"
#include "editor/tools/text/UToolTextFrame.h"

namespace {
std::unique_ptr<TToolBase> CreateText(const std::any& style, const TLayerCollection&, TFloatPoint) {
    // The pointer's point is not used.
    return std::make_unique<TToolText>(StyleOf<TTextStyle>(style));
}

// Each style field and the record field that keeps its default.
constexpr auto kTextFields = [](auto& b, auto& a, auto& c, auto&& pair) {
    pair(b.BorderColor, a.BorderColor, c.TextToolBorderColor);
    pair(b.FillColor, a.FillColor, c.TextToolFillColor);
    pair(b.BorderSize, a.BorderSize, c.TextToolBorderSize);
    pair(b.Radius, a.Radius, c.TextToolRadius);
    pair(b.Opacity, a.Opacity, c.TextToolOpacity);
    // The font's name, style and size each get their own record field. Every other line pairs one
    // style field with its default.
    pair(b.Font.Name, a.Font.Name, c.TextToolFontName);
    pair(b.Font.Style, a.Font.Style, c.TextToolFontStyle);
    pair(b.Font.Size, a.Font.Size, c.TextToolFontSize);
    pair(b.FontColor, a.FontColor, c.TextToolFontColor);
    pair(b.Padding, a.Padding, c.TextToolPadding);
    pair(b.Shadow, a.Shadow, c.TextToolShadowEnable);
};
using TFields = decltype(kTextFields);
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
        .DefaultStyle = &FromRecord<TTextStyle, TFields>,
        .StoreDefault = &StoreInRecord<TTextStyle, TFields>,
        .CreateFrame = &NewFrame<TToolTextFrame>,
        .Keeps = &KeepsBySize,
    };
    return tool;
}
