#include "editor/document/ShotDocument.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/marker/UToolSequence.h"

namespace {
std::unique_ptr<TToolBase> CreateMarker(TConfiguration& config, const TLayerCollection& layers,
                                        TFloatPoint) {
    auto marker = std::make_unique<TToolSequence>(config);
    marker->FNumber = NextSequenceNumber(layers);
    return marker;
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
        .Keeps = &KeepsAlways,
    };
    return tool;
}
