#include "editor/UShotInfo.h"

#include "controls/Glyphs.h"
#include "editor/UShot.h"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>

namespace {
QPixmap GlyphPixmap(const QString& name, int size, qreal dpr) {
    const Bitmap32 b = glyphs::LoadGlyph(name, size, dpr);
    QPixmap p = QPixmap::fromImage(b.ToQImage());
    p.setDevicePixelRatio(dpr);
    return p;
}
} // namespace

TShotInfoFrame::TShotInfoFrame(QWidget* parent)
    : QFrame(parent), pShotSize(new QLabel(this)), pScale(new QWidget(this)),
      lbScale(new QLabel(pScale)), ppmScale(new QMenu(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    row->addWidget(pShotSize, 1);
    pShotSize->setToolTip(QStringLiteral("Dimensions"));
    pShotSize->setAccessibleName(QStringLiteral("Dimensions"));
    auto* icon = new QLabel(this);
    const qreal dpr = devicePixelRatioF();
    icon->setPixmap(GlyphPixmap(QStringLiteral("refresh"), 12, dpr));
    auto* scaleRow = new QHBoxLayout(pScale);
    scaleRow->setContentsMargins(0, 0, 0, 0);
    scaleRow->setSpacing(2);
    auto* arrow = new QLabel(pScale);
    arrow->setText(QStringLiteral("\u25BE"));
    scaleRow->addWidget(lbScale);
    scaleRow->addWidget(arrow);
    row->addWidget(icon);
    row->addWidget(pScale);
    lbScale->setToolTip(QStringLiteral("Scale"));
    lbScale->setAccessibleName(QStringLiteral("Scale"));
    lbScale->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* w : {static_cast<QWidget*>(icon), pScale, static_cast<QWidget*>(lbScale),
                       static_cast<QWidget*>(arrow)}) {
        w->setCursor(Qt::PointingHandCursor);
        w->installEventFilter(this);
    }
    ppmScale->setAccessibleName(QStringLiteral("Scale"));
    const int tags[] = {100, 0, 80, 50, 30};
    for (int tag : tags) {
        if (tag == 0) {
            ppmScale->addSeparator();
            continue;
        }
        QAction* a = ppmScale->addAction(QString::number(tag) + QLatin1Char('%'));
        a->setCheckable(true);
        a->setData(tag);
        connect(a, &QAction::triggered, this, [this, tag] { itScale100Click(tag); });
    }
    connect(ppmScale, &QMenu::aboutToShow, this, [this] { ppmScalePopup(); });
    SetScale(1);
}

void TShotInfoFrame::SetCanvasSize(int width, int height) {
    pShotSize->setText(QString::number(width) + QLatin1Char('x') + QString::number(height));
}

void TShotInfoFrame::SetScale(double scale) {
    lbScale->setText(QString::number(int(std::lround(scale * 100))) + QLatin1Char('%'));
}

void TShotInfoFrame::UpdateScale() {
    if (FShot) SetScale(FShot->Scale());
}

QString TShotInfoFrame::CanvasSizeText() const {
    return pShotSize->text();
}

QString TShotInfoFrame::ScaleText() const {
    return lbScale->text();
}

void TShotInfoFrame::pScaleClick() {
    ppmScale->popup(pScale->mapToGlobal(QPoint(0, pScale->height())));
}

void TShotInfoFrame::ppmScalePopup() {
    const int percent = FShot ? int(std::lround(FShot->Scale() * 100)) : 100;
    for (QAction* a : ppmScale->actions())
        if (a->data().toInt() > 0) a->setChecked(a->data().toInt() == percent);
}

void TShotInfoFrame::itScale100Click(int tag) {
    if (FShot) FShot->SetScale(tag / 100.0);
    SetScale(tag / 100.0);
}

bool TShotInfoFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pScaleClick();
        return true;
    }
    if (watched == lbScale && event->type() == QEvent::Enter)
        lbScale->setStyleSheet(QStringLiteral("color: red"));
    else if (watched == lbScale && event->type() == QEvent::Leave)
        lbScale->setStyleSheet(QString());
    return QFrame::eventFilter(watched, event);
}
