#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/pen/UToolPen.h"
#include "editor/view/ToolHost.h"
#include "gfx/LayerCollection.h"

#include <QObject>

namespace {
std::unique_ptr<TToolBase> CreatePen(TConfiguration& config, const TLayerCollection& layers,
                                     TFloatPoint at) {
    const auto* host = dynamic_cast<const TToolHost*>(layers.Owner());
    bool shadow = true;
    const TPenStyle style = TPenStyle::Load(host ? host->ToolSettings() : nullptr,
                                            QStringLiteral("Pen"), TPenStyle{}, shadow);
    auto pen = std::make_unique<TToolPen>(config, style, shadow);
    pen->SetPoints({at});
    return pen;
}
} // namespace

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
        .Keeps = &KeepsStroke,
    };
    return tool;
}
