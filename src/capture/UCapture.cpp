#include "capture/UCapture.h"

#include "capture/GreyAndDarken.h"
#include "capture/OverlayPaint.h"
#include "platform/CursorTable.h"
#include "platform/Monitors.h"
#include "platform/UScreenGrab.h"

#include <cmath>
#include <utility>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

namespace {
constexpr int kDarken = -70;
constexpr int kMinPickSize = 4; // a smaller drag counts as a click
constexpr int kCrossCursor = 999;
constexpr int kPanIntervalMs = 4;

// Full-screen working memory kept from overlay to overlay: first touches of fresh
// pages cost more than the overlay's own pixel work.
struct TOverlayMemory {
    Bitmap32 Grab, Grey, Frame;
};
TOverlayMemory GMemory;

// Device pixels per logical pixel of the screen the overlay covers.
qreal ScreenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1;
}

void RegisterCrossCursor() {
    RegisterCursor(kCrossCursor, QStringLiteral(":/capture/cross.png"), 15, 15);
}
} // namespace

TCaptureForm::TCaptureForm(const TCaptureOptions& options)
    : QDialog(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      FOptions(options) {
    setWindowTitle(QStringLiteral("Kapto Screen Capture"));
    FImage = new TImageView(this);
    FImage->SetResampler(TResampler::rsNearest);
    FImage->SetBackground(0xFF000000);
    FImage->AddPaintStage([this](Bitmap32& buffer) { ImagePaintStage(buffer); });
    FImage->OnMouseDown = [this](const TMouseArgs& a, TCustomLayer*) { ImageMouseDown(a); };
    FImage->OnMouseMove = [this](const TMouseArgs& a, TCustomLayer*) { ImageMouseMove(a); };
    FImage->OnMouseUp = [this](const TMouseArgs& a, TCustomLayer*) { ImageMouseUp(a); };
    FImage->installEventFilter(this); // the form handles the wheel
    FTimer = new QTimer(this);
    FTimer->setInterval(kPanIntervalMs);
    connect(FTimer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

TCaptureForm::~TCaptureForm() {
    GMemory.Grab = std::move(FBitmap32);
    GMemory.Grey = std::move(FImage->Bitmap());
    GMemory.Frame = std::move(FImage->BufferStorage());
}

std::optional<TCapture> TCaptureForm::Execute(const TCaptureOptions& options) {
    std::unique_ptr<TCaptureForm> form(new TCaptureForm(options));
    if (!form->Prepare()) return std::nullopt;
    form->exec();
    const std::optional<TRect> pick = form->Pick();
    if (!pick) return std::nullopt;
    if (options.CameraSound) PlayCameraSound();
    // No copy: the grab itself becomes the capture's screen.
    return TCapture(std::move(form->FBitmap32), form->FCursor->Bitmap(), form->FCursorPos, *pick);
}

void TCaptureForm::Recycle(TCapture&& old) {
    if (old.Screen.Capacity() > GMemory.Grab.Capacity()) GMemory.Grab = std::move(old.Screen);
}

void TCaptureForm::WarmUp() {
    RegisterCrossCursor();
    // A read-out as the overlay draws it, on a small picture.
    Bitmap32 sample(200, 60);
    DrawSizeReadout(sample, 3840, 2160, {100, 5}, sample.BoundsRect(), ScreenScale());
}

bool TCaptureForm::Prepare() {
    TCapturePlatform& platform = CapturePlatform();
    // Listed before the overlay exists, so it is not among the windows.
    FWindowsRects.Build(platform);
    FMonitors = platform.Monitors();
    FBitmap32 = std::move(GMemory.Grab);
    FImage->Bitmap() = std::move(GMemory.Grey);
    FImage->BufferStorage() = std::move(GMemory.Frame);
    if (!platform.GrabDesktop(FBitmap32)) return false;
    FBitmap32.SetDrawMode(TDrawMode::dmOpaque);

    // The window covers the root in device pixels whatever Qt's scale factor is.
    FScale = ScreenScale();
    setGeometry(0, 0, int(std::ceil(FBitmap32.Width() / FScale)),
                int(std::ceil(FBitmap32.Height() / FScale)));

    GreyAndDarken(FBitmap32, FImage->Bitmap(), kDarken);
    FImage->Changed();

    RegisterCrossCursor();
    FImage->setCursor(FOptions.LargeCrosshair ? QCursor(Qt::BlankCursor)
                                              : ScreenCursor(kCrossCursor));

    FMouseDown = false;
    FMouseDownX = FMouseDownY = -1;
    FImage->Layers().Clear();
    L = FImage->Layers().Add<TBitmapLayer>();
    FSelection = std::make_unique<TCaptureSelection>(*L, FBitmap32);

    FCursor = FImage->Layers().Add<TBitmapLayer>();
    Bitmap32& cursor = FCursor->Bitmap();
    GrabCursor(cursor, FCursorPos.X, FCursorPos.Y);
    cursor.SetDrawMode(TDrawMode::dmBlend);
    FCursor->SetLocation(
        TFloatRect::From(TRect{FCursorPos.X, FCursorPos.Y, FCursorPos.X + cursor.Width(),
                               FCursorPos.Y + cursor.Height()}));
    FCursor->SetScaled(true);
    FCursor->SetVisible(FOptions.IncludeCursor);
    return true;
}

std::optional<TRect> TCaptureForm::Pick() const {
    if (FCancelled) return std::nullopt;
    const TRect r = FSelection->Rect();
    if (r.Width() > kMinPickSize && r.Height() > kMinPickSize) return r;
    const TRect w = FWindowsRects.RectAt(FMouseDownX, FMouseDownY);
    if (w.IsEmpty()) return std::nullopt;
    return w;
}

void TCaptureForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    raise();
    activateWindow();
    // The window manager does not focus an unmanaged window: take the keyboard so
    // that Escape arrives. The grab only succeeds once the window is mapped.
    GrabKeyboardWhenMapped(100);
}

void TCaptureForm::GrabKeyboardWhenMapped(int triesLeft) {
    if (!isVisible()) return;
    if (windowHandle() && windowHandle()->setKeyboardGrabEnabled(true)) return;
    if (triesLeft > 0)
        QTimer::singleShot(10, this, [this, triesLeft] { GrabKeyboardWhenMapped(triesLeft - 1); });
}

void TCaptureForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    FImage->setGeometry(rect());
    FZoom.SetViewSize(FImage->ViewWidth(), FImage->ViewHeight());
}

void TCaptureForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        event->ignore();
        return;
    }
    FCancelled = true;
    close();
}

