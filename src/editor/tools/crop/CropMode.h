#pragma once
// TCropMode: the crop tool while it is armed. A drag on the shot shows a rectangle with
// handles, the rest of the view veiled; the handles and a drag inside adjust it, a drag
// elsewhere starts a new one. Enter makes the canvas that rectangle (one step of the
// history); Escape leaves everything as it was. Enter without a rectangle does nothing.

#include "editor/view/ToolMode.h"
#include "gfx/FloatRect.h"
#include "gfx/RubberbandLayer.h"

class TShot;

// The rectangle being cropped to: the rubber band's frame and handles over a veil of
// everything outside it.
class TCropFrame : public TRubberbandLayer {
public:
    void Paint(Bitmap32& buffer, const TRect& clip) override;
    std::optional<TRect> PaintBounds() const override { return std::nullopt; }
};

class TCropMode : public TToolMode {
public:
    explicit TCropMode(TShot& shot) : FShot(shot) {}

    void MouseDown(const TMouseArgs& args, TCustomLayer* layer) override;
    void MouseMove(const TMouseArgs& args) override;
    void MouseUp(const TMouseArgs& args) override;
    bool KeyDown(const TKeyArgs& args) override;
    bool Finished() const override { return FFinished; }
    void Leave() override;

    // The rectangle on the view (bitmap units), null before a drag.
    const TCropFrame* Frame() const { return FFrame; }

private:
    TFloatPoint BitmapPoint(const TMouseArgs& args) const;
    void Apply();
    void RemoveFrame();

    TShot& FShot;
    TCropFrame* FFrame = nullptr; // owned by the view's layers
    TFloatPoint FPress;
    bool FDragging = false;
    bool FFinished = false;
};
