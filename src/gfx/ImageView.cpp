/*
 * Implements the view: setters and layer changes mark the buffer dirty, either whole or by a
 * rectangle, and ask Qt for a repaint unless an update batch is open. paintEvent calls
 * UpdateBuffer, which repaints the whole buffer or only the dirty rectangle through PaintBuffer.
 * PaintBuffer splits the rows into bands painted on threads, each filling the background, drawing
 * the bitmap and painting the layers, then runs the stages once. Mouse, wheel and key events are
 * converted to device pixels and passed to the layers and handlers inside Guarded. PaintTo borrows
 * the same path with a temporary scale and offsets.
 */
#include "gfx/ImageView.h"

#include "gfx/FilterThreads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

TImageView::TImageView(QWidget* parent) : QWidget(parent), FOwnLayers(this) {
    // The back buffer covers every pixel: Qt need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    // The own collection's changes repaint this view; Show rebinds the same callback to whichever
    // collection is shown.
    FOwnLayers.OnChange = [this](const std::optional<TRect>& area) { LayersChanged(area); };
}

TImageView::~TImageView() {
    FLayers->OnChange = nullptr; // shown layers kept elsewhere repaint nothing now
    FOwnLayers.OnChange = nullptr;
    FOwnLayers.Clear();
}

void TImageView::Show(Bitmap32* bitmap, TLayerCollection* layers) {
    // Unhooks a previously shown outside collection so it stops repainting this view; null
    // arguments fall back to the view's own bitmap and layers.
    if (FLayers != &FOwnLayers) FLayers->OnChange = nullptr;
    FBitmap = bitmap ? bitmap : &FOwnBitmap;
    FLayers = layers ? layers : &FOwnLayers;
    FLayers->OnChange = [this](const std::optional<TRect>& area) { LayersChanged(area); };
    // The new collection gets the current scale and offsets before the repaint.
    SyncLayers();
    Changed();
}

void TImageView::SetScale(double scale) {
    // A zero or negative scale is ignored, and an unchanged one causes no repaint.
    if (scale <= 0 || scale == FScale) return;
    FScale = scale;
    SyncLayers();
    Changed();
}

void TImageView::SetOffsets(double horz, double vert) {
    if (horz == FOffsetHorz && vert == FOffsetVert) return;
    FOffsetHorz = horz;
    FOffsetVert = vert;
    SyncLayers();
    Changed();
}

void TImageView::SyncLayers() {
    FLayers->SetViewport(FScale, FOffsetHorz, FOffsetVert);
}

void TImageView::SetResampler(TResampler r) {
    FResampler = r;
    Changed();
}

void TImageView::SetBackground(TColor32 c) {
    FBackground = c;
    Changed();
}

void TImageView::AddPaintStage(TPaintStage stage) {
    FStages.push_back(std::move(stage));
}

void TImageView::BeginUpdate() {
    ++FUpdateCount;
}

void TImageView::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate does nothing; the repaint is requested only if a
    // Changed call during the batch left something dirty.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && (FDirty || !FDirtyArea.IsEmpty())) update();
}

void TImageView::Changed() {
    FDirty = true;
    // A whole repaint covers any pending rectangle, so the rectangle is dropped.
    FDirtyArea = {};
    if (FUpdateCount == 0) update();
}

void TImageView::Changed(const TRect& area) {
    // A whole repaint is already pending, so a rectangle adds nothing.
    if (FDirty) return;
    // Stages after the layers paint the whole buffer: they need a whole repaint.
    if (!FStages.empty()) {
        Changed();
        return;
    }
    const TRect a = area.Intersected({0, 0, ViewWidth(), ViewHeight()});
    if (a.IsEmpty()) return;
    FDirtyArea = UnionRect(FDirtyArea, a);
    if (FUpdateCount > 0) return;
    // Widget update rectangles are in logical pixels: left and top are truncated, and the extra
    // pixel makes up for that. Example: dpr 2, area left 5 width 3 gives x 2 and width ceil(1.5)+1
    // = 3, so logical 2..5 covers device 4..10, including 5..8.
    const qreal dpr = devicePixelRatioF();
    update(QRect(int(a.Left / dpr), int(a.Top / dpr), int(std::ceil(a.Width() / dpr)) + 1,
                 int(std::ceil(a.Height() / dpr)) + 1));
}