void TCaptureForm::wheelEvent(QWheelEvent* event) {
    event->accept();
    const QPoint delta = event->angleDelta();
    if (FMouseDown || (delta.y() == 0 && delta.x() != 0)) return; // tilting is not the wheel
    FImage->BeginUpdate();
    FZoom.Wheel(delta.y(), FMouseX, FMouseY);
    ApplyZoom();
    HoverAt(FMouseX, FMouseY);
    FImage->EndUpdate();
}

bool TCaptureForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FImage && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TCaptureForm::ApplyZoom() {
    FImage->SetScale(FZoom.Scale());
    FImage->SetOffsets(FZoom.OffsetHorz(), FZoom.OffsetVert());
}

bool TCaptureForm::HoverAt(int x, int y) {
    const TPoint b = FZoom.ToBitmap(x, y);
    const bool changed = FSelection->Show(FWindowsRects.RectAt(b.X, b.Y));
    if (changed) FImage->Changed();
    return changed;
}

void TCaptureForm::DragTo(int x, int y) {
    TPoint b{x, y};
    if (FZoom.Scale() > 1) {
        // Snap the pointer to the enlarged pixel so the crosshair sits on the grid.
        b = FZoom.ToBitmap(x, y);
        const TPoint v = FZoom.ToView(b);
        FMouseX = v.X;
        FMouseY = v.Y;
    }
    if (FSelection->Show(TCaptureSelection::Between({FMouseDownX, FMouseDownY}, b)))
        FImage->Changed();
}

void TCaptureForm::ImageMouseDown(const TMouseArgs& a) {
    if (a.Button != Qt::LeftButton) return;
    const TPoint b = FZoom.ToBitmap(a.X, a.Y);
    FMouseDownX = b.X;
    FMouseDownY = b.Y;
    FSelection->StartAt(b); // the hover highlight disappears
    FMouseDown = true;
    FImage->Changed();
}

void TCaptureForm::ImageMouseMove(const TMouseArgs& a) {
    FMouseX = a.X;
    FMouseY = a.Y;
    if (FMouseDown) {
        if (!(a.Buttons & Qt::LeftButton)) return;
        DragTo(FMouseX, FMouseY);
    } else if (!HoverAt(a.X, a.Y) && (FOptions.LargeCrosshair || FOptions.ShowSize)) {
        FImage->Changed(); // the crosshair and read-out follow the pointer
    }
    if (FZoom.Scale() > 1) UpdateEdgePan();
}

void TCaptureForm::ImageMouseUp(const TMouseArgs& a) {
    if (a.Button != Qt::LeftButton) return;
    FMouseDown = false;
    close();
}

void TCaptureForm::UpdateEdgePan() {
    const int code =
        TZoomPan::EdgeCode(FMouseX, FMouseY, FImage->ViewWidth(), FImage->ViewHeight());
    if (code == FTimerTag) return;
    FTimerTag = code;
    if (code > 0)
        FTimer->start();
    else
        FTimer->stop();
}

void TCaptureForm::StopEdgePan() {
    FTimer->stop();
    FTimerTag = 0;
}

void TCaptureForm::TimerTimer() {
    FImage->BeginUpdate();
    if (FZoom.Pan(FTimerTag)) StopEdgePan();
    ApplyZoom();
    if (FMouseDown)
        DragTo(FMouseX, FMouseY); // the rectangle follows the panned picture
    else
        HoverAt(FMouseX, FMouseY);
    FImage->EndUpdate();
}

void TCaptureForm::ImagePaintStage(Bitmap32& buffer) {
    const TPoint mouse{FMouseX, FMouseY};
    if (FOptions.LargeCrosshair) DrawLargeCrosshair(buffer, FMouseX, FMouseY, FScale);
    if (!L->Visible()) return;
    DrawSelectionFrame(buffer, FImage->BitmapToControl(L->Location()).Rounded(), FScale);
    if (FOptions.ShowSize) {
        const TRect r = FSelection->Rect();
        DrawSizeReadout(buffer, r.Width(), r.Height(), mouse,
                        MonitorNearestPoint(FMonitors, mouse).Bounds, FScale);
    }
}
