/*
 * Registers the pen with the editor. Its descriptor pairs a key, cursor and glyph with functions
 * that create a stroke, load and store its default style under the "Pen" settings group, build its
 * properties frame and decide whether a finished stroke is kept.
 */
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/pen/UToolPen.h"
#include "editor/tools/pen/UToolPenFrame.h"

namespace {
std::unique_ptr<TToolBase> CreatePen(const std::any& style, const TLayerCollection&,
                                     TFloatPoint at) {
    auto pen = std::make_unique<TToolPen>(StyleOf<TPenStyle>(style));
    // A new stroke starts as the single point where the pointer went down, and Fit gives it a
    // zero-size location there.
    pen->SetPoints({at});
    return pen;
}

std::any DefaultPen(const TConfiguration&, const TKeyedSettings* settings) {
    return TPenStyle::Load(settings, QStringLiteral("Pen"), TPenStyle{});
}

// The pen's defaults follow the whole style of the pen the user changed.
void StorePen(const std::any&, const std::any& after, TConfiguration&, TKeyedSettings* settings) {
    if (settings) StyleOf<TPenStyle>(after).Store(*settings, QStringLiteral("Pen"));
}
} // namespace

// A one-point stroke has a zero-size location, so it is dropped. Two or more points always get
// Around's margin on every side, which makes both the width and the height positive.
bool KeepsStroke(const TFloatRect& location, const std::vector<TFloatPoint>&) {
    return location.Width() > 0 && location.Height() > 0;
}

const TToolDescriptor& PenTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind(6),
        .Name = "Pen",
        .Glyph = "tool-pen",
        .Cursor = ":/editor/pen.png",
        .Key = Qt::Key_P,
        .Create = &CreatePen,
        .DefaultStyle = &DefaultPen,
        .StoreDefault = &StorePen,
        .CreateFrame = &NewFrame<TToolPenFrame>,
        .Keeps = &KeepsStroke,
    };
    return tool;
}