void TImageView::LayersChanged(const std::optional<TRect>& area) {
    // No rectangle means the layer may paint anywhere, so everything is repainted.
    if (area)
        Changed(*area);
    else
        Changed();
}

int TImageView::ViewWidth() const {
    // Example: 801 logical pixels at ratio 1.25 give 1001.25, rounded to 1001.
    return qRound(width() * devicePixelRatioF());
}

int TImageView::ViewHeight() const {
    return qRound(height() * devicePixelRatioF());
}

QPointF TImageView::ControlToBitmap(QPointF p) const {
    // Inverse of BitmapToControl. Example: scale 2, offset 10: view 30 maps to bitmap 10.
    return {(p.x() - FOffsetHorz) / FScale, (p.y() - FOffsetVert) / FScale};
}

QPointF TImageView::BitmapToControl(QPointF p) const {
    return {p.x() * FScale + FOffsetHorz, p.y() * FScale + FOffsetVert};
}

TFloatRect TImageView::BitmapToControl(const TFloatRect& r) const {
    return {r.Left * FScale + FOffsetHorz, r.Top * FScale + FOffsetVert,
            r.Right * FScale + FOffsetHorz, r.Bottom * FScale + FOffsetVert};
}

void TImageView::UpdateBuffer() {
    // A size mismatch, after a resize or a device pixel ratio change, forces a full repaint at the
    // new size.
    if (FDirty || FBuffer.Width() != ViewWidth() || FBuffer.Height() != ViewHeight()) {
        FDirty = false;
        FDirtyArea = {};
        FBuffer.SetSize(ViewWidth(), ViewHeight());
        PaintBuffer(FBuffer, FBuffer.BoundsRect());
    } else if (!FDirtyArea.IsEmpty()) {
        // The rectangle is taken and cleared before painting, so a Changed call made during the
        // paint marks a fresh area.
        const TRect area = FDirtyArea;
        FDirtyArea = {};
        PaintBuffer(FBuffer, area);
    }
}

void TImageView::PaintTo(Bitmap32& dest, const TRect& destRect) {
    const double scale = FScale, horz = FOffsetHorz, vert = FOffsetVert;
    // The scale makes the bitmap's width fill destRect; the height follows at the same scale. An
    // empty bitmap or destRect keeps the current scale. The view's own values and the layers'
    // viewport are restored afterwards.
    if (!FBitmap->Empty() && !destRect.IsEmpty())
        FScale = double(destRect.Width()) / FBitmap->Width();
    FOffsetHorz = destRect.Left;
    FOffsetVert = destRect.Top;
    SyncLayers();
    PaintBuffer(dest, destRect.Intersected(dest.BoundsRect()));
    FScale = scale;
    FOffsetHorz = horz;
    FOffsetVert = vert;
    SyncLayers();
}

void TImageView::PaintBuffer(Bitmap32& target, const TRect& clip) {
    // FClip is set even when nothing is painted, so ClipRect describes this call.
    FClip = clip;
    if (target.Empty() || clip.IsEmpty()) return;
    // Rows are independent up to the stages (which may paint anywhere): a large area
    // is painted in bands side by side.
    const int parts = FStages.empty() ? PartsFor(clip.Height(), clip.Width()) : 1;
    // Returns only when every band is done, so the stages below see the finished bands. With
    // several bands, PaintBand, the background stage and FLayers->Paint run on several threads at
    // once, each with its own band clip.
    ParallelRanges(clip.Height(), parts, [&](int, int begin, int end) {
        PaintBand(target, {clip.Left, clip.Top + begin, clip.Right, clip.Top + end});
    });
    for (const auto& stage : FStages)
        stage(target);
}

void TImageView::PaintBand(Bitmap32& target, const TRect& clip) {
    // The bitmap's place in the view is rounded half to even and cut to this band; an empty bitmap
    // leaves dest empty.
    const TFloatRect placed =
        BitmapToControl(TFloatRect{0, 0, double(FBitmap->Width()), double(FBitmap->Height())});
    const TRect dest = FBitmap->Empty() ? TRect{} : placed.Rounded().Intersected(clip);
    if (OnPaintBackground) {
        OnPaintBackground(target, clip);
    } else if (dest.IsEmpty() || FBitmap->DrawMode() != TDrawMode::dmOpaque) {
        target.FillRect(clip, FBackground);
    } else {
        // Background only where the picture does not cover the view.
        ForEachPartOutside(clip, dest, [&](const TRect& r) { target.FillRect(r, FBackground); });
    }
    if (!dest.IsEmpty()) {
        // At scale 1, nearest is used whatever FResampler says.
        if (FResampler == TResampler::rsNearest || FScale == 1)
            DrawBitmapNearest(target, dest);
        else
            DrawBitmapSmooth(target, dest);
    }
    FLayers->Paint(target, clip);
}

