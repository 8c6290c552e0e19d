/*
 * Builds the editor view around a TShotDocument it owns. The constructor ties the image view to
 * the document's shot and layers, registers cursors and paint stages, inserts the selection layer
 * and connects the document's signals, so document changes drive deselection, the canvas read-out
 * and repaints. FSelection is set only in SetSelection, which also sets FSelLayer's child and
 * rebuilds the panel through ShowProp. Object operations forward to the document, while style and
 * text edits leave through callbacks. The destructor's order matters: callbacks, selection and
 * signals go first, then history and layers, and the view's bitmap last.
 */
#include "editor/view/UShot.h"

#include "core/UConfiguration.h"
#include "editor/frames/ToolFrame.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "editor/view/SelectionStyle.h"
#include "editor/window/UShotInfo.h"
#include "platform/CursorTable.h"

#include <algorithm>
#include <cmath>

#include <QScrollBar>

TShot::TShot(QWidget* parent, QWidget* panelProp, TConfiguration& config)
    : TScrollImageView(parent), FConfig(config), FDocument(std::make_unique<TShotDocument>(config)),
      FPanelProp(panelProp), FShotInfoFrame(new TShotInfoFrame(this)) {
    // The info frame keeps a pointer back to this view.
    FShotInfoFrame->FShot = this;
    View()->Show(&FDocument->Shot(), &FDocument->Layers());
    Layers().SetOwner(this);
    // A margin of 20 px around the shot; ImageFitTo subtracts it on both sides.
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

    // The selection frame: a layer of the view's own, below the objects until the
    // first selection brings it to the top.
    FSelLayer = static_cast<TSelLayer*>(Layers().Insert(0, std::make_unique<TSelLayer>()));
    FSelLayer->SetVisible(false);
    FSelLayer->SetMouseEvents(false);
    // The user dragged or resized the frame; SelLayerUserChange reports it to the document.
    FSelLayer->OnUserChange = [this](TRubberbandLayer*) { SelLayerUserChange(); };

    FStyleTarget = std::make_unique<TSelectionStyle>(*this);
    // The cursor object gets the mouse-down hook here; objects added later get it through
    // ObjectAdded.
    Adopt(CursorObj());
    ConnectDocument();
}

void TShot::ConnectDocument() {
    TShotDocument* d = FDocument.get();
    connect(d, &TShotDocument::ObjectAdded, this, &TShot::Adopt);
    // A selected object leaving the document is deselected first, so neither FSelection nor the
    // frame keeps a removed object.
    connect(d, &TShotDocument::ObjectLeaving, this, [this](TToolBase* object) {
        if (FSelection == object) SetSelection(nullptr);
    });
    connect(d, &TShotDocument::GeometryChanged, this, &TShot::UpdateSelLayer);
    connect(d, &TShotDocument::CanvasChanged, this, &TShot::UpdateCanvasDimensions);
    connect(d, &TShotDocument::ShotChanged, this, &TShot::BitmapChanged);
    connect(d, &TShotDocument::Repaint, View(), qOverload<>(&TImageView::Changed));
    connect(d, &TShotDocument::Restored, this, [this](TToolBase* object) {
        // The frame shows the style put back.
        if ((object && object == FSelection) || (!object && !FSelection)) ShowProp();
    });
}

TShot::~TShot() {
    // Cleared so that the ShowProp inside SetSelection(nullptr) does not call the editor's builder
    // during teardown.
    OnShowProp = nullptr;
    SetSelection(nullptr);
    disconnect(FDocument.get(), nullptr, this, nullptr);
    disconnect(FDocument.get(), nullptr, View(), nullptr);
    // Before the view: objects, and the removed ones the history holds, still see
    // their view while they go.
    FDocument->History().clear();
    Layers().Clear();
    View()->Show(nullptr, nullptr);
}

void TShot::Adopt(TToolBase* object) {
    object->OnMouseDown = [this](TCustomLayer* layer, const TMouseArgs& args) {
        if (OnLayerMouseDown) OnLayerMouseDown(layer, args);
    };
}

TToolBase* TShot::AddTool(int x, int y) {
    // A zero-size rectangle at the press point.
    const TFloatRect at{double(x), double(y), double(x), double(y)};
    TToolBase* object = nullptr;
    if (const TToolDescriptor* tool = FindTool(FAddToolID))
        object = FDocument->AddObject(*tool, {at.Left, at.Top}, DefaultStyle(*tool));
    else
        CursorObj()->BringToFront();
    if (object) {
        // Set first: a picture that cannot be made leaves it to the gesture to drop.
        FAddToolObject = object;
        // An object drawn from points takes its location from the points; any other object gets
        // the zero-size rectangle.
        if (object->FPoints.empty()) object->SetLocation(at);
        object->PrepareBitmap();
        object->Changed();
        SetSelection(object);
    }
    // New objects land on top, so the frame is raised again above them.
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
    TToolBase* object = FDocument->PlaceObject(tool, location, DefaultStyle(tool));
    if (object && FSelLayer->Visible()) FSelLayer->BringToFront();
    return object;
}

