#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/highlighter/UToolHighlighter.h"
#include "editor/view/ToolHost.h"
#include "gfx/LayerCollection.h"

#include <QObject>

namespace {
std::unique_ptr<TToolBase> CreateHighlighter(TConfiguration& config, const TLayerCollection& layers,
                                             TFloatPoint at) {
    const auto* host = dynamic_cast<const TToolHost*>(layers.Owner());
    bool shadow = false;
    const TPenStyle style =
        TPenStyle::Load(host ? host->ToolSettings() : nullptr, QStringLiteral("Highlighter"),
                        TToolHighlighter::DefaultStyle(), shadow);
    auto highlighter = std::make_unique<TToolHighlighter>(config, style);
    highlighter->SetPoints({at});
    return highlighter;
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
        .Keeps = &KeepsStroke,
    };
    return tool;
}
