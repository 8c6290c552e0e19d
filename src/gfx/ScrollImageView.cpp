/*
 * Lays out a TImageView, two scroll bars and an optional hosted control, and keeps the bars, the
 * TScrollModel and the view's offsets in step. Updates run in a fixed order. UpdateScroll copies
 * the scaled bitmap size and the viewport size into the model, the caller then moves the scroll
 * position, and ApplyScroll clamps it and pushes ranges and values to the bars and offsets to the
 * view. User bar moves write back into the model, and FSyncing blocks that path while ApplyScroll
 * sets the bars itself.
 */
#include "gfx/ScrollImageView.h"

#include <algorithm>

#include <QPainter>
#include <QScrollBar>

TScrollImageView::TScrollImageView(QWidget* parent)
    : QWidget(parent), FView(new TImageView(this)), FHorz(new QScrollBar(Qt::Horizontal, this)),
      FVert(new QScrollBar(Qt::Vertical, this)) {
    FHorz->setAccessibleName(QStringLiteral("Horizontal scroll bar"));
    FVert->setAccessibleName(QStringLiteral("Vertical scroll bar"));
    // Ignored during ApplyScroll, so a value that setRange clamps before setValue runs cannot
    // overwrite the model's position.
    connect(FHorz, &QScrollBar::valueChanged, this, [this](int v) {
        if (FSyncing) return;
        FModel.ScrollX = v;
        ApplyScroll();
    });
    connect(FVert, &QScrollBar::valueChanged, this, [this](int v) {
        if (FSyncing) return;
        FModel.ScrollY = v;
        ApplyScroll();
    });
    UpdateLayout();
}

void TScrollImageView::SetScale(double scale) {
    if (scale <= 0 || scale == FView->Scale()) return;
    // Keep the bitmap point in the middle of the viewport.
    const TFloatPoint centre = ControlToBitmap({FModel.ViewWidth / 2.0, FModel.ViewHeight / 2.0});
    // The centre is read before SetScale, at the old scale. UpdateScroll must follow SetScale so
    // the content size and range are the new ones before ScrollToCenter computes and clamps the
    // position.
    FView->BeginUpdate();
    FView->SetScale(scale);
    UpdateScroll();
    FModel.ScrollToCenter(centre.X, centre.Y, scale);
    ApplyScroll();
    FView->EndUpdate();
}

void TScrollImageView::SetOverSize(int pixels) {
    FModel.OverSize = std::max(0, pixels);
    UpdateScroll();
    ApplyScroll();
}

void TScrollImageView::ScrollToCenter(double x, double y) {
    // Refreshes the sizes first so the centring clamps against current ranges.
    UpdateScroll();
    FModel.ScrollToCenter(x, y, Scale());
    ApplyScroll();
}

void TScrollImageView::Scroll(int dx, int dy) {
    FModel.Scroll(dx, dy);
    ApplyScroll();
}

void TScrollImageView::BitmapChanged() {
    UpdateScroll();
    // A smaller bitmap can leave the old position beyond the new range; ApplyScroll clamps it
    // before the view repaints.
    ApplyScroll();
    FView->Changed();
}

TFloatPoint TScrollImageView::ControlToBitmap(TFloatPoint p) const {
    const QPointF b = FView->ControlToBitmap({p.X, p.Y});
    return {b.x(), b.y()};
}

TFloatPoint TScrollImageView::BitmapToControl(TFloatPoint p) const {
    const QPointF v = FView->BitmapToControl(QPointF(p.X, p.Y));
    return {v.x(), v.y()};
}

TFloatRect TScrollImageView::BitmapToControl(const TFloatRect& r) const {
    return FView->BitmapToControl(r);
}

void TScrollImageView::SetBorder(bool on, int width, TColor32 color) {
    FHasBorder = on;
    FBorderWidth = on ? std::max(0, width) : 0;
    FBorderColor = color;
    UpdateLayout();
    update();
}

void TScrollImageView::SetHFrameEx(QWidget* control) {
    FHFrameEx = control;
    // Reparenting hides the widget; UpdateLayout shows it again.
    if (control) control->setParent(this);
    UpdateLayout();
}

void TScrollImageView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateLayout();
}

void TScrollImageView::paintEvent(QPaintEvent*) {
    if (!FHasBorder || FBorderWidth == 0) return;
    QPainter p(this);
    // outer is the area left of and above the bars. QRect's right() and bottom() are inclusive,
    // hence the +1 on the far strips; the side strips skip the b rows already filled at top and
    // bottom.
    const QRect outer(0, 0, width() - FVert->width(), height() - FHorz->height());
    const QColor c = QColor::fromRgb(FBorderColor);
    const int b = FBorderWidth;
    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), b), c);
    p.fillRect(QRect(outer.left(), outer.bottom() - b + 1, outer.width(), b), c);
    p.fillRect(QRect(outer.left(), outer.top() + b, b, outer.height() - 2 * b), c);
    p.fillRect(QRect(outer.right() - b + 1, outer.top() + b, b, outer.height() - 2 * b), c);
}

void TScrollImageView::UpdateLayout() {
    const int sw = FVert->sizeHint().width();
    const int sh = FHorz->sizeHint().height();
    const int outerW = std::max(0, width() - sw); // the border's outer right edge
    const int outerH = std::max(0, height() - sh);
    const int b = FBorderWidth;
    // Example: 800 x 600 widget, 16-pixel bars, border 2: outerW 784, outerH 584, view at (2, 2)
    // sized 780 x 580. A hosted control spans 634 to min(800, 814) = 800, and the horizontal bar
    // ends at 634.
    FView->setGeometry(b, b, std::max(0, outerW - 2 * b), std::max(0, outerH - 2 * b));
    FVert->setGeometry(outerW, 0, sw, outerH);
    int barEnd = width();
    if (FHFrameEx) {
        const int left = std::max(0, outerW - HostLeftReach);
        const int right = std::min(width(), outerW + HostRightReach);
        FHFrameEx->setGeometry(left, outerH, std::max(0, right - left), sh);
        FHFrameEx->show();
        barEnd = left;
    }
    FHorz->setGeometry(0, outerH, std::max(0, barEnd), sh);
    UpdateScroll();
    ApplyScroll();
}

void TScrollImageView::UpdateScroll() {
    const Bitmap32& b = FView->Bitmap();
    FModel.ContentWidth = b.Width() * Scale();
    FModel.ContentHeight = b.Height() * Scale();
    FModel.ViewWidth = FView->ViewWidth();
    FModel.ViewHeight = FView->ViewHeight();
    FModel.Clamp();
}

void TScrollImageView::ApplyScroll() {
    // Clamped again because callers may have moved ScrollX or ScrollY directly; a page step of at
    // least 1 covers a zero-size viewport.
    FModel.Clamp();
    FSyncing = true;
    FHorz->setRange(0, FModel.RangeX());
    FHorz->setPageStep(std::max(1, FModel.ViewWidth));
    FHorz->setSingleStep(16);
    FHorz->setValue(FModel.ScrollX);
    FVert->setRange(0, FModel.RangeY());
    FVert->setPageStep(std::max(1, FModel.ViewHeight));
    FVert->setSingleStep(16);
    FVert->setValue(FModel.ScrollY);
    FSyncing = false;
    FView->SetOffsets(FModel.OffsetX(), FModel.OffsetY());
}
