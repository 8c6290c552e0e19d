#include "core/UConfiguration.h"
#include "editor/tools/ToolDefaults.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/shape/UToolShape.h"
#include "editor/tools/shape/UToolShapeFrame.h"

namespace {
std::unique_ptr<TToolBase> CreateShape(const std::any& style, const TLayerCollection&,
                                       TFloatPoint) {
    return std::make_unique<TToolShape>(StyleOf<TShapeStyle>(style));
}

std::any DefaultShape(const TConfiguration& c, const TKeyedSettings*) {
    return TShapeStyle{c.ShapeToolBorderColor, c.ShapeToolFillColor, c.ShapeToolBorderSize,
                       c.ShapeToolRadius,      c.ShapeToolOpacity,   c.ShapeToolStyle,
                       c.ShapeToolShadowEnable};
}

void StoreShape(const std::any& before, const std::any& after, TConfiguration& c, TKeyedSettings*) {
    const auto &b = StyleOf<TShapeStyle>(before), &a = StyleOf<TShapeStyle>(after);
    StoreChanged(b.BorderColor, a.BorderColor, c.ShapeToolBorderColor);
    StoreChanged(b.FillColor, a.FillColor, c.ShapeToolFillColor);
    StoreChanged(b.BorderSize, a.BorderSize, c.ShapeToolBorderSize);
    StoreChanged(b.Radius, a.Radius, c.ShapeToolRadius);
    StoreChanged(b.Opacity, a.Opacity, c.ShapeToolOpacity);
    StoreChanged(b.Style, a.Style, c.ShapeToolStyle);
    StoreChanged(b.Shadow, a.Shadow, c.ShapeToolShadowEnable);
}
} // namespace

const TToolDescriptor& ShapeTool() {
    static const TToolDescriptor tool{
        .Kind = TToolKind::tkShape,
        .Name = "Shape",
        .Glyph = "tool-shape",
        .Cursor = ":/editor/shape.png",
        .Key = Qt::Key_S,
        .Create = &CreateShape,
        .DefaultStyle = &DefaultShape,
        .StoreDefault = &StoreShape,
        .CreateFrame = &NewFrame<TToolShapeFrame>,
        .Keeps = &KeepsBySize,
    };
    return tool;
}
