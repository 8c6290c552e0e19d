#pragma once
// TImageView: shows one Bitmap32 at a scale with two offsets, with a collection of
// layers above it and custom paint stages after them. The background is a colour,
// or whatever a custom first stage paints; the bitmap is drawn with its draw mode
// (opaque or blended), nearest-neighbour or smooth.
//
// Everything is in device pixels: the view's coordinates, its size, its mouse
// positions and the back buffer handed to paint stages. A view pixel is a screen
// pixel whatever Qt's device pixel ratio is, so a full-screen view maps screen
// pixels 1:1 to bitmap pixels at scale 1.
//
// Mouse presses, moves and releases go to the layers first (the topmost visible
// layer under the pointer, or the one pressed until the release), then to the
// view's handlers with that layer. A change of one layer repaints only the part of
// the buffer it covers.

#include "gfx/LayerCollection.h"

#include <functional>
#include <optional>
#include <vector>

#include <QPointF>
#include <QWidget>

enum class TResampler { rsNearest, rsSmooth };

struct TWheelArgs {
    int Delta = 0; // vertical wheel turn, in eighths of a degree (120 a notch)
    Qt::KeyboardModifiers Shift;
    int X = 0;
    int Y = 0;
};

struct TKeyArgs {
    int Key = 0; // Qt::Key
    Qt::KeyboardModifiers Shift;
    bool AutoRepeat = false;
};

class TImageView : public QWidget {
    Q_OBJECT
public:
    // layer: the layer that took the event, or none.
    using TMouseHandler = std::function<void(const TMouseArgs& args, TCustomLayer* layer)>;
    // Draws into the back buffer, in view coordinates, after the bitmap and layers.
    using TPaintStage = std::function<void(Bitmap32& buffer)>;
    // Replaces the background fill; draws only inside clip.
    using TBackgroundStage = std::function<void(Bitmap32& buffer, const TRect& clip)>;

    explicit TImageView(QWidget* parent = nullptr);
    ~TImageView() override;

    // The shown picture. Call Changed() after writing to it.
    Bitmap32& Bitmap() { return *FBitmap; }
    const Bitmap32& Bitmap() const { return *FBitmap; }
    TLayerCollection& Layers() { return *FLayers; }
    const TLayerCollection& Layers() const { return *FLayers; }
    // Shows a picture and layers kept elsewhere (a document's) instead of the view's
    // own; null: the view's own again. They must stay until the view shows others or
    // goes; the view repaints on their layers' changes meanwhile.
    void Show(Bitmap32* bitmap, TLayerCollection* layers);

    double Scale() const { return FScale; }
    double OffsetHorz() const { return FOffsetHorz; }
    double OffsetVert() const { return FOffsetVert; }
    void SetScale(double scale);
    void SetOffsets(double horz, double vert);
    TResampler Resampler() const { return FResampler; }
    void SetResampler(TResampler r);
    TColor32 Background() const { return FBackground; }
    void SetBackground(TColor32 c);

    void AddPaintStage(TPaintStage stage);
    TBackgroundStage OnPaintBackground;

    // Batches changes: the view repaints once, when the outermost EndUpdate runs.
    void BeginUpdate();
    void EndUpdate();
    // The picture, a layer or a stage's drawing changed: repaint everything, or
    // only a rectangle of the viewport.
    void Changed();
    void Changed(const TRect& area);
    // The part of the buffer the paint in progress renews (stages paint only there).
    const TRect& ClipRect() const { return FClip; }

    // Size in view coordinates (device pixels).
    int ViewWidth() const;
    int ViewHeight() const;
    // View point to bitmap point and back (no rounding).
    QPointF ControlToBitmap(QPointF p) const;
    QPointF BitmapToControl(QPointF p) const;
    TFloatRect BitmapToControl(const TFloatRect& r) const;

    // The last painted frame (what the screen shows), in view coordinates.
    const Bitmap32& Buffer() const { return FBuffer; }
    // The back buffer's storage, to hand its memory from view to view (a fresh
    // full-screen buffer costs more in page faults than painting it).
    Bitmap32& BufferStorage() { return FBuffer; }
    // Builds the back buffer now if it is out of date (paintEvent does it otherwise).
    void UpdateBuffer();
    // Runs every stage into dest: the bitmap stretched into destRect, the layers
    // and stages at that scale and shift.
    void PaintTo(Bitmap32& dest, const TRect& destRect);

    // The view's own cursor, shown wherever no layer under the pointer has one.
    void SetViewCursor(const QCursor& cursor);

    TMouseHandler OnMouseDown; // a double click arrives as a press with DoubleClick
    TMouseHandler OnMouseMove;
    TMouseHandler OnMouseUp;
    // Wheel and keys: true when handled; unhandled ones go to the parent.
    std::function<bool(const TWheelArgs&)> OnMouseWheel;
    std::function<bool(const TKeyArgs&)> OnKeyDown;
    std::function<bool(const TKeyArgs&)> OnKeyUp;
    // After each frame reached the window.
    std::function<void()> OnPainted;
    // A mouse, wheel or key handler ran out of memory: the failure ends here instead
    // of unwinding through the event loop, and this takes back what the input began.
    // Without it the failure goes on.
    std::function<void()> OnOutOfMemory;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void PaintBuffer(Bitmap32& target, const TRect& clip);
    void PaintBand(Bitmap32& target, const TRect& clip);
    void DrawBitmapNearest(Bitmap32& target, const TRect& dest);
    void DrawBitmapSmooth(Bitmap32& target, const TRect& dest);
    void SyncLayers();
    void LayersChanged(const std::optional<TRect>& area);
    void UpdateCursor(TCustomLayer* layer);
    void MouseDownAt(const QMouseEvent* event, bool doubleClick);
    TMouseArgs Args(const QMouseEvent* event, bool doubleClick) const;
    template <class F> void Guarded(F&& handler);

    Bitmap32 FOwnBitmap;
    Bitmap32 FBuffer;
    TLayerCollection FOwnLayers;
    Bitmap32* FBitmap = &FOwnBitmap;
    TLayerCollection* FLayers = &FOwnLayers;
    double FScale = 1;
    double FOffsetHorz = 0;
    double FOffsetVert = 0;
    TResampler FResampler = TResampler::rsNearest;
    TColor32 FBackground = 0xFF000000;
    std::vector<TPaintStage> FStages;
    int FUpdateCount = 0;
    bool FDirty = true;                // everything
    TRect FDirtyArea;                  // else this part, if not empty
    TRect FClip;                       // of the paint in progress
    std::optional<QCursor> FOwnCursor; // kept while a layer's cursor shows
};