void TShot::PaintCropVeil(Bitmap32& buffer) {
    if (!Crop()) return;
    // The crop is in bitmap coordinates; the veil covers each part of the visible buffer outside
    // its mapped rectangle.
    const TRect canvas = BitmapToControl(TFloatRect::From(*Crop())).Rounded();
    ForEachPartOutside(View()->ClipRect().Intersected(buffer.BoundsRect()), canvas,
                       [&](const TRect& r) { PaintVeil(buffer, r); });
}

void TShot::GetCanvasImage(Bitmap32& dest) {
    SetSelection(nullptr);
    FDocument->Flatten(dest);
}

void TShot::UpdateCanvasDimensions() {
    // FPaintedCanvas keeps the last canvas, so only a changed canvas repaints the whole view,
    // while the size read-out is updated on every call.
    const TRect r = GetCanvasRect();
    FShotInfoFrame->SetCanvasSize(r.Width(), r.Height());
    // The canvas colour reaches beyond the object that grew or shrank it.
    if (r != FPaintedCanvas) View()->Changed();
    FPaintedCanvas = r;
}

void TShot::SetSelection(TToolBase* value) {
    // Selecting the current object again returns at once and leaves the panel as it is.
    if (value == FSelection) return;
    if (value) {
        FSelLayer->SetChildLayer(value);
        FSelLayer->SetVisible(true);
        FSelLayer->SetMouseEvents(true);
        FSelLayer->BringToFront();
        // Point objects get only the centre handle, since TSelLayer paints their points as
        // handles; resizable objects get every handle; the rest can only be moved.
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
    // Setting the same child again refits the frame to the child's current location.
    if (FSelLayer->ChildLayer()) FSelLayer->SetChildLayer(FSelLayer->ChildLayer());
}

void TShot::ShowProp() {
    // The panel is emptied on every call; a tool without CreateFrame, or a missing panel, leaves
    // it empty.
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
    return FSelection && FSelection != CursorObj();
}

void TShot::DeleteSelected() {
    if (!CanDeleteSelected()) return;
    int index = 0;
    // The index the document reports back is not used.
    FDocument->DeleteObject(FSelection, index);
}

void TShot::SetScale(double scale) {
    // Any explicit scale leaves fit mode; ImageFitTo sets FFitMode only after its own SetScale
    // call for that reason.
    FFitMode = false;
    TScrollImageView::SetScale(scale);
    FShotInfoFrame->SetScale(Scale());
}

void TShot::ZoomAt(double scale, int x, int y) {
    // The bitmap point under the pointer is mapped back after zooming, and the view scrolls by the
    // difference: if it lands 100 px to the right, the view scrolls 100 px right.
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
    // For a viewport of 800 x 600 and a shot of 1520 x 560: sx = 760 / 1520 = 0.5, sy = 560 / 560
    // = 1.0, so s = min(0.5, 1.0, 1.0) = 0.5.
    const double sx = double(w - 2 * OverSize()) / b.Width();
    const double sy = double(h - 2 * OverSize()) / b.Height();
    // A shot the viewport shows whole at 100 % stays at 100 %, margins or not.
    const double s = b.Width() <= w && b.Height() <= h ? 1.0 : std::min({sx, sy, 1.0});
    // A viewport narrower than both margins gives s <= 0, which is never applied.
    if (s > 0) SetScale(s);
    ScrollToCenter(0, 0);
    FFitMode = true;
}

void TShot::resizeEvent(QResizeEvent* event) {
    TScrollImageView::resizeEvent(event);
    // Only in fit mode does a resize refit the shot.
    if (FFitMode) ImageFitTo();
}

void TShot::ArrangeSelection(TArrangeCommand command) {
    if (FSelection) FDocument->Arrange(FSelection, command);
}

void TShot::StyleChanged(std::vector<TStyleChange> changes, TGesture gesture) {
    if (OnStyleChanged) OnStyleChanged(std::move(changes), gesture);
}

void TShot::TextEdited(TToolBase* text, const QString& before) {
    if (OnTextEdited) OnTextEdited(text, before);
}

bool TShot::IgnoresShadowOf(const TToolBase* object) const {
    // The object being dragged out by the add-tool gesture loses its shadow, as does the selection
    // while its frame resizes it.
    if (FAddToolMode && FAddToolDragging && FAddToolObject == object) return true;
    return object == FSelection && FSelLayer->GetIgnoreShadow();
}

const Bitmap32& TShot::ShotBitmap() const {
    return FDocument->Shot();
}

void TShot::SelLayerUserChange() {
    if (TToolBase* child = FSelLayer->ChildTool())
        FDocument->ObjectReshaped(child);
    else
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
    const TColor32 colour = color32::FromColor(BackgroundColor());
    // Only the part of the canvas inside the clip is filled. For an opaque shot its rectangle is
    // left out; a non-opaque shot uses an empty rectangle, so the colour also lies under it.
    ForEachPartOutside(canvas.Intersected(clip), shot,
                       [&](const TRect& r) { buffer.FillRect(r, colour); });
}
