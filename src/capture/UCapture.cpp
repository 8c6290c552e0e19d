#include "capture/UCapture.h"

#include "capture/GreyAndDarken.h"
#include "capture/OverlayPaint.h"
#include "platform/CursorTable.h"
#include "platform/Monitors.h"
#include "platform/UScreenGrab.h"

#include <cmath>
#include <utility>

#include <QEventLoop>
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
constexpr int kNowhere = -1000000; // a pointer position far from every window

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

TCaptureForm::TCaptureForm(const TCaptureOptions& options, TOverlayGroup& group, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint),
      FOptions(options), FGroup(group) {
    FGroup.Forms.push_back(this);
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
    if (!FHoldsGrab) return;
    GMemory.Grab = std::move(FBitmap32);
    GMemory.Grey = std::move(FImage->Bitmap());
    GMemory.Frame = std::move(FImage->BufferStorage());
}

bool TCaptureForm::Execute(const TCaptureOptions& options, Bitmap32& screenImage,
                           Bitmap32& cursorImage, TRect& captureRect, TPoint& cursorPos) {
    TOverlayGroup group;
    std::unique_ptr<TCaptureForm> form(new TCaptureForm(options, group));
    if (!form->Prepare()) return false;
    const std::vector<TOutputArea> areas = CapturePlatform().OverlayOutputs();
    if (areas.empty())
        form->CoverRoot();
    else
        form->CoverOutputs(areas);
    if (group.Forms.size() == 1 && !group.RightCancels) {
        form->exec();
    } else {
        // A window per output, none modal: every one takes input alike.
        QEventLoop loop;
        group.Loop = &loop;
        for (TCaptureForm* f : group.Forms)
            f->showFullScreen();
        loop.exec();
    }
    const std::optional<TRect> pick = form->Pick();
    if (!pick) return false;
    if (options.CameraSound) PlayCameraSound();
    // No copy: the grab goes to screenImage, whose old memory serves the next grab.
    std::swap(screenImage, form->FBitmap32);
    const TCombineMode combine = cursorImage.CombineMode();
    cursorImage.Assign(form->FCursor->Bitmap());
    cursorImage.SetCombineMode(combine);
    captureRect = *pick;
    cursorPos = form->FCursorPos;
    return true;
}

void TCaptureForm::WarmUp() {
    RegisterCrossCursor();
    // A read-out as the overlay draws it, on a small picture.
    Bitmap32 sample(200, 60);
    DrawSizeReadout(sample, 3840, 2160, {100, 5}, sample.BoundsRect(), ScreenScale());
}

bool TCaptureForm::Prepare() {
    TCapturePlatform& platform = CapturePlatform();
    FHoldsGrab = true;
    // Listed before the overlay exists, so it is not among the windows.
    FGroup.Windows.Build(platform);
    FNotice = platform.WindowsUnavailableText();
    FMonitors = platform.Monitors();
    FBitmap32 = std::move(GMemory.Grab);
    FImage->Bitmap() = std::move(GMemory.Grey);
    FImage->BufferStorage() = std::move(GMemory.Frame);
    if (!platform.GrabDesktop(FBitmap32)) return false;
    FBitmap32.SetDrawMode(TDrawMode::dmOpaque);
    GrabCursor(FCursorBitmap, FCursorPos.X, FCursorPos.Y);
    return true;
}

void TCaptureForm::CoverRoot() {
    // The window covers the root in device pixels whatever Qt's scale factor is.
    FScale = ScreenScale();
    setGeometry(0, 0, int(std::ceil(FBitmap32.Width() / FScale)),
                int(std::ceil(FBitmap32.Height() / FScale)));
    ShowSurface(TSurfaceMap::Whole(FBitmap32));
}

