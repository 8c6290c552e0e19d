#include "editor/tools/arrow/UToolArrow.h"

#include "core/UConfiguration.h"
#include "editor/view/ToolHost.h"
#include "editor/tools/arrow/UToolArrowFrame.h"

TToolArrow::TToolArrow(TConfiguration& config)
    : TToolBase(config), FColor(config.ArrowToolColor), FLineSize(config.ArrowToolLineSize),
      FArrowSize(config.ArrowToolArrowSize), FOpacity(config.ArrowToolOpacity),
      FStyle(config.ArrowToolStyle) {
    FShadowEnable = config.ArrowToolShadow;
    SetAlphaHit(true);
    FPoints = {{0, 0}, {100, 100}};
    CalculateLocation();
}

void TToolArrow::CalculateLocation() {
    SetLocation(ArrowLocation(FPoints[0], FPoints[1], ArrowMargin(Style())));
}

void TToolArrow::DrawOut(const TFloatRect&, TFloatPoint to) {
    FPoints[1] = to;
    CalculateLocation();
}

void TToolArrow::PrepareBitmap() {
    // A larger head may need more room than the location has.
    if (!(ArrowLocation(FPoints[0], FPoints[1], ArrowMargin(Style())) == Location()))
        CalculateLocation();
    TToolBase::PrepareBitmap();
    const TFloatRect& l = Location();
    RenderArrow(Bitmap(), Style(), ArrowLocalPoint(FPoints[0], l), ArrowLocalPoint(FPoints[1], l));
    FShadow.SetMasterAlpha(FOpacity);
    if (!GetIgnoreShadow()) PrepareShadow();
}

void TToolArrow::ShowProp() {
    TToolBase::ShowProp();
    auto* frame = new TToolArrowFrame(nullptr);
    frame->FArrow = this;
    ShowFrame(frame);
    frame->Fill();
    PropShown();
}

void TToolArrow::SetColor(TColor32 color) {
    ChangeStyle(FColor, color, &Config().ArrowToolColor);
}

void TToolArrow::SetLineSize(int size) {
    ChangeStyle(FLineSize, size, &Config().ArrowToolLineSize);
    UpdateSelLayer();
}

void TToolArrow::SetArrowSize(int size) {
    ChangeStyle(FArrowSize, size, &Config().ArrowToolArrowSize);
    UpdateSelLayer();
}

void TToolArrow::SetOpacity(int opacity) {
    ChangeStyle(FOpacity, opacity, &Config().ArrowToolOpacity);
}

void TToolArrow::SetStyle(int style) {
    ChangeStyle(FStyle, style, &Config().ArrowToolStyle);
}

bool* TToolArrow::ShadowDefault() {
    return &Config().ArrowToolShadow;
}

void TToolArrow::CopyStyleTo(TToolBase& other) const {
    TToolBase::CopyStyleTo(other);
    auto& arrow = static_cast<TToolArrow&>(other);
    arrow.FColor = FColor;
    arrow.FLineSize = FLineSize;
    arrow.FArrowSize = FArrowSize;
    arrow.FOpacity = FOpacity;
    arrow.FStyle = FStyle;
}

void TToolArrow::UpdateSelLayer() {
    if (TToolHost* host = GetHost()) host->UpdateSelLayer();
}

std::unique_ptr<TToolBase> TToolArrow::CreateLike() const {
    return std::make_unique<TToolArrow>(Config());
}
