/*
 * Implements the document's operations on the shot picture, the layer collection, the crop, the
 * background colour and the cursor object, reporting each effect through its signals. Objects that
 * show what lies under them are re-rendered whenever the shot or their geometry changes; others
 * are re-rendered only when their rounded size changes. Removing hands the layer to the caller as
 * a unique_ptr with its index, and inserting clamps that index to the current count. Deleting and
 * restoring a numbered marker renumbers the other markers around it.
 */
#include "editor/document/ShotDocument.h"

#include "core/UConfiguration.h"
#include "editor/tools/ToolDescriptor.h"
#include "editor/tools/cursor/UToolCursor.h"
#include "enhance/EdgeEffect.h"
#include "enhance/UEnhance.h"
#include "platform/UScreenGrab.h"

#include <algorithm>

namespace {
bool IsOpaque(const Bitmap32& b) {
    // Each row ANDs all its pixels into an alpha mask, so 0xFF survives only if every alpha is
    // 0xFF. Alphas FF, FF, 80 leave 0x80, giving false. A bitmap with no rows counts as opaque.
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

TShotDocument::TShotDocument(TConfiguration& config)
    : FConfig(config), FBackgroundColor(config.EditorBackgroundColor) {
    // The grabbed cursor: one object of each shot; only its shadow is a default.
    FCursorObj = FLayers.Add<TToolCursor>(
        std::any_cast<TCursorStyle>(CursorTool().DefaultStyle(config, nullptr)));
    // A placeholder location that SetCursorParams replaces.
    FCursorObj->SetLocation({0, 0, 100, 100});
}

TShotDocument::~TShotDocument() {
    // The commands go first, so the layers they hold are released before the collection is
    // emptied.
    FHistory.clear();
    FLayers.Clear();
}

void TShotDocument::LoadShot(Bitmap32& screen, const TRect& captureRect, Bitmap32& shot) {
    // EnhanceShot writes its result into shot, and SetShot then takes that result.
    EnhanceShot(screen, captureRect, FConfig, shot);
    SetShot(shot, captureRect);
}

void TShotDocument::SetShot(const Bitmap32& shot, const TRect& captureRect) {
    FCaptureRect = captureRect;
    FShot.Assign(shot);
    // Shown blended over the canvas colour; a shot without any transparent pixel is
    // copied instead, which looks the same and repaints faster.
    FShot.SetDrawMode(IsOpaque(shot) ? TDrawMode::dmOpaque : TDrawMode::dmBlend);
    // Dependents re-render after ShotChanged, and CanvasChanged follows because the new shot's
    // size may differ.
    emit ShotChanged();
    RenderShotDependents();
    emit CanvasChanged();
}

void TShotDocument::ClearShot() {
    FShot.SetSize(0, 0);
    emit ShotChanged();
}

void TShotDocument::SetCaptureArea(const TShotSource& source, const TRect& rect, int dx, int dy) {
    *source.CaptureRect = rect;
    LoadShot(*source.Screen, *source.CaptureRect, *source.Shot);
    TranslateObjects(dx, dy);
}

void TShotDocument::RenderShotDependents() {
    ForEachObject(FLayers, [](TToolBase& object, int) {
        if (!object.Descriptor().RendersOnMove) return;
        // Changed before and after the re-render repaints both the old extent and the new one.
        object.Changed();
        object.PrepareBitmap();
        object.Changed();
    });
}

void TShotDocument::TranslateObjects(int dx, int dy) {
    // A zero shift skips the translation and the costly re-render.
    if (dx == 0 && dy == 0) return;
    // The crop moves with the objects: dx 20, dy 0 turns 0,0,200,100 into -20,0,180,100.
    if (FCrop) FCrop = FCrop->Translated(-dx, -dy);
    ForEachObject(FLayers, [&](TToolBase& object, int) {
        object.SetLocation(object.Location().Translated(-dx, -dy));
        for (TFloatPoint& p : object.FPoints)
            p = {p.X - dx, p.Y - dy};
    });
    // What lay under a redacted area has moved away from it.
    RenderShotDependents();
    emit GeometryChanged();
    emit CanvasChanged();
}

TRect TShotDocument::BitmapRect() const {
    int left = 0, right = 0, top = 0, bottom = 0;
    GetEdgeMargins(FConfig, left, right, top, bottom);
    // A capture of 800x600 with margins of 5 left, 5 right, 0 top and 10 bottom gives 0,0,810,610.
    return {0, 0, FCaptureRect.Width() + left + right, FCaptureRect.Height() + top + bottom};
}

TRect TShotDocument::CanvasRect() const {
    if (FCrop) return *FCrop;
    return ::CanvasRect(BitmapRect(), FLayers);
}

void TShotDocument::SetCrop(const std::optional<TRect>& crop) {
    FCrop = crop;
    emit CanvasChanged();
    emit Repaint();
}

void TShotDocument::Flatten(Bitmap32& dest) {
    FlattenCanvas(FShot, FLayers, CanvasRect(), color32::FromColor(FBackgroundColor), dest);
}

void TShotDocument::SetBackgroundColor(TColor color) {
    FBackgroundColor = color;
    // Stored in the configuration as well, so it becomes the default at the next opening.
    FConfig.EditorBackgroundColor = color;
    emit Repaint();
}

void TShotDocument::SetCursorVisible(bool visible) {
    // Emitted only when hiding, and before the object is hidden, so the view drops a selection of
    // it first.
    if (!visible) emit ObjectLeaving(FCursorObj);
    FCursorVisible = visible;
    FCursorObj->SetVisible(visible);
    emit CanvasChanged(); // a cursor at the shot's edge grows the canvas
    emit Repaint();
}

void TShotDocument::SetCursorParams(const Bitmap32& cursor, int x, int y) {
    const TCursorPlacement place =
        PlaceCursor(FCaptureRect, x, y, cursor.Width(), cursor.Height(), FConfig.IncludeCursor);
    FCursorObj->LoadPicture(cursor);
    // Without a cursor picture of its own there is nothing to place.
    SetCursorVisible(place.Visible && GetCursorSupport() == TCursorSupport::Picture);
    FCursorObj->SetLocation(place.Location);
    // The shadow is built last, from the loaded picture at its new location.
    FCursorObj->PrepareShadow();
    emit CanvasChanged();
}

void TShotDocument::Adopt(TToolBase* object) {
    // KeptBelow objects go to the back before the view hears of them.
    if (object->Descriptor().KeptBelow) object->SendToBack();
    emit ObjectAdded(object);
}

TToolBase* TShotDocument::AddObject(const TToolDescriptor& tool, TFloatPoint at,
                                    const std::any& style) {
    TToolBase* object = nullptr;
    // A descriptor without Create makes nothing: null is returned, but the cursor is still raised.
    if (tool.Create) {
        object = static_cast<TToolBase*>(
            FLayers.Insert(FLayers.Count(), tool.Create(style, FLayers, at)));
        Adopt(object);
    }
    // After every add, the cursor object stays above all others.
    FCursorObj->BringToFront();
    return object;
}

TToolBase* TShotDocument::PlaceObject(const TToolDescriptor& tool, const TFloatRect& location,
                                      const std::any& style) {
    if (!tool.Create) return nullptr;
    TToolBase* object = AddObject(tool, {location.Left, location.Top}, style);
    // Created at the top-left corner, then given its full location and rendered.
    object->SetLocation(location);
    object->PrepareBitmap();
    object->Changed();
    emit CanvasChanged();
    return object;
}

std::unique_ptr<TCustomLayer> TShotDocument::RemoveObject(TToolBase* object, int& index) {
    // Signalled before extraction, so the view can drop the object while it is still in the
    // collection.
    emit ObjectLeaving(object);
    index = object->Index();
    object->Changed();
    std::unique_ptr<TCustomLayer> held = FLayers.Extract(index);
    emit CanvasChanged();
    return held;
}

void TShotDocument::InsertObject(std::unique_ptr<TCustomLayer> object, int index) {
    TCustomLayer* raw = FLayers.Insert(std::min(index, FLayers.Count()), std::move(object));
    raw->Changed();
    emit CanvasChanged();
}

std::unique_ptr<TCustomLayer> TShotDocument::DeleteObject(TToolBase* object, int& index) {
    std::unique_ptr<TCustomLayer> held = RemoveObject(object, index);
    // The number is still readable because held keeps the object alive.
    if (object->Descriptor().Numbered) RenumberSequences(object->SequenceNumber());
    return held;
}

void TShotDocument::RestoreObject(std::unique_ptr<TCustomLayer> object, int index) {
    auto* back = static_cast<TToolBase*>(object.get());
    // Room is made before insertion, so the returning object itself is not shifted.
    if (back->Descriptor().Numbered) MakeRoomForSequence(FLayers, back->SequenceNumber());
    InsertObject(std::move(object), index);
}

void TShotDocument::RenderAfterGeometry(TToolBase* object) {
    const TFloatRect& l = object->Location();
    // A blurred area shows what lies under it; others re-render when resized.
    if (object->Descriptor().RendersOnMove ||
        RoundHalfEven(l.Width()) != object->Bitmap().Width() ||
        RoundHalfEven(l.Height()) != object->Bitmap().Height()) {
        object->PrepareBitmap();
        object->Changed();
    }
}

void TShotDocument::SetGeometry(TToolBase* object, const TFloatRect& location,
                                const std::vector<TFloatPoint>& points) {
    // Called first so the old area is repainted.
    object->Changed();
    object->FPoints = points;
    // With points given, the location is computed from them and the location argument goes unused.
    if (points.empty())
        object->SetLocation(location);
    else
        object->CalculateLocation();
    RenderAfterGeometry(object);
    object->Changed();
    emit GeometryChanged();
    emit CanvasChanged();
}

void TShotDocument::ObjectReshaped(TToolBase* object) {
    RenderAfterGeometry(object);
    emit CanvasChanged();
}

void TShotDocument::SetContent(TToolBase* object, const QString& content) {
    object->SetContent(content);
}

int TShotDocument::TopObjectIndex() const {
    // Searches from the top down and skips layers that are no TToolBase, such as the view's own
    // frame.
    for (int i = FLayers.Count() - 1; i >= 0; --i)
        if (dynamic_cast<const TToolBase*>(FLayers.Items(i))) return i;
    return -1;
}

void TShotDocument::Arrange(TToolBase* object, TArrangeCommand command) {
    // KeptBelow objects never change place.
    if (object->Descriptor().KeptBelow) return;
    // ArrangedIndex gets the current index, the topmost object's index and the highest
    // blurred-area index.
    MoveObject(object, ArrangedIndex(command, object->Index(), TopObjectIndex(),
                                     HighestBlurIndex(FLayers)));
}

void TShotDocument::MoveObject(TToolBase* object, int index) {
    object->SetIndex(index);
    emit Repaint();
}

int TShotDocument::NextSequenceNumber() const {
    return ::NextSequenceNumber(FLayers);
}

void TShotDocument::RenumberSequences(int deletedNumber) {
    ::RenumberSequences(FLayers, deletedNumber);
}
