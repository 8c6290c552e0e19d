#pragma once
// TImageView: shows one Bitmap32 at a scale with two offsets on a black background,
// nearest-neighbour or smooth, with bitmap layers above it and custom paint stages
// after them.
//
// Everything is in device pixels: the view's coordinates, its size, its mouse
// positions and the back buffer handed to paint stages. A view pixel is a screen
// pixel whatever Qt's device pixel ratio is, so a full-screen view maps screen
// pixels 1:1 to bitmap pixels at scale 1.

#include "gfx/BitmapLayer.h"

#include <functional>
#include <memory>
#include <vector>

#include <QPointF>
#include <QWidget>

enum class TResampler { rsNearest, rsSmooth };

struct TViewMouseArgs {
    Qt::MouseButton Button = Qt::NoButton; // the button that changed (press/release)
    Qt::MouseButtons Buttons;              // the buttons held
    Qt::KeyboardModifiers Shift;
    int X = 0; // view (device pixel) coordinates
    int Y = 0;
};

class TImageView : public QWidget {
    Q_OBJECT
public:
    using TMouseHandler = std::function<void(const TViewMouseArgs&)>;
    // Draws into the back buffer, in view coordinates, after the bitmap and layers.
    using TPaintStage = std::function<void(Bitmap32& buffer)>;

    explicit TImageView(QWidget* parent = nullptr);
    ~TImageView() override;

    // The shown picture. Call Changed() after writing to it.
    Bitmap32& Bitmap() { return FBitmap; }

    double Scale() const { return FScale; }
    double OffsetHorz() const { return FOffsetHorz; }
    double OffsetVert() const { return FOffsetVert; }
    void SetScale(double scale);
    void SetOffsets(double horz, double vert);
    TResampler Resampler() const { return FResampler; }
    void SetResampler(TResampler r);
    TColor32 Background() const { return FBackground; }
    void SetBackground(TColor32 c);

    // Layers are drawn in the order they were added; the view owns them.
    TBitmapLayer* AddLayer();
    void RemoveLayer(TBitmapLayer* layer);
    void AddPaintStage(TPaintStage stage);

    // Batches changes: the view repaints once, when the outermost EndUpdate runs.
    void BeginUpdate();
    void EndUpdate();
    // The picture, a layer or a stage's drawing changed: repaint.
    void Changed();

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

    TMouseHandler OnMouseDown;
    TMouseHandler OnMouseMove;
    TMouseHandler OnMouseUp;
    // After each frame reached the window.
    std::function<void()> OnPainted;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void PaintBuffer();
    void DrawBitmapNearest(const TRect& dest);
    void DrawBitmapSmooth(const TRect& dest);
    void DrawLayer(const TBitmapLayer& layer);
    TViewMouseArgs Args(const QMouseEvent* event) const;

    Bitmap32 FBitmap;
    Bitmap32 FBuffer;
    double FScale = 1;
    double FOffsetHorz = 0;
    double FOffsetVert = 0;
    TResampler FResampler = TResampler::rsNearest;
    TColor32 FBackground = 0xFF000000;
    std::vector<std::unique_ptr<TBitmapLayer>> FLayers;
    std::vector<TPaintStage> FStages;
    std::vector<int> FColumnMap; // source column of each view column, nearest path
    int FUpdateCount = 0;
    bool FDirty = true;
};