void TImageView::DrawBitmapNearest(Bitmap32& target, const TRect& dest) {
    const int w = FBitmap->Width(), h = FBitmap->Height();
    auto source = [this](int v, double offset, int limit) {
        // Maps the centre of view pixel v to a bitmap pixel, clamped so edge rounding never reads
        // outside. Example: scale 2, offset 10, v 13 gives floor(3.5 / 2) = 1.
        const int s = int(std::floor((v + 0.5 - offset) / FScale));
        return std::clamp(s, 0, limit - 1);
    };
    // Per thread: a view may paint bands of its buffer side by side.
    thread_local std::vector<int> columns;
    // The caller ensures dest is not empty, so front() and back() below are valid. Columns are
    // computed once and shared by every row.
    columns.resize(std::size_t(dest.Width()));
    for (int x = dest.Left; x < dest.Right; ++x)
        columns[std::size_t(x - dest.Left)] = source(x, FOffsetHorz, w);
    // At scale 1 the columns are consecutive: rows are used whole.
    const bool straight = columns.back() - columns.front() == dest.Width() - 1;
    const bool opaque = FBitmap->DrawMode() == TDrawMode::dmOpaque;
    // A row buffer is needed only for a blended, non-straight bitmap: it holds the gathered source
    // row for reuse.
    std::vector<TColor32> row(opaque || straight ? 0 : std::size_t(dest.Width()));
    int lastRow = -1;
    for (int y = dest.Top; y < dest.Bottom; ++y) {
        TColor32* d = target.ScanLine(y) + dest.Left;
        const int sy = source(y, FOffsetVert, h);
        // When consecutive view rows map to the same source row, an opaque draw copies the row
        // above, which this loop just wrote.
        if (opaque && sy == lastRow) {
            std::memcpy(d, target.ScanLine(y - 1) + dest.Left, std::size_t(dest.Width()) * 4);
            continue;
        }
        const TColor32* s = FBitmap->ScanLine(sy);
        const TColor32* from = s + columns.front();
        if (!straight) {
            TColor32* r = opaque ? d : row.data();
            // For blended drawing, the row buffer still holds this source row when sy repeats, so
            // it is not gathered again.
            if (opaque || sy != lastRow) {
                const int* map = columns.data();
                for (int i = 0, n = dest.Width(); i < n; ++i)
                    r[i] = s[map[i]];
            }
            from = r;
        }
        lastRow = sy;
        if (opaque) {
            // In the opaque, non-straight case the pixels were gathered straight into d, so no
            // copy is needed.
            if (from != d) std::memcpy(d, from, std::size_t(dest.Width()) * 4);
        } else {
            FBitmap->CombineRow(d, from, dest.Width());
        }
    }
}

void TImageView::DrawBitmapSmooth(Bitmap32& target, const TRect& dest) {
    // Paints through a QPainter on a view of target. Opaque bitmaps replace pixels (Source);
    // blended ones are composited (SourceOver).
    QImage image = target.View();
    QPainter p(&image);
    p.setCompositionMode(FBitmap->DrawMode() == TDrawMode::dmOpaque
                             ? QPainter::CompositionMode_Source
                             : QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The clip limits drawing to this band, while the target rectangle keeps the fractional
    // offsets of the whole scaled bitmap.
    p.setClipRect(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()));
    p.drawImage(
        QRectF(FOffsetHorz, FOffsetVert, FBitmap->Width() * FScale, FBitmap->Height() * FScale),
        FBitmap->View());
}

void TImageView::paintEvent(QPaintEvent* event) {
    UpdateBuffer();
    // A zero-sized widget has no buffer to show.
    if (FBuffer.Empty()) return;
    // The buffer is opaque: an RGB32 view of it is blitted without blending.
    QImage frame(reinterpret_cast<const uchar*>(FBuffer.Bits()), FBuffer.Width(), FBuffer.Height(),
                 FBuffer.Width() * 4, QImage::Format_RGB32);
    const qreal dpr = devicePixelRatioF();
    frame.setDevicePixelRatio(dpr);
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect r = event->rect();
    // The event rectangle is in logical pixels and is scaled to the buffer's device pixels; ceil
    // keeps the last partial pixel.
    const QRect source(int(r.x() * dpr), int(r.y() * dpr), int(std::ceil(r.width() * dpr)),
                       int(std::ceil(r.height() * dpr)));
    p.drawImage(QRectF(r), frame, QRectF(source));
    p.end();
    if (OnPainted) OnPainted();
}

