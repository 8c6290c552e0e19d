#pragma once
// TShot: the annotation editor's view of its shot document. It shows the document's
// shot in a scrollable, zoomable image view with a 3-pixel border and the document's
// objects above it, with its own selection layer among them; it owns the selection,
// the zoom and the cursors, decides which properties frame the editor's panel shows,
// and turns the user's gestures into the document's operations. The document's
// signals tell it what to repaint.
//
// The view receives the configuration record and the images it works on; it reads
// no globals. Its document operations below are forwards to the document.

#include "editor/document/ShotDocument.h"
#include "editor/frames/StyleTarget.h"
#include "editor/view/ToolHost.h"
#include "editor/view/USelLayer.h"
#include "gfx/ScrollImageView.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QUndoCommand;
struct TConfiguration;
class TShotInfoFrame;
class TToolCursor;
class TSelectionStyle;

class TShot : public TScrollImageView, public TToolHost {
    Q_OBJECT
public:
    // Numbers of the view's cursors in the cursor table; the tool cursors use the
    // tools' ids.
    static constexpr int PanCursor = 998;
    static constexpr int BorderWidth = 3;
    static constexpr TColor32 BorderColor = 0xFF4A4A4A;
    static constexpr int ShotOverSize = 20;

    // panelProp: the editor's properties panel; config: the record the view reads the
    // tools' defaults from and writes them to. The view makes and keeps its document.
    TShot(QWidget* parent, QWidget* panelProp, TConfiguration& config);
    ~TShot() override;

    TConfiguration& Config() const { return FConfig; }
    TShotDocument& Document() const { return *FDocument; }
    TSelLayer* SelLayer() const { return FSelLayer; }
    TToolCursor* CursorObj() const { return FDocument->CursorObj(); }
    TShotInfoFrame* ShotInfoFrame() const { return FShotInfoFrame; }
    QWidget* PanelProp() const { return FPanelProp; }

    // Enhances captureRect of screenImage into shotImage and shows it.
    void LoadImage(Bitmap32& screenImage, const TRect& captureRect, Bitmap32& shotImage) {
        FDocument->LoadShot(screenImage, captureRect, shotImage);
    }
    // Shows shot as it is (already enhanced), for the capture rectangle it came from.
    void ShowShot(const Bitmap32& shot, const TRect& captureRect) {
        FDocument->SetShot(shot, captureRect);
    }
    void ClearImage() { FDocument->ClearShot(); }

    TRect GetBitmapRect() const { return FDocument->BitmapRect(); }
    TRect GetCanvasRect() const { return FDocument->CanvasRect(); }
    // Flattens the canvas into dest (deselects first; dest comes out opaque and
    // exactly the canvas size).
    void GetCanvasImage(Bitmap32& dest);
    // Shows the canvas's size and repaints when it changed.
    void UpdateCanvasDimensions();
    // The canvas a crop fixed (shown veiled outside), none while it grows.
    const std::optional<TRect>& Crop() const { return FDocument->Crop(); }
    void SetCrop(const std::optional<TRect>& crop) { FDocument->SetCrop(crop); }
    void TranslateLayers(int dx, int dy) { FDocument->TranslateObjects(dx, dy); }
    void SetCursorParams(const Bitmap32& cursor, int x, int y) {
        FDocument->SetCursorParams(cursor, x, y);
    }
    void SetCursorVisible(bool visible) { FDocument->SetCursorVisible(visible); }
    bool CursorVisible() const { return FDocument->CursorVisible(); }
    TColor BackgroundColor() const { return FDocument->BackgroundColor(); }
    void SetBackgroundColor(TColor color) { FDocument->SetBackgroundColor(color); }

    // Creates an object of class T from args (none: its tool's default style) on top
    // (a blurred area goes to the bottom).
    template <class T, class... A> T* AddObject(A&&... args) {
        if constexpr (sizeof...(A) == 0)
            return FDocument->AddObject<T>(
                std::any_cast<typename T::TStyleType>(DefaultStyle(T().Descriptor())));
        else
            return FDocument->AddObject<T>(std::forward<A>(args)...);
    }
    // The style a new object of tool starts with: the tool's defaults.
    std::any DefaultStyle(const TToolDescriptor& tool) const;

