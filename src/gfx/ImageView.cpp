#include "gfx/ImageView.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

TImageView::TImageView(QWidget* parent) : QWidget(parent) {
    // The back buffer covers every pixel: Qt need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

TImageView::~TImageView() = default;

void TImageView::SetScale(double scale) {
    if (scale <= 0 || scale == FScale) return;
    FScale = scale;
    Changed();
}

void TImageView::SetOffsets(double horz, double vert) {
    if (horz == FOffsetHorz && vert == FOffsetVert) return;
    FOffsetHorz = horz;
    FOffsetVert = vert;
    Changed();
}

void TImageView::SetResampler(TResampler r) {
    FResampler = r;
    Changed();
}

void TImageView::SetBackground(TColor32 c) {
    FBackground = c;
    Changed();
}

TBitmapLayer* TImageView::AddLayer() {
    FLayers.push_back(std::make_unique<TBitmapLayer>());
    return FLayers.back().get();
}

void TImageView::RemoveLayer(TBitmapLayer* layer) {
    std::erase_if(FLayers, [layer](const auto& l) { return l.get() == layer; });
    Changed();
}

void TImageView::AddPaintStage(TPaintStage stage) {
    FStages.push_back(std::move(stage));
}

void TImageView::BeginUpdate() {
    ++FUpdateCount;
}

void TImageView::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FDirty) update();
}

void TImageView::Changed() {
    FDirty = true;
    if (FUpdateCount == 0) update();
}

int TImageView::ViewWidth() const {
    return qRound(width() * devicePixelRatioF());
}

int TImageView::ViewHeight() const {
    return qRound(height() * devicePixelRatioF());
}

QPointF TImageView::ControlToBitmap(QPointF p) const {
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
    if (FDirty || FBuffer.Width() != ViewWidth() || FBuffer.Height() != ViewHeight()) PaintBuffer();
}

void TImageView::PaintBuffer() {
    FDirty = false;
    FBuffer.SetSize(ViewWidth(), ViewHeight());
    if (FBuffer.Empty()) return;

    const TFloatRect placed =
        BitmapToControl(TFloatRect{0, 0, double(FBitmap.Width()), double(FBitmap.Height())});
    const TRect dest =
        FBitmap.Empty() ? TRect{} : placed.Rounded().Intersected(FBuffer.BoundsRect());
    // Background only where the picture does not cover the view.
    if (dest.IsEmpty()) {
        FBuffer.Clear(FBackground);
    } else {
        FBuffer.FillRect({0, 0, FBuffer.Width(), dest.Top}, FBackground);
        FBuffer.FillRect({0, dest.Bottom, FBuffer.Width(), FBuffer.Height()}, FBackground);
        FBuffer.FillRect({0, dest.Top, dest.Left, dest.Bottom}, FBackground);
        FBuffer.FillRect({dest.Right, dest.Top, FBuffer.Width(), dest.Bottom}, FBackground);
        if (FResampler == TResampler::rsNearest || FScale == 1)
            DrawBitmapNearest(dest);
        else
            DrawBitmapSmooth(dest);
    }
    for (const auto& layer : FLayers)
        if (layer->Visible) DrawLayer(*layer);
    for (const auto& stage : FStages)
        stage(FBuffer);
}

void TImageView::DrawBitmapNearest(const TRect& dest) {
    const int w = FBitmap.Width(), h = FBitmap.Height();
    auto source = [this](int v, double offset, int limit) {
        const int s = int(std::floor((v + 0.5 - offset) / FScale));
        return std::clamp(s, 0, limit - 1);
    };
    FColumnMap.resize(std::size_t(dest.Width()));
    for (int x = dest.Left; x < dest.Right; ++x)
        FColumnMap[std::size_t(x - dest.Left)] = source(x, FOffsetHorz, w);
    // At scale 1 the columns are consecutive: rows are copied whole.
    const bool straight = FColumnMap.back() - FColumnMap.front() == dest.Width() - 1;
    int lastRow = -1;
    for (int y = dest.Top; y < dest.Bottom; ++y) {
        TColor32* d = FBuffer.ScanLine(y) + dest.Left;
        const int sy = source(y, FOffsetVert, h);
        if (sy == lastRow) {
            std::memcpy(d, FBuffer.ScanLine(y - 1) + dest.Left, std::size_t(dest.Width()) * 4);
            continue;
        }
        lastRow = sy;
        const TColor32* s = FBitmap.ScanLine(sy);
        if (straight) {
            std::memcpy(d, s + FColumnMap.front(), std::size_t(dest.Width()) * 4);
        } else {
            const int* map = FColumnMap.data();
            for (int i = 0, n = dest.Width(); i < n; ++i)
                d[i] = s[map[i]];
        }
    }
}

void TImageView::DrawBitmapSmooth(const TRect& dest) {
    QImage target = FBuffer.View();
    QPainter p(&target);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setClipRect(QRect(dest.Left, dest.Top, dest.Width(), dest.Height()));
    p.drawImage(
        QRectF(FOffsetHorz, FOffsetVert, FBitmap.Width() * FScale, FBitmap.Height() * FScale),
        FBitmap.View());
}

void TImageView::DrawLayer(const TBitmapLayer& layer) {
    if (layer.Bitmap.Empty()) return;
    const TRect dest = (layer.Scaled ? BitmapToControl(layer.Location) : layer.Location).Rounded();
    if (dest.IsEmpty()) return;
    if (dest.Width() == layer.Bitmap.Width() && dest.Height() == layer.Bitmap.Height())
        layer.Bitmap.DrawTo(FBuffer, dest.Left, dest.Top);
    else
        layer.Bitmap.StretchTo(FBuffer, dest, layer.Bitmap.BoundsRect());
}

void TImageView::paintEvent(QPaintEvent*) {
    UpdateBuffer();
    if (FBuffer.Empty()) return;
    // The buffer is opaque: an RGB32 view of it is blitted without blending.
    QImage frame(reinterpret_cast<const uchar*>(FBuffer.Bits()), FBuffer.Width(), FBuffer.Height(),
                 FBuffer.Width() * 4, QImage::Format_RGB32);
    frame.setDevicePixelRatio(devicePixelRatioF());
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), frame);
    p.end();
    if (OnPainted) OnPainted();
}

void TImageView::resizeEvent(QResizeEvent*) {
    FDirty = true;
}

TViewMouseArgs TImageView::Args(const QMouseEvent* event) const {
    const qreal dpr = devicePixelRatioF();
    return {event->button(), event->buttons(), event->modifiers(),
            qRound(event->position().x() * dpr), qRound(event->position().y() * dpr)};
}

void TImageView::mousePressEvent(QMouseEvent* event) {
    if (OnMouseDown) OnMouseDown(Args(event));
}

void TImageView::mouseMoveEvent(QMouseEvent* event) {
    if (OnMouseMove) OnMouseMove(Args(event));
}

void TImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (OnMouseUp) OnMouseUp(Args(event));
}
