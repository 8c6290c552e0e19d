#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/arrow/UToolArrow.h"

#include <cmath>

namespace {
// An arrow stays when its end points lie 10 units apart in at least one direction.
bool KeepsArrow(const TFloatRect&, const std::vector<TFloatPoint>& points) {
    if (points.size() < 2) return false;
    return !(std::abs(points[0].X - points[1].X) < MinNewObjectSize &&
             std::abs(points[0].Y - points[1].Y) < MinNewObjectSize);
}

std::unique_ptr<TToolBase> CreateArrow(TConfiguration& config, const TLayerCollection&,
                                       TFloatPoint at) {
    auto arrow = std::make_unique<TToolArrow>(config);
    arrow->FPoints = {at, at};
    arrow->CalculateLocation();
    return arrow;
}
} // namespace

const TToolDescriptor& ArrowTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind::tkArrow,
        .Name = "Arrow",
        .Glyph = "tool-arrow",
        .Cursor = ":/editor/arrow.png",
        .Key = Qt::Key_A,
        .Create = &CreateArrow,
        .Keeps = &KeepsArrow,
    };
    return tool;
}
