/*
 * Registers the arrow tool as a static descriptor. A new arrow starts with both points at the
 * press, so drawing it out moves only the end point. Its default style is read from and stored
 * into the configuration through the field list below. An arrow is kept only if its end points
 * moved far enough apart.
 */
#include "core/UConfiguration.h"
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/arrow/UToolArrow.h"
#include "editor/tools/arrow/UToolArrowFrame.h"

#include <cmath>

namespace {
// An arrow stays when its end points lie 10 units apart in at least one direction.
bool KeepsArrow(const TFloatRect&, const std::vector<TFloatPoint>& points) {
    // With fewer than two points there is no line, so the arrow is dropped.
    if (points.size() < 2) return false;
    // Dropped only when both the X and the Y distance are under MinNewObjectSize. A long
    // horizontal drag with no vertical move is kept.
    return !(std::abs(points[0].X - points[1].X) < MinNewObjectSize &&
             std::abs(points[0].Y - points[1].Y) < MinNewObjectSize);
}

std::unique_ptr<TToolBase> CreateArrow(const std::any& style, const TLayerCollection&,
                                       TFloatPoint at) {
    auto arrow = std::make_unique<TToolArrow>(StyleOf<TArrowStyle>(style));
    // Both points start at the press; DrawOut then moves the second one.
    arrow->FPoints = {at, at};
    arrow->CalculateLocation();
    return arrow;
}

// Each style field and the record field that keeps its default.
constexpr auto kArrowFields = [](auto& b, auto& a, auto& c, auto&& pair) {
    // Each pair call ties one TArrowStyle field to its configuration field. The list is given to
    // the record helpers only as its type, TFields.
    pair(b.Color, a.Color, c.ArrowToolColor);
    pair(b.LineSize, a.LineSize, c.ArrowToolLineSize);
    pair(b.ArrowSize, a.ArrowSize, c.ArrowToolArrowSize);
    pair(b.Opacity, a.Opacity, c.ArrowToolOpacity);
    pair(b.Style, a.Style, c.ArrowToolStyle);
    pair(b.Shadow, a.Shadow, c.ArrowToolShadow);
};
using TFields = decltype(kArrowFields);
} // namespace

// The descriptor is built on the first call and the same object is returned on every later call.
const TToolDescriptor& ArrowTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind::tkArrow,
        .Name = "Arrow",
        .Glyph = "tool-arrow",
        .Cursor = ":/editor/arrow.png",
        .Key = Qt::Key_A,
        .Create = &CreateArrow,
        .DefaultStyle = &FromRecord<TArrowStyle, TFields>,
        .StoreDefault = &StoreInRecord<TArrowStyle, TFields>,
        .CreateFrame = &NewFrame<TToolArrowFrame>,
        .Keeps = &KeepsArrow,
    };
    return tool;
}
