/*
 * Registers the shape with the editor. Its descriptor creates a TToolShape from a style, reads and
 * writes its defaults through FromRecord and StoreInRecord using the field list below, builds its
 * frame and keeps shapes by KeepsBySize.
 */
#include "core/UConfiguration.h"
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/shape/UToolShape.h"
#include "editor/tools/shape/UToolShapeFrame.h"

namespace {
std::unique_ptr<TToolBase> CreateShape(const std::any& style, const TLayerCollection&,
                                       TFloatPoint) {
    // The pointer's point is not passed on, since the view sets the location.
    return std::make_unique<TToolShape>(StyleOf<TShapeStyle>(style));
}

// Each style field and the record field that keeps its default.
constexpr auto kShapeFields = [](auto& b, auto& a, auto& c, auto&& pair) {
    // Each line names one field in both styles and the configuration record field holding its
    // default. The lambda's type, TFields, is what the descriptor's templates receive.
    pair(b.BorderColor, a.BorderColor, c.ShapeToolBorderColor);
    pair(b.FillColor, a.FillColor, c.ShapeToolFillColor);
    pair(b.BorderSize, a.BorderSize, c.ShapeToolBorderSize);
    pair(b.Radius, a.Radius, c.ShapeToolRadius);
    pair(b.Opacity, a.Opacity, c.ShapeToolOpacity);
    pair(b.Style, a.Style, c.ShapeToolStyle);
    pair(b.Shadow, a.Shadow, c.ShapeToolShadowEnable);
};
using TFields = decltype(kShapeFields);
} // namespace

const TToolDescriptor& ShapeTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind::tkShape,
        .Name = "Shape",
        .Glyph = "tool-shape",
        .Cursor = ":/editor/shape.png",
        .Key = Qt::Key_S,
        .Create = &CreateShape,
        .DefaultStyle = &FromRecord<TShapeStyle, TFields>,
        .StoreDefault = &StoreInRecord<TShapeStyle, TFields>,
        .CreateFrame = &NewFrame<TToolShapeFrame>,
        .Keeps = &KeepsBySize,
    };
    return tool;
}
