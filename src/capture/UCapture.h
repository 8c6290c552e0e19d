#pragma once
// TCaptureForm: the interactive capture. A borderless, always-on-top window over the
// whole root window shows a frozen, grey and darkened copy of the desktop; the window
// under the pointer lights up in true colours with a red frame; a click takes that
// window, a drag a free rectangle; the wheel zooms 1 to 8 times for pixel-exact
// work and the view pans when the pointer nears an edge; Escape cancels.
//
// The form coordinates small helpers: the window list, the selection layer, the
// zoom and pan state and the overlay painting.

#include "capture/CaptureSelection.h"
#include "capture/WindowList.h"
#include "capture/ZoomPan.h"
#include "core/TCapture.h"
#include "gfx/BitmapLayer.h"
#include "gfx/ImageView.h"

#include <memory>
#include <optional>
#include <vector>

#include <QDialog>

class QTimer;
struct TConfiguration;

// The settings the overlay follows.
struct TCaptureOptions {
    bool LargeCrosshair = false;
    bool ShowSize = false;
    bool IncludeCursor = false;
    bool CameraSound = false;
    static TCaptureOptions From(const TConfiguration& settings);
};

class TCaptureForm : public QDialog {
    Q_OBJECT
public:
    ~TCaptureForm() override;

    // Grabs the screen and the cursor and lets the user pick: the grab, the cursor, its
    // position and the non-empty pick; nothing when cancelled or nothing was picked.
    static std::optional<TCapture> Execute(const TCaptureOptions& options);
    // Hands the memory of a capture no longer needed to the next overlay's grab, so a
    // sitting of shot after shot does not touch fresh full-screen pages every time.
    static void Recycle(TCapture&& old);
    // Loads ahead of the first overlay what it would load on the way: the cross
    // cursor and the size read-out's font and glyphs.
    static void WarmUp();

    // The parts a test or a benchmark looks at while the form is open.
    TImageView* Image() const { return FImage; }
    QTimer* Timer() const { return FTimer; }
    const TZoomPan& Zoom() const { return FZoom; }
    const TCaptureSelection& Selection() const { return *FSelection; }
    const TBitmapLayer& CursorLayer() const { return *FCursor; }
    TPoint Mouse() const { return {FMouseX, FMouseY}; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit TCaptureForm(const TCaptureOptions& options);

    bool Prepare();
    std::optional<TRect> Pick() const;
    void GrabKeyboardWhenMapped(int triesLeft);

    void ImagePaintStage(Bitmap32& buffer);
    void ImageMouseDown(const TMouseArgs& a);
    void ImageMouseMove(const TMouseArgs& a);
    void ImageMouseUp(const TMouseArgs& a);
    void TimerTimer();

    bool HoverAt(int x, int y);
    void DragTo(int x, int y);
    void UpdateEdgePan();
    void StopEdgePan();
    void ApplyZoom();

    TCaptureOptions FOptions;
    TImageView* FImage = nullptr;
    QTimer* FTimer = nullptr;
    int FTimerTag = 0; // the current edge code
    Bitmap32 FBitmap32;
    TWindowList FWindowsRects;
    std::vector<TMonitor> FMonitors;
    // Device pixels per logical pixel: the crosshair and read-out grow with it.
    qreal FScale = 1;
    TBitmapLayer* L = nullptr;
    TBitmapLayer* FCursor = nullptr; // the cursor layer C
    std::unique_ptr<TCaptureSelection> FSelection;
    TZoomPan FZoom;
    TPoint FCursorPos;
    int FMouseX = 0;
    int FMouseY = 0;
    bool FMouseDown = false;
    int FMouseDownX = -1;
    int FMouseDownY = -1;
    bool FCancelled = false;
};
