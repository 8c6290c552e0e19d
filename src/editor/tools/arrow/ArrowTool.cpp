#include "core/UConfiguration.h"
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "editor/tools/arrow/UToolArrowFrame.h"

#include <cmath>

namespace {
// An arrow stays when its end points lie 10 units apart in at least one direction.
bool KeepsArrow(const TFloatRect&, const std::vector<TFloatPoint>& points) {
    if (points.size() < 2) return false;
    return !(std::abs(points[0].X - points[1].X) < MinNewObjectSize &&
             std::abs(points[0].Y - points[1].Y) < MinNewObjectSize);
}

std::unique_ptr<TToolBase> CreateArrow(const std::any& style, const TLayerCollection&,
                                       TFloatPoint at) {
    auto arrow = std::make_unique<TToolArrow>(StyleOf<TArrowStyle>(style));
    arrow->FPoints = {at, at};
    arrow->CalculateLocation();
    return arrow;
}

std::any DefaultArrow(const TConfiguration& c, const TKeyedSettings*) {
    return TArrowStyle{c.ArrowToolColor,   c.ArrowToolLineSize, c.ArrowToolArrowSize,
                       c.ArrowToolOpacity, c.ArrowToolStyle,    c.ArrowToolShadow};
}

void StoreArrow(const std::any& before, const std::any& after, TConfiguration& c, TKeyedSettings*) {
    const auto &b = StyleOf<TArrowStyle>(before), &a = StyleOf<TArrowStyle>(after);
    StoreChanged(b.Color, a.Color, c.ArrowToolColor);
    StoreChanged(b.LineSize, a.LineSize, c.ArrowToolLineSize);
    StoreChanged(b.ArrowSize, a.ArrowSize, c.ArrowToolArrowSize);
    StoreChanged(b.Opacity, a.Opacity, c.ArrowToolOpacity);
    StoreChanged(b.Style, a.Style, c.ArrowToolStyle);
    StoreChanged(b.Shadow, a.Shadow, c.ArrowToolShadow);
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
        .DefaultStyle = &DefaultArrow,
        .StoreDefault = &StoreArrow,
        .CreateFrame = &NewFrame<TToolArrowFrame>,
        .Keeps = &KeepsArrow,
    };
    return tool;
}
