#pragma once
// TCaptureForm: the interactive capture. A borderless, always-on-top window over the
// whole root window shows a frozen, grey and darkened copy of the desktop; the window
// under the pointer lights up in true colours with a red frame; a click takes that
// window, a drag a free rectangle; the wheel zooms 1 to 8 times for pixel-exact
// work and the view pans when the pointer nears an edge; Escape cancels.
//
// The form coordinates small helpers: the window list, the selection layer, the
// zoom and pan state and the overlay painting. Where the platform places no window
// at absolute coordinates, each output gets a full-screen form of its own showing
// its part of the picture (SurfaceMap); the forms of one overlay share the press
// point, the pick and the way it ended, all in picture pixels.

#include "capture/CaptureSelection.h"
#include "capture/SurfaceMap.h"
#include "capture/WindowList.h"
#include "capture/ZoomPan.h"
#include "gfx/BitmapLayer.h"
#include "gfx/ImageView.h"

#include <memory>
#include <optional>
#include <vector>

#include <QDialog>

class QEventLoop;
class QScreen;
class QTimer;
class TCaptureForm;
struct TOutputArea;

// What the forms of one overlay share, in picture pixels.
struct TOverlayGroup {
    std::vector<TCaptureForm*> Forms;                 // the first holds the grab
    std::vector<std::unique_ptr<TCaptureForm>> Owned; // the forms after the first
    QEventLoop* Loop = nullptr; // runs while the forms of several outputs are open
    TWindowList Windows;
    bool MouseDown = false;
    TPoint Down{-1, -1}; // the press point
    TRect Picked;        // the shown selection: the window under the pointer or the drag
    bool Cancelled = false;
    bool RightCancels = false; // with a form per output: a right click cancels too
};

// The settings the overlay follows.
struct TCaptureOptions {
    bool LargeCrosshair = false;
    bool ShowSize = false;
    bool IncludeCursor = false;
    bool CameraSound = false;
    static TCaptureOptions FromConfig();
};

class TCaptureForm : public QDialog {
    Q_OBJECT
public:
    ~TCaptureForm() override;

    // Grabs the screen and the cursor and lets the user pick. True: the four
    // arguments hold the grab, the cursor, the non-empty pick and the cursor's
    // position. False (cancelled or nothing picked): none of them changed.
    static bool Execute(Bitmap32& screenImage, Bitmap32& cursorImage, TRect& captureRect,
                        TPoint& cursorPos);
    static bool Execute(const TCaptureOptions& options, Bitmap32& screenImage,
                        Bitmap32& cursorImage, TRect& captureRect, TPoint& cursorPos);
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
    TCaptureForm(const TCaptureOptions& options, TOverlayGroup& group, QWidget* parent = nullptr);

    bool Prepare();
    void CoverRoot();
    void CoverOutputs(const std::vector<TOutputArea>& areas);
    void PlaceOn(QScreen* screen, const TRect& part);
    void ShowSurface(const TSurfaceMap& map);
    void ShowPicked(const TRect& picked);
    void CloseAll();
    void ShareMouse();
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
    TOverlayGroup& FGroup;
    bool FHoldsGrab = false;
    TSurfaceMap FMap;
    Bitmap32 FPart;                    // this form's part of the grab, when not the whole
    const Bitmap32* FSource = nullptr; // the untouched pixels shown: the grab or FPart
    TRect FShown;                      // the shown selection, picture pixels
    TImageView* FImage = nullptr;
    QTimer* FTimer = nullptr;
    int FTimerTag = 0;  // the current edge code
    Bitmap32 FBitmap32; // the grab (the first form only)
    Bitmap32* FBitmap32Whole = &FBitmap32;
    Bitmap32 FCursorBitmap;
    std::vector<TMonitor> FMonitors;
    QString FNotice; // why no window can be picked, shown on the overlay
    // Device pixels per logical pixel: the crosshair and read-out grow with it.
    qreal FScale = 1;
    TBitmapLayer* L = nullptr;
    TBitmapLayer* FCursor = nullptr; // the cursor layer C
    std::unique_ptr<TCaptureSelection> FSelection;
    TZoomPan FZoom;
    TPoint FCursorPos;
    int FMouseX = 0;
    int FMouseY = 0;
};
