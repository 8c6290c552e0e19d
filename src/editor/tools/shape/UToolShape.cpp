#include "editor/tools/shape/UToolShape.h"

#include "core/UConfiguration.h"
#include "editor/tools/shape/UToolShapeFrame.h"

#include <algorithm>

TToolShape::TToolShape(TConfiguration& config)
    : TToolBase(config), FBorderColor(config.ShapeToolBorderColor),
      FFillColor(config.ShapeToolFillColor), FBorderSize(config.ShapeToolBorderSize),
      FRadius(config.ShapeToolRadius), FOpacity(config.ShapeToolOpacity),
      FStyle(config.ShapeToolStyle) {
    FShadowEnable = config.ShapeToolShadowEnable;
}

TFigureStyle TToolShape::Figure() const {
    const TColor32 alpha = TColor32(std::clamp(FOpacity, 0, 255)) << 24;
    return {FBorderColor, (FFillColor & 0x00FFFFFF) | alpha, FBorderSize, FRadius, FStyle,
            FOpacity > 0};
}

void TToolShape::PrepareBitmap() {
    TToolBase::PrepareBitmap();
    PaintFigure(Bitmap(), Figure());
    if (!GetIgnoreShadow()) PrepareShadow();
}

void TToolShape::ShowProp() {
    TToolBase::ShowProp();
    auto* frame = new TToolShapeFrame(nullptr);
    frame->FShape = this;
    ShowFrame(frame);
    frame->Fill();
    PropShown();
}

void TToolShape::SetBorderColor(TColor32 color) {
    ChangeStyle(FBorderColor, color, &Config().ShapeToolBorderColor);
}

void TToolShape::SetFillColor(TColor32 color) {
    ChangeStyle(FFillColor, color, &Config().ShapeToolFillColor);
}

void TToolShape::SetBorderSize(int size) {
    ChangeStyle(FBorderSize, size, &Config().ShapeToolBorderSize);
}

void TToolShape::SetRadius(int radius) {
    ChangeStyle(FRadius, radius, &Config().ShapeToolRadius);
}

void TToolShape::SetOpacity(int opacity) {
    ChangeStyle(FOpacity, opacity, &Config().ShapeToolOpacity);
}

void TToolShape::SetStyle(int style) {
    ChangeStyle(FStyle, style, &Config().ShapeToolStyle);
}

bool* TToolShape::ShadowDefault() {
    return &Config().ShapeToolShadowEnable;
}

void TToolShape::CopyStyleTo(TToolBase& other) const {
    TToolBase::CopyStyleTo(other);
    auto& shape = static_cast<TToolShape&>(other);
    shape.FBorderColor = FBorderColor;
    shape.FFillColor = FFillColor;
    shape.FBorderSize = FBorderSize;
    shape.FRadius = FRadius;
    shape.FOpacity = FOpacity;
    shape.FStyle = FStyle;
}

std::unique_ptr<TToolBase> TToolShape::CreateLike() const {
    return std::make_unique<TToolShape>(Config());
}
