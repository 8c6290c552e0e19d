#include "editor/view/UShot.h"

#include "core/UConfiguration.h"
#include "editor/frames/ToolFrame.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/view/SelectionStyle.h"
#include "editor/window/UShotInfo.h"
#include "enhance/EdgeEffect.h"
#include "enhance/UEnhance.h"
#include "platform/CursorTable.h"
#include "platform/UScreenGrab.h"

#include <algorithm>
#include <cmath>

#include <QScrollBar>

namespace {
bool IsOpaque(const Bitmap32& b) {
    for (int y = 0; y < b.Height(); ++y) {
        const TColor32* p = b.ScanLine(y);
        TColor32 all = 0xFF000000;
        for (int x = 0, n = b.Width(); x < n; ++x)
            all &= p[x];
        if ((all >> 24) != 0xFF) return false;
    }
    return true;
}
} // namespace

TShot::TShot(QWidget* parent, QWidget* panelProp, TConfiguration& config)
    : TScrollImageView(parent), FConfig(config), FPanelProp(panelProp),
      FShotInfoFrame(new TShotInfoFrame(this)), FBackgroundColor(config.EditorBackgroundColor) {
    FShotInfoFrame->FShot = this;
    Layers().SetOwner(this);
    SetOverSize(ShotOverSize);
    SetHFrameEx(FShotInfoFrame);
    SetBorder(true, BorderWidth, BorderColor);
    View()->SetResampler(TResampler::rsNearest); // the draft look: repaints stay cheap
    RegisterCursor(PanCursor, QStringLiteral(":/editor/pan.png"), 15, 15);
    // The tool cursors, numbered by tool id.
    for (const TToolDescriptor* tool : ToolDescriptors())
        if (*tool->Cursor)
            RegisterCursor(int(tool->Kind), QString::fromLatin1(tool->Cursor), tool->CursorHotX,
                           tool->CursorHotY);
    View()->SetViewCursor(ScreenCursor(PanCursor));
    View()->OnPaintBackground = [this](Bitmap32& buffer, const TRect& clip) {
        PaintShotBackground(buffer, clip);
    };
    View()->AddPaintStage([this](Bitmap32& buffer) { PaintCropVeil(buffer); });
    View()->setFocusPolicy(Qt::StrongFocus);

    FSelLayer = Layers().Add<TSelLayer>();
    FSelLayer->SetVisible(false);
    FSelLayer->SetMouseEvents(false);
    FSelLayer->OnUserChange = [this](TRubberbandLayer*) { SelLayerUserChange(); };

    FStyleTarget = std::make_unique<TSelectionStyle>(*this);
    FCursorObj = Layers().Add<TToolCursor>(std::any_cast<TCursorStyle>(DefaultStyle(CursorTool())));
    FCursorObj->SetLocation({0, 0, 100, 100});
    FCursorObj->OnMouseDown = [this](TCustomLayer* layer, const TMouseArgs& args) {
        if (OnLayerMouseDown) OnLayerMouseDown(layer, args);
    };
}

TShot::~TShot() {
    OnShowProp = nullptr;
    SetSelection(nullptr);
    Layers().OnChange = nullptr;
    Layers().Clear(); // before the view: objects still see their view while they go
}

void TShot::Adopt(TToolBase* object) {
    object->OnMouseDown = [this](TCustomLayer* layer, const TMouseArgs& args) {
        if (OnLayerMouseDown) OnLayerMouseDown(layer, args);
    };
    if (object->Descriptor().KeptBelow) object->SendToBack();
}

TToolBase* TShot::AddTool(int x, int y) {
    const TFloatRect at{double(x), double(y), double(x), double(y)};
    TToolBase* object = nullptr;
    const TToolDescriptor* tool = FindTool(FAddToolID);
    if (tool && tool->Create) {
        object = static_cast<TToolBase*>(Layers().Insert(
            Layers().Count(), tool->Create(DefaultStyle(*tool), Layers(), {at.Left, at.Top})));
        Adopt(object);
    }
    if (object) {
        // Set first: a picture that cannot be made leaves it to the gesture to drop.
        FAddToolObject = object;
        if (object->FPoints.empty()) object->SetLocation(at);
        object->PrepareBitmap();
        object->Changed();
        SetSelection(object);
    }
    FCursorObj->BringToFront();
    if (FSelLayer->Visible()) FSelLayer->BringToFront(); // the frame stays on top
    return object;
}