void TCaptureForm::CoverOutputs(const std::vector<TOutputArea>& areas) {
    FGroup.RightCancels = true;
    const QList<QScreen*> screens = QGuiApplication::screens();
    bool first = true;
    for (const TOutputArea& area : areas) {
        QScreen* screen = areas.size() == 1 ? QGuiApplication::primaryScreen() : nullptr;
        for (QScreen* s : screens) {
            const QRect g = s->geometry();
            if (!screen && area.Logical ==
                               TRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()})
                screen = s;
        }
        if (!screen) continue;
        // The others are windows of their own, children of this one so that its modal
        // loop lets their input through.
        TCaptureForm* form = this;
        if (!first) {
            FGroup.Owned.emplace_back(new TCaptureForm(FOptions, FGroup));
            form = FGroup.Owned.back().get();
        }
        first = false;
        form->FBitmap32Whole = &FBitmap32;
        form->FNotice = FNotice;
        form->PlaceOn(screen, area.Picture);
    }
    if (first) CoverRoot(); // no screen matched: one window as elsewhere
}

void TCaptureForm::PlaceOn(QScreen* screen, const TRect& part) {
    setScreen(screen);
    const QRect g = screen->geometry();
    setGeometry(g);
    FScale = screen->devicePixelRatio();
    FMouseX = FMouseY = kNowhere; // no crosshair until the pointer shows up
    ShowSurface(
        {part, int(std::lround(g.width() * FScale)), int(std::lround(g.height() * FScale))});
}

void TCaptureForm::ShowSurface(const TSurfaceMap& map) {
    const Bitmap32& whole = *FBitmap32Whole;
    FMap = map;
    if (map.IsWhole(whole)) {
        FSource = &whole;
    } else {
        CopyPart(whole, map, FPart);
        FSource = &FPart;
        const TRect bounds = FPart.BoundsRect();
        FMonitors = {{bounds, bounds}}; // the read-out stays on this output
    }
    GreyAndDarken(*FSource, FImage->Bitmap(), kDarken);
    FImage->Changed();

    RegisterCrossCursor();
    FImage->setCursor(FOptions.LargeCrosshair ? QCursor(Qt::BlankCursor)
                                              : ScreenCursor(kCrossCursor));

    FImage->Layers().Clear();
    L = FImage->Layers().Add<TBitmapLayer>();
    FSelection = std::make_unique<TCaptureSelection>(*L, *FSource);

    FCursor = FImage->Layers().Add<TBitmapLayer>();
    Bitmap32& cursor = FCursor->Bitmap();
    cursor.Assign(FGroup.Forms.front()->FCursorBitmap);
    cursor.SetDrawMode(TDrawMode::dmBlend);
    const TPoint at = FGroup.Forms.front()->FCursorPos;
    FCursor->SetLocation(TFloatRect::From(
        FMap.ToSurface(TRect{at.X, at.Y, at.X + cursor.Width(), at.Y + cursor.Height()})));
    FCursor->SetScaled(true);
    FCursor->SetVisible(FOptions.IncludeCursor);
}

std::optional<TRect> TCaptureForm::Pick() const {
    if (FGroup.Cancelled) return std::nullopt;
    const TRect r = FGroup.Picked;
    if (r.Width() > kMinPickSize && r.Height() > kMinPickSize) return r;
    const TRect w = FGroup.Windows.RectAt(FGroup.Down.X, FGroup.Down.Y);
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
    FGroup.Cancelled = true;
    CloseAll();
}

void TCaptureForm::CloseAll() {
    // The first form last: closing it ends the modal loop.
    for (std::size_t i = FGroup.Forms.size(); i-- > 0;)
        FGroup.Forms[i]->close();
    if (FGroup.Loop) FGroup.Loop->quit();
}

void TCaptureForm::wheelEvent(QWheelEvent* event) {
    event->accept();
    const QPoint delta = event->angleDelta();
    if (FGroup.MouseDown || (delta.y() == 0 && delta.x() != 0)) return; // tilting is not the wheel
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
    const TPoint p = FMap.ToPicture(FZoom.ToBitmap(x, y));
    const TRect w = FGroup.Windows.RectAt(p.X, p.Y);
    if (w.IsEmpty() || w == FShown) return false;
    FShown = w;
    FGroup.Picked = w;
    const bool changed = FSelection->Show(FMap.ToSurface(w));
    if (changed) FImage->Changed();
    return changed;
}

