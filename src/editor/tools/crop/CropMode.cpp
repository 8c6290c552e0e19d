/*
 * Crop mode lets the user draw a crop rectangle over the shot in bitmap pixels. A left press
 * outside the rectangle starts a new one as a TCropFrame layer, added once and reused. Moves span
 * it from the press point, and a release with a width or height under one pixel removes it. Enter
 * applies the crop and records a TCropCommand; Escape just finishes the mode. Leaving the mode
 * removes the frame layer.
 */
#include "editor/tools/crop/CropMode.h"

#include "editor/document/EditorUndo.h"
#include "editor/view/UShot.h"

#include <algorithm>
#include <cmath>

void TCropFrame::Paint(Bitmap32& buffer, const TRect& clip) {
    // The area outside the rectangle is veiled first; the rubberband is then drawn on top.
    ForEachPartOutside(clip, GetAdjustedLocation().Rounded(),
                       [&](const TRect& r) { PaintVeil(buffer, r); });
    TRubberbandLayer::Paint(buffer, clip);
}

TFloatPoint TCropMode::BitmapPoint(const TMouseArgs& args) const {
    const TFloatPoint p = FShot.ControlToBitmap({double(args.X), double(args.Y)});
    // Points are rounded to whole bitmap pixels, so the rectangle's edges fall on pixels.
    return {std::round(p.X), std::round(p.Y)};
}

void TCropMode::MouseDown(const TMouseArgs& args, TCustomLayer* layer) {
    if (args.Button != Qt::LeftButton) return;
    // A press on the rectangle moves or resizes it (the frame took the press itself).
    if (FFrame && layer == FFrame) return;
    // Clearing the listener makes the layers stop sending this press to any other layer.
    FShot.Layers().SetMouseListener(nullptr); // the press is the new rectangle's
    if (!FFrame) FFrame = FShot.Layers().Add<TCropFrame>();
    // Moving or resizing the rectangle by hand repaints the view.
    FFrame->OnUserChange = [this](TRubberbandLayer*) { FShot.View()->Changed(); };
    FPress = BitmapPoint(args);
    // The rectangle starts with zero size at the press point.
    FFrame->SetLocation({FPress.X, FPress.Y, FPress.X, FPress.Y});
    FDragging = true;
    FShot.View()->Changed();
}

void TCropMode::MouseMove(const TMouseArgs& args) {
    if (!FDragging || !FFrame) return;
    const TFloatPoint p = BitmapPoint(args);
    // min and max let the drag go in any direction: a press at (50, 40) and a pointer at (10, 60)
    // give the rectangle (10, 40, 50, 60).
    FFrame->SetLocation({std::min(FPress.X, p.X), std::min(FPress.Y, p.Y), std::max(FPress.X, p.X),
                         std::max(FPress.Y, p.Y)});
    FShot.View()->Changed();
}

void TCropMode::MouseUp(const TMouseArgs& args) {
    if (args.Button != Qt::LeftButton || !FDragging) return;
    FDragging = false;
    // A click without a drag leaves no rectangle.
    if (FFrame && (FFrame->Location().Width() < 1 || FFrame->Location().Height() < 1))
        RemoveFrame();
}

bool TCropMode::KeyDown(const TKeyArgs& args) {
    switch (args.Key) {
    case Qt::Key_Escape:
        FFinished = true;
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Auto-repeat and presses during a drag are ignored, but the key is still reported as
        // handled.
        if (!args.AutoRepeat && !FDragging) Apply();
        return true;
    default:
        return false;
    }
}

void TCropMode::Apply() {
    if (!FFrame) return;
    // An empty result leaves the rectangle in place and the mode open.
    const TRect crop = CropRect(FShot.GetCanvasRect(), FFrame->Location());
    if (crop.IsEmpty()) return;
    // The crop in force before is kept so the command can undo back to it.
    const std::optional<TRect> before = FShot.Crop();
    RemoveFrame();
    FShot.SetCrop(crop);
    // The command is sent only when a handler is attached; the crop is applied either way.
    if (FShot.OnCommand)
        FShot.OnCommand(std::make_unique<TCropCommand>(FShot.Document(), before, crop));
    FFinished = true;
}

void TCropMode::Leave() {
    // The rectangle layer is removed when the mode ends, whether or not a crop was applied.
    RemoveFrame();
}

void TCropMode::RemoveFrame() {
    if (!FFrame) return;
    // The layer is deleted by its index in the collection, and the pointer is cleared so later
    // calls see no frame.
    FShot.Layers().Delete(FFrame->Index());
    FFrame = nullptr;
    FShot.View()->Changed();
}