TStyleTarget& TShot::SelectionStyle() const {
    return *FStyleTarget;
}

std::any TShot::DefaultStyle(const TToolDescriptor& tool) const {
    return tool.DefaultStyle ? tool.DefaultStyle(FConfig, FToolSettings) : std::any();
}

TToolBase* TShot::PlaceObject(const TToolDescriptor& tool, const TFloatRect& location) {
    if (!tool.Create) return nullptr;
    auto* object = static_cast<TToolBase*>(
        Layers().Insert(Layers().Count(),
                        tool.Create(DefaultStyle(tool), Layers(), {location.Left, location.Top})));
    Adopt(object);
    object->SetLocation(location);
    object->PrepareBitmap();
    object->Changed();
    FCursorObj->BringToFront();
    if (FSelLayer->Visible()) FSelLayer->BringToFront();
    UpdateCanvasDimensions();
    return object;
}

void TShot::LoadImage(Bitmap32& screenImage, const TRect& captureRect, Bitmap32& shotImage) {
    EnhanceShot(screenImage, captureRect, FConfig, shotImage);
    ShowShot(shotImage, captureRect);
}

void TShot::ShowShot(const Bitmap32& shot, const TRect& captureRect) {
    FCaptureRect = captureRect;
    Bitmap().Assign(shot);
    // Shown blended over the canvas colour; a shot without any transparent pixel is
    // copied instead, which looks the same and repaints faster.
    Bitmap().SetDrawMode(IsOpaque(shot) ? TDrawMode::dmOpaque : TDrawMode::dmBlend);
    BitmapChanged();
    RenderShotDependents();
    UpdateCanvasDimensions();
}

void TShot::RenderShotDependents() {
    for (int i = 0; i < Layers().Count(); ++i) {
        auto* tool = dynamic_cast<TToolBase*>(Layers().Items(i));
        if (!tool || !tool->Descriptor().RendersOnMove) continue;
        tool->Changed();
        tool->PrepareBitmap();
        tool->Changed();
    }
}

void TShot::ClearImage() {
    Bitmap().SetSize(0, 0);
    BitmapChanged();
}

TRect TShot::GetBitmapRect() const {
    int left = 0, right = 0, top = 0, bottom = 0;
    GetEdgeMargins(FConfig, left, right, top, bottom);
    return {0, 0, FCaptureRect.Width() + left + right, FCaptureRect.Height() + top + bottom};
}

TRect TShot::GetCanvasRect() const {
    if (FCrop) return *FCrop;
    return CanvasRect(GetBitmapRect(), const_cast<TShot*>(this)->Layers());
}

void TShot::SetCrop(const std::optional<TRect>& crop) {
    FCrop = crop;
    UpdateCanvasDimensions();
    View()->Changed();
}

void TShot::PaintCropVeil(Bitmap32& buffer) {
    if (!FCrop) return;
    const TRect canvas = BitmapToControl(TFloatRect::From(*FCrop)).Rounded();
    ForEachPartOutside(View()->ClipRect().Intersected(buffer.BoundsRect()), canvas,
                       [&](const TRect& r) { PaintVeil(buffer, r); });
}

void TShot::GetCanvasImage(Bitmap32& dest) {
    SetSelection(nullptr);
    FlattenCanvas(Bitmap(), Layers(), GetCanvasRect(), color32::FromColor(FBackgroundColor), dest);
}

void TShot::UpdateCanvasDimensions() {
    const TRect r = GetCanvasRect();
    FShotInfoFrame->SetCanvasSize(r.Width(), r.Height());
    // The canvas colour reaches beyond the object that grew or shrank it.
    if (r != FPaintedCanvas) View()->Changed();
    FPaintedCanvas = r;
}

