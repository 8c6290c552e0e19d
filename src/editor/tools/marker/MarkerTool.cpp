#include "core/UConfiguration.h"
#include "editor/document/ShotDocument.h"
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/marker/UToolSequence.h"
#include "editor/tools/marker/UToolSequenceFrame.h"

namespace {
std::unique_ptr<TToolBase> CreateMarker(const std::any& style, const TLayerCollection& layers,
                                        TFloatPoint) {
    auto marker = std::make_unique<TToolSequence>(StyleOf<TSequenceStyle>(style));
    marker->FNumber = NextSequenceNumber(layers);
    return marker;
}

std::any DefaultMarker(const TConfiguration& c, const TKeyedSettings*) {
    return TSequenceStyle{c.SequenceToolBorderColor,
                          c.SequenceToolFillColor,
                          c.SequenceToolBorderSize,
                          c.SequenceToolOpacity,
                          {c.SequenceToolFontName, c.SequenceToolFontStyle, c.SequenceToolFontSize},
                          c.SequenceToolFontColor,
                          c.SequenceToolStyle,
                          c.SequenceToolShadowEnable};
}

void StoreMarker(const std::any& before, const std::any& after, TConfiguration& c,
                 TKeyedSettings*) {
    const auto &b = StyleOf<TSequenceStyle>(before), &a = StyleOf<TSequenceStyle>(after);
    StoreChanged(b.BorderColor, a.BorderColor, c.SequenceToolBorderColor);
    StoreChanged(b.FillColor, a.FillColor, c.SequenceToolFillColor);
    StoreChanged(b.BorderSize, a.BorderSize, c.SequenceToolBorderSize);
    StoreChanged(b.Opacity, a.Opacity, c.SequenceToolOpacity);
    StoreChanged(b.Font.Name, a.Font.Name, c.SequenceToolFontName);
    StoreChanged(b.Font.Style, a.Font.Style, c.SequenceToolFontStyle);
    StoreChanged(b.Font.Size, a.Font.Size, c.SequenceToolFontSize);
    StoreChanged(b.FontColor, a.FontColor, c.SequenceToolFontColor);
    StoreChanged(b.Style, a.Style, c.SequenceToolStyle);
    StoreChanged(b.Shadow, a.Shadow, c.SequenceToolShadowEnable);
}
} // namespace

const TToolDescriptor& MarkerTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind::tkSequence,
        .Name = "Sequence",
        .Glyph = "tool-sequence",
        .Cursor = ":/editor/sequence.png",
        .Key = Qt::Key_N,
        // Placed by the click alone, sized around its number.
        .Gesture = TToolGesture::tgClick,
        .Numbered = true,
        .Create = &CreateMarker,
        .DefaultStyle = &DefaultMarker,
        .StoreDefault = &StoreMarker,
        .CreateFrame = &NewFrame<TToolSequenceFrame>,
        .Keeps = &KeepsAlways,
    };
    return tool;
}