void TCaptureForm::ShowPicked(const TRect& picked) {
    if (picked.IsEmpty()) return;
    FShown = picked;
    const TRect r = FMap.ToSurface(picked).Intersected(FSource->BoundsRect());
    if (r.IsEmpty()) {
        if (!L->Visible()) return;
        L->SetVisible(false);
    } else if (!FSelection->Show(r)) {
        return;
    }
    FImage->Changed();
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
    FGroup.Picked = TCaptureSelection::Between(FGroup.Down, FMap.ToPicture(b));
    for (TCaptureForm* form : FGroup.Forms)
        form->ShowPicked(FGroup.Picked);
}

void TCaptureForm::ImageMouseDown(const TMouseArgs& a) {
    if (a.Button == Qt::RightButton && FGroup.RightCancels) {
        FGroup.Cancelled = true;
        CloseAll();
        return;
    }
    if (a.Button != Qt::LeftButton) return;
    const TPoint b = FZoom.ToBitmap(a.X, a.Y);
    FGroup.Down = FMap.ToPicture(b);
    FGroup.Picked = {};
    FGroup.MouseDown = true;
    for (TCaptureForm* form : FGroup.Forms) {
        // The hover highlight disappears.
        form->FShown = {};
        if (form == this)
            FSelection->StartAt(b);
        else
            form->L->SetVisible(false);
        form->FImage->Changed();
    }
}

void TCaptureForm::ImageMouseMove(const TMouseArgs& a) {
    FMouseX = a.X;
    FMouseY = a.Y;
    ShareMouse();
    if (FGroup.MouseDown) {
        if (!(a.Buttons & Qt::LeftButton)) return;
        DragTo(FMouseX, FMouseY);
    } else if (!HoverAt(a.X, a.Y) && (FOptions.LargeCrosshair || FOptions.ShowSize)) {
        FImage->Changed(); // the crosshair and read-out follow the pointer
    }
    if (FZoom.Scale() > 1) UpdateEdgePan();
}

void TCaptureForm::ShareMouse() {
    // The other outputs' windows draw the crosshair and read-out where the pointer is
    // (beyond them, as a rule), so the lines run on across outputs.
    if (FGroup.Forms.size() < 2) return;
    const TPoint p = FMap.ToPicture(FZoom.ToBitmap(FMouseX, FMouseY));
    for (TCaptureForm* form : FGroup.Forms) {
        if (form == this) continue;
        const TRect r = form->FMap.ToSurface({p.X, p.Y, p.X, p.Y});
        const TPoint v = form->FZoom.ToView({r.Left, r.Top});
        if (v.X == form->FMouseX && v.Y == form->FMouseY) continue;
        form->FMouseX = v.X;
        form->FMouseY = v.Y;
        if (FOptions.LargeCrosshair || FOptions.ShowSize) form->FImage->Changed();
    }
}

void TCaptureForm::ImageMouseUp(const TMouseArgs& a) {
    if (a.Button != Qt::LeftButton) return;
    FGroup.MouseDown = false;
    CloseAll();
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
    if (FGroup.MouseDown)
        DragTo(FMouseX, FMouseY); // the rectangle follows the panned picture
    else
        HoverAt(FMouseX, FMouseY);
    FImage->EndUpdate();
}

void TCaptureForm::ImagePaintStage(Bitmap32& buffer) {
    const TPoint mouse{FMouseX, FMouseY};
    if (FOptions.LargeCrosshair) DrawLargeCrosshair(buffer, FMouseX, FMouseY, FScale);
    if (!FNotice.isEmpty())
        DrawNoticeLine(buffer, FNotice, MonitorNearestPoint(FMonitors, mouse).Bounds, FScale);
    if (!L->Visible()) return;
    // The whole selection's frame: where it crosses into another output's window, no
    // line at this window's edge.
    const TFloatRect frame =
        FShown.IsEmpty() ? L->Location() : TFloatRect::From(FMap.ToSurface(FShown));
    DrawSelectionFrame(buffer, FImage->BitmapToControl(frame).Rounded(), FScale);
    if (FOptions.ShowSize) {
        DrawSizeReadout(buffer, FShown.Width(), FShown.Height(), mouse,
                        MonitorNearestPoint(FMonitors, mouse).Bounds, FScale);
    }
}