void TShot::TranslateLayers(int dx, int dy) {
    if (dx == 0 && dy == 0) return;
    if (FCrop) FCrop = FCrop->Translated(-dx, -dy);
    for (int i = 0; i < Layers().Count(); ++i) {
        auto* tool = dynamic_cast<TToolBase*>(Layers().Items(i));
        if (!tool) continue;
        tool->SetLocation(tool->Location().Translated(-dx, -dy));
        for (TFloatPoint& p : tool->FPoints)
            p = {p.X - dx, p.Y - dy};
    }
    // What lay under a redacted area has moved away from it.
    RenderShotDependents();
    UpdateSelLayer();
}

void TShot::SetCursorParams(const Bitmap32& cursor, int x, int y) {
    const TCursorPlacement place =
        PlaceCursor(FCaptureRect, x, y, cursor.Width(), cursor.Height(), FConfig.IncludeCursor);
    FCursorObj->LoadPicture(cursor);
    // Without a cursor picture of its own there is nothing to place.
    SetCursorVisible(place.Visible && GetCursorSupport() == TCursorSupport::Picture);
    FCursorObj->SetLocation(place.Location);
    FCursorObj->PrepareShadow();
}

void TShot::SetCursorVisible(bool visible) {
    FCursorVisible = visible;
    FCursorObj->SetVisible(visible);
}

void TShot::SetBackgroundColor(TColor color) {
    FBackgroundColor = color;
    FConfig.EditorBackgroundColor = color;
    View()->Changed();
}

void TShot::SetSelection(TToolBase* value) {
    if (value == FSelection) return;
    if (value) {
        FSelLayer->SetChildLayer(value);
        FSelLayer->SetVisible(true);
        FSelLayer->SetMouseEvents(true);
        FSelLayer->BringToFront();
        if (!value->FPoints.empty())
            FSelLayer->SetHandles(rhCenter);
        else if (value->FAllowResize)
            FSelLayer->SetHandles(rhCenter | rhSides | rhCorners | rhFrame);
        else
            FSelLayer->SetHandles(rhCenter | rhFrame);
        FSelection = value;
        ShowProp();
    } else {
        FSelLayer->SetVisible(false);
        FSelLayer->SetChildLayer(nullptr);
        FSelLayer->SetMouseEvents(false);
        FSelection = nullptr;
        ShowProp();
    }
}

void TShot::UpdateSelLayer() {
    if (FSelLayer->ChildLayer()) FSelLayer->SetChildLayer(FSelLayer->ChildLayer());
}

void TShot::ShowProp() {
    ClearPropertiesPanel(FPanelProp);
    if (!FSelection) {
        if (OnShowProp) OnShowProp(this);
        return;
    }
    const TToolDescriptor& tool = FSelection->Descriptor();
    if (!tool.CreateFrame || !FPanelProp) return;
    TToolFrame* frame = tool.CreateFrame(FPanelProp, *FStyleTarget);
    frame->Fill();
    frame->show();
    frame->repaint();
}

bool TShot::CanDeleteSelected() const {
    return FSelection && FSelection != FCursorObj;
}

void TShot::DeleteSelected() {
    if (!CanDeleteSelected()) return;
    if (FSelection->Descriptor().Numbered) RenumberSequences(FSelection->SequenceNumber());
    const int index = FSelection->Index();
    SetSelection(nullptr);
    Layers().Delete(index);
    UpdateCanvasDimensions();
}

void TShot::SetScale(double scale) {
    FFitMode = false;
    TScrollImageView::SetScale(scale);
    FShotInfoFrame->SetScale(Scale());
}

void TShot::ZoomAt(double scale, int x, int y) {
    const TFloatPoint under = ControlToBitmap({double(x), double(y)});
    SetScale(scale);
    const TFloatPoint now = BitmapToControl(under);
    Scroll(int(std::lround(now.X - x)), int(std::lround(now.Y - y)));
}