void TImageView::resizeEvent(QResizeEvent*) {
    // A repaint is not requested here; UpdateBuffer also catches the size mismatch on the next
    // paint.
    FDirty = true;
}

void TImageView::SetViewCursor(const QCursor& cursor) {
    // While a layer's cursor shows, the view's cursor waits in FOwnCursor, so a new one replaces
    // the saved one and is shown when the pointer leaves that layer.
    if (FOwnCursor)
        FOwnCursor = cursor;
    else
        setCursor(cursor);
}

void TImageView::UpdateCursor(TCustomLayer* layer) {
    if (layer && layer->Cursor()) {
        // The view's cursor is saved only the first time, so moving from one layer with a cursor
        // to another keeps the original.
        if (!FOwnCursor) FOwnCursor = cursor();
        setCursor(*layer->Cursor());
    } else if (FOwnCursor) {
        setCursor(*FOwnCursor);
        FOwnCursor.reset();
    }
}

TMouseArgs TImageView::Args(const QMouseEvent* event, bool doubleClick) const {
    const qreal dpr = devicePixelRatioF();
    return {event->button(),
            event->buttons(),
            event->modifiers(),
            doubleClick,
            qRound(event->position().x() * dpr),
            qRound(event->position().y() * dpr)};
}

template <class F> void TImageView::Guarded(F&& handler) {
    try {
        handler();
    } catch (const std::bad_alloc&) {
        // Only allocation failures are caught; other exceptions pass through unchanged.
        if (!OnOutOfMemory) throw;
        OnOutOfMemory();
    }
}

void TImageView::MouseDownAt(const QMouseEvent* event, bool doubleClick) {
    const TMouseArgs args = Args(event, doubleClick);
    Guarded([&] {
        // The collection decides which layer, if any, takes the press; the view's handler gets
        // that layer or null.
        TCustomLayer* layer = FLayers->MouseDown(args);
        if (OnMouseDown) OnMouseDown(args, layer);
    });
}

void TImageView::mousePressEvent(QMouseEvent* event) {
    MouseDownAt(event, false);
}

void TImageView::mouseDoubleClickEvent(QMouseEvent* event) {
    MouseDownAt(event, true);
}

void TImageView::mouseMoveEvent(QMouseEvent* event) {
    const TMouseArgs args = Args(event, false);
    Guarded([&] {
        TCustomLayer* layer = FLayers->MouseMove(args);
        if (OnMouseMove) OnMouseMove(args, layer);
        // The cursor follows the layer returned for this move, after the handler has run.
        UpdateCursor(layer);
    });
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
    const TMouseArgs args = Args(event, false);
    Guarded([&] {
        TCustomLayer* layer = FLayers->MouseUp(args);
        if (OnMouseUp) OnMouseUp(args, layer);
    });
}

void TImageView::wheelEvent(QWheelEvent* event) {
    const qreal dpr = devicePixelRatioF();
    // Only the vertical wheel turn is passed on.
    const TWheelArgs args{event->angleDelta().y(), event->modifiers(),
                          qRound(event->position().x() * dpr), qRound(event->position().y() * dpr)};
    bool handled = false;
    Guarded([&] { handled = OnMouseWheel && OnMouseWheel(args); });
    // An unhandled wheel event is ignored, so Qt passes it to the parent, as also happens after an
    // out-of-memory failure.
    event->setAccepted(handled);
}

void TImageView::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    Guarded([&] {
        handled = OnKeyDown && OnKeyDown({event->key(), event->modifiers(), event->isAutoRepeat()});
    });
    // An unhandled key is ignored, so it propagates to the parent.
    event->setAccepted(handled);
}

void TImageView::keyReleaseEvent(QKeyEvent* event) {
    bool handled = false;
    Guarded([&] {
        handled = OnKeyUp && OnKeyUp({event->key(), event->modifiers(), event->isAutoRepeat()});
    });
    event->setAccepted(handled);
}