    // Creates the object of FAddToolID at bitmap point (x, y), as a press of the
    // add-tool gesture does: a zero-size object there (an arrow with both points on
    // it, a marker numbered next and sized around it, a blurred area at the bottom),
    // selected; the cursor object comes to the top. Returns the object, or null for
    // an id without one.
    TToolBase* AddTool(int x, int y);
    // Places a new object of tool at location, rendered and not selected, as a finished
    // add-tool gesture leaves it (a blurred area at the bottom). Null for a tool that
    // makes none.
    TToolBase* PlaceObject(const TToolDescriptor& tool, const TFloatRect& location);
    void SetObjectGeometry(TToolBase* object, const TFloatRect& location,
                           const std::vector<TFloatPoint>& points) {
        FDocument->SetGeometry(object, location, points);
    }

    TToolBase* Selection() const { return FSelection; }
    void SetSelection(TToolBase* value);
    void UpdateSelLayer() override;
    // Puts the selection's frame, built by its tool, into the panel; without a
    // selection the shot's own frame (OnShowProp builds it).
    void ShowProp();
    bool CanDeleteSelected() const;
    void DeleteSelected();
    // Zooms so that the shot fits the viewport, never above 100 %, and keeps it so
    // when the view is resized, until another scale is set.
    void ImageFitTo();
    bool FitMode() const { return FFitMode; }
    // The scale, with the info frame's read-out.
    void SetScale(double scale);
    // The scale, keeping the bitmap point under viewport point (x, y) where it is.
    void ZoomAt(double scale, int x, int y);
    int NextSequenceNumber() const { return FDocument->NextSequenceNumber(); }
    void RenumberSequences(int deletedNumber) { FDocument->RenumberSequences(deletedNumber); }
    void ArrangeSelection(TArrangeCommand command);

    // The tools' defaults beyond the record (may be null); the caller keeps them.
    void SetToolSettings(TKeyedSettings* settings) { FToolSettings = settings; }
    // What the selection's frame changes (the selection's style).
    TStyleTarget& SelectionStyle() const;

    // TToolHost
    QWidget* PropertiesPanel() const override { return FPanelProp; }
    bool IgnoresShadowOf(const TToolBase* object) const override;
    const Bitmap32& ShotBitmap() const override;
    TKeyedSettings* ToolSettings() const { return FToolSettings; }
    // The user changed objects' styles (TSelectionStyle); gesture: the frame's gesture
    // they belong to, 0 for "Apply To All".
    void StyleChanged(std::vector<TStyleChange> changes, TGesture gesture);
    void TextEdited(TToolBase* text, const QString& before) override;

    // The add-tool gesture's state (driven by the view's interaction).
    bool FAddToolMode = false;
    int FAddToolID = 0;
    bool FAddToolDragging = false;
    TToolBase* FAddToolObject = nullptr;

    // Builds the shot's own properties frame in the panel (the editor's).
    std::function<void(TShot* sender)> OnShowProp;
    // The mouse-down event every object gets (the view's interaction sets it).
    TCustomLayer::TLayerMouseEvent OnLayerMouseDown;
    std::function<void(TShot* sender)> OnAddToolEnd;
    // The user changed objects' styles or a text's words (for the undo history).
    std::function<void(std::vector<TStyleChange>&& changes, TGesture gesture)> OnStyleChanged;
    std::function<void(TToolBase* text, const QString& before)> OnTextEdited;
    // A change a tool made to the document, already done, for the undo history.
    std::function<void(std::unique_ptr<QUndoCommand> command)> OnCommand;

    // The first paint stage: checkerboard, then the canvas in the background colour.
    void PaintShotBackground(Bitmap32& buffer, const TRect& clip);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ConnectDocument();
    void Adopt(TToolBase* object);
    void SelLayerUserChange();
    void PaintCropVeil(Bitmap32& buffer);

    TConfiguration& FConfig;
    std::unique_ptr<TShotDocument> FDocument;
    TKeyedSettings* FToolSettings = nullptr;
    std::unique_ptr<TSelectionStyle> FStyleTarget;
    QWidget* FPanelProp;
    TShotInfoFrame* FShotInfoFrame;
    TSelLayer* FSelLayer;
    TToolBase* FSelection = nullptr;
    bool FFitMode = false;
    TRect FPaintedCanvas;
};