void TShot::ImageFitTo() {
    const TRect b = GetBitmapRect();
    if (b.IsEmpty()) return;
    // The viewport is the client area less the border and the scroll bars already.
    const int w = View()->ViewWidth(), h = View()->ViewHeight();
    const double sx = double(w - 2 * OverSize()) / b.Width();
    const double sy = double(h - 2 * OverSize()) / b.Height();
    // A shot the viewport shows whole at 100 % stays at 100 %, margins or not.
    const double s = b.Width() <= w && b.Height() <= h ? 1.0 : std::min({sx, sy, 1.0});
    if (s > 0) SetScale(s);
    ScrollToCenter(0, 0);
    FFitMode = true;
}

void TShot::resizeEvent(QResizeEvent* event) {
    TScrollImageView::resizeEvent(event);
    if (FFitMode) ImageFitTo();
}

int TShot::NextSequenceNumber() const {
    return ::NextSequenceNumber(const_cast<TShot*>(this)->Layers());
}

void TShot::RenumberSequences(int deletedNumber) {
    ::RenumberSequences(Layers(), deletedNumber);
}

void TShot::ArrangeSelection(TArrangeCommand command) {
    if (!FSelection || FSelection->Descriptor().KeptBelow) return;
    const int to =
        ArrangedIndex(command, FSelection->Index(), Layers().Count(), HighestBlurIndex(Layers()));
    FSelection->SetIndex(to);
    View()->Changed();
}

void TShot::StyleChanged(std::vector<TStyleChange> changes, TGesture gesture) {
    if (OnStyleChanged) OnStyleChanged(std::move(changes), gesture);
}

void TShot::TextEdited(TToolBase* text, const QString& before) {
    if (OnTextEdited) OnTextEdited(text, before);
}

bool TShot::IgnoresShadowOf(const TToolBase* object) const {
    if (FAddToolMode && FAddToolDragging && FAddToolObject == object) return true;
    return object == FSelection && FSelLayer->GetIgnoreShadow();
}

const Bitmap32& TShot::ShotBitmap() const {
    return const_cast<TShot*>(this)->Bitmap();
}

void TShot::RenderAfterGeometry(TToolBase* child) {
    const TFloatRect& l = child->Location();
    // A blurred area shows what lies under it; others re-render when resized.
    if (child->Descriptor().RendersOnMove || RoundHalfEven(l.Width()) != child->Bitmap().Width() ||
        RoundHalfEven(l.Height()) != child->Bitmap().Height()) {
        child->PrepareBitmap();
        child->Changed();
    }
}

void TShot::SelLayerUserChange() {
    if (TToolBase* child = FSelLayer->ChildTool()) RenderAfterGeometry(child);
    UpdateCanvasDimensions();
}

void TShot::SetObjectGeometry(TToolBase* object, const TFloatRect& location,
                              const std::vector<TFloatPoint>& points) {
    object->Changed();
    object->FPoints = points;
    if (points.empty())
        object->SetLocation(location);
    else
        object->CalculateLocation();
    RenderAfterGeometry(object);
    object->Changed();
    UpdateSelLayer();
    UpdateCanvasDimensions();
}

void TShot::PaintShotBackground(Bitmap32& buffer, const TRect& clip) {
    // The checkerboard around the canvas, the canvas colour around an opaque shot:
    // nothing is painted twice.
    const TRect canvas = BitmapToControl(TFloatRect::From(GetCanvasRect())).Rounded();
    ForEachPartOutside(clip, canvas, [&](const TRect& r) { PaintCheckerboard(buffer, r); });
    const TRect shot = Bitmap().DrawMode() == TDrawMode::dmOpaque
                           ? BitmapToControl(TFloatRect::From(Bitmap().BoundsRect())).Rounded()
                           : TRect{};
    const TColor32 colour = color32::FromColor(FConfig.EditorBackgroundColor);
    ForEachPartOutside(canvas.Intersected(clip), shot,
                       [&](const TRect& r) { buffer.FillRect(r, colour); });
}
