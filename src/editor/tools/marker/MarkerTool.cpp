/*
 * Registers the numbered marker tool, placed by a click alone. A new marker takes the style it is
 * given and the number NextSequenceNumber derives from the existing layers; the click point is not
 * used here. The default style is loaded from and stored to the configuration record field by
 * field through kMarkerFields, whose type FromRecord and StoreInRecord receive.
 */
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
    // The number comes from the layers, not from the style.
    marker->FNumber = NextSequenceNumber(layers);
    return marker;
}

// Each style field and the record field that keeps its default.
constexpr auto kMarkerFields = [](auto& b, auto& a, auto& c, auto&& pair) {
    pair(b.BorderColor, a.BorderColor, c.SequenceToolBorderColor);
    pair(b.FillColor, a.FillColor, c.SequenceToolFillColor);
    pair(b.BorderSize, a.BorderSize, c.SequenceToolBorderSize);
    pair(b.Opacity, a.Opacity, c.SequenceToolOpacity);
    pair(b.Font.Name, a.Font.Name, c.SequenceToolFontName);
    pair(b.Font.Style, a.Font.Style, c.SequenceToolFontStyle);
    pair(b.Font.Size, a.Font.Size, c.SequenceToolFontSize);
    pair(b.FontColor, a.FontColor, c.SequenceToolFontColor);
    pair(b.Style, a.Style, c.SequenceToolStyle);
    pair(b.Shadow, a.Shadow, c.SequenceToolShadowEnable);
};
using TFields = decltype(kMarkerFields);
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
        .DefaultStyle = &FromRecord<TSequenceStyle, TFields>,
        .StoreDefault = &StoreInRecord<TSequenceStyle, TFields>,
        .CreateFrame = &NewFrame<TToolSequenceFrame>,
        .Keeps = &KeepsAlways,
    };
    return tool;
}
