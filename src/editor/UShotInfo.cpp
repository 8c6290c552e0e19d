/*
 * Shows the canvas size and the view's scale as two labels in one row, formatting the text the
 * setters receive. The two getters return the labels' current text.
 */
#include "editor/UShotInfo.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>

TShotInfoFrame::TShotInfoFrame(QWidget* parent)
    : QFrame(parent), pShotSize(new QLabel(this)), lbScale(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(8);
    // Only the size label gets stretch factor 1, so any spare width goes to it and the scale label
    // keeps to the row's right end.
    row->addWidget(pShotSize, 1);
    row->addWidget(lbScale);
    pShotSize->setAccessibleName(QStringLiteral("Canvas size"));
    lbScale->setAccessibleName(QStringLiteral("Scale"));
    // Starts at a scale of 1 so the label reads "100%" before any view reports one.
    SetScale(1);
}

void TShotInfoFrame::SetCanvasSize(int width, int height) {
    pShotSize->setText(QString::number(width) + QLatin1Char('x') + QString::number(height));
}

void TShotInfoFrame::SetScale(double scale) {
    // Rounds to the nearest whole percent: 0.5 gives "50%", 1.5 gives "150%", 0.333 gives 33.3 and
    // so "33%".
    lbScale->setText(QString::number(int(std::lround(scale * 100))) + QLatin1Char('%'));
}

QString TShotInfoFrame::CanvasSizeText() const {
    return pShotSize->text();
}

QString TShotInfoFrame::ScaleText() const {
    return lbScale->text();
}
