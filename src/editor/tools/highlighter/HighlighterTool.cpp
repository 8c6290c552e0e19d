/*
 * Registers the highlighter tool. A new stroke takes the style it is given and starts at the press
 * point. Its default style is read from and written to the keyed settings under "Highlighter", and
 * TToolHighlighter::DefaultStyle fills in when nothing is stored.
 */
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/highlighter/UToolHighlighter.h"
#include "editor/tools/highlighter/UToolHighlighterFrame.h"

namespace {
std::unique_ptr<TToolBase> CreateHighlighter(const std::any& style, const TLayerCollection&,
                                             TFloatPoint at) {
    auto highlighter = std::make_unique<TToolHighlighter>(StyleOf<TPenStyle>(style));
    // The stroke begins as a single point; the layer collection is not consulted.
    highlighter->SetPoints({at});
    return highlighter;
}

std::any DefaultHighlighter(const TConfiguration&, const TKeyedSettings* settings) {
    // The configuration record is ignored: defaults live only in the keyed settings.
    return TPenStyle::Load(settings, QStringLiteral("Highlighter"),
                           TToolHighlighter::DefaultStyle());
}

void StoreHighlighter(const std::any&, const std::any& after, TConfiguration&,
                      TKeyedSettings* settings) {
    // Without settings nothing is stored, and since the before style is unused, the whole after
    // style is written even when nothing changed.
    if (settings) StyleOf<TPenStyle>(after).Store(*settings, QStringLiteral("Highlighter"));
}
} // namespace

const TToolDescriptor& HighlighterTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind(7),
        .Name = "Highlighter",
        .Glyph = "tool-highlighter",
        .Cursor = ":/editor/highlighter.png",
        .Key = Qt::Key_H,
        .Create = &CreateHighlighter,
        .DefaultStyle = &DefaultHighlighter,
        .StoreDefault = &StoreHighlighter,
        .CreateFrame = &NewFrame<TToolHighlighterFrame>,
        .Keeps = &KeepsStroke,
    };
    return tool;
}
