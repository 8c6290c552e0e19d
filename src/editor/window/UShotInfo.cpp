/*
 * Builds the one-line status bar under the shot: the canvas size as width x height, a status line
 * that is hidden while empty, a clickable icon and a button showing the scale in percent. The icon
 * and the button both open one menu of fixed scales plus Fit. Before the menu shows, its checks
 * are set from the shot's scale. A chosen entry sets the shot's scale, or fits the shot, and
 * updates the read-out. FShot may be null, and each use of it checks for that.
 */
#include "editor/window/UShotInfo.h"

#include "controls/Glyphs.h"
#include "editor/view/UShot.h"

#include <cmath>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolButton>

namespace {
// Marking the pixmap with dpr makes it draw at its logical size on high-density screens.
QPixmap GlyphPixmap(const QString& name, int size, qreal dpr) {
    const Bitmap32 b = glyphs::LoadGlyph(name, size, dpr);
    QPixmap p = QPixmap::fromImage(b.ToQImage());
    p.setDevicePixelRatio(dpr);
    return p;
}
} // namespace

TShotInfoFrame::TShotInfoFrame(QWidget* parent)
    : QFrame(parent), pShotSize(new QLabel(this)), lbStatus(new QLabel(this)),
      pScale(new QToolButton(this)), lbScale(new QLabel(pScale)), ppmScale(new QMenu(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    row->addWidget(pShotSize);
    // Only the status label stretches, so the scale button keeps to the right.
    row->addWidget(lbStatus, 1);
    lbStatus->setAccessibleName(QStringLiteral("Status"));
    lbStatus->hide();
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
    // The read-out is a button: the pointer, Space and Enter open the menu.
    pScale->setAutoRaise(true);
    pScale->setToolTip(QStringLiteral("Scale"));
    pScale->setAccessibleName(QStringLiteral("Scale"));
    pScale->setCursor(Qt::PointingHandCursor);
    pScale->setMinimumSize(54, 16);
    pScale->installEventFilter(this);
    connect(pScale, &QToolButton::clicked, this, [this] { pScaleClick(); });
    // The labels inside the button let mouse events through, so clicks on the text and the arrow
    // reach the button.
    for (QLabel* l : {lbScale, arrow})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setCursor(Qt::PointingHandCursor);
    // The icon has no click of its own; the event filter turns its left-button release into
    // opening the menu.
    icon->installEventFilter(this);
    ppmScale->setAccessibleName(QStringLiteral("Scale"));
    ppmScale->setTitle(QStringLiteral("Scale"));
    // A tag of 0 stands for a separator, and FitTag for the Fit entry; every other tag is a
    // percentage that is both the entry's text and its data.
    const int tags[] = {400, 200, 100, 0, 80, 50, 30, 0, FitTag};
    for (int tag : tags) {
        if (tag == 0) {
            ppmScale->addSeparator();
            continue;
        }
        QAction* a = ppmScale->addAction(tag == FitTag ? QStringLiteral("Fit")
                                                       : QString::number(tag) + QLatin1Char('%'));
        a->setCheckable(true);
        a->setData(tag);
        // The keys are the editor's; the menu only shows them.
        if (tag == 100 || tag == FitTag) {
            a->setShortcut(QKeySequence(Qt::CTRL | (tag == 100 ? Qt::Key_1 : Qt::Key_0)));
            // A widget shortcut acts only while the menu itself has focus, so these keys do not
            // compete with the editor's own bindings.
            a->setShortcutContext(Qt::WidgetShortcut);
            a->setShortcutVisibleInContextMenu(true);
        }
        connect(a, &QAction::triggered, this, [this, tag] { itScale100Click(tag); });
    }
    connect(ppmScale, &QMenu::aboutToShow, this, [this] { ppmScalePopup(); });
    // The read-out starts at "100%" before any shot is attached.
    SetScale(1);
}

void TShotInfoFrame::SetCanvasSize(int width, int height) {
    pShotSize->setText(QString::number(width) + QLatin1Char('x') + QString::number(height));
}

void TShotInfoFrame::SetScale(double scale) {
    // Rounded to the nearest percent, e.g. a scale of 0.333 shows "33%" and 0.666 shows "67%".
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

void TShotInfoFrame::SetStatus(const QString& text) {
    lbStatus->setText(text);
    lbStatus->setVisible(!text.isEmpty());
}

QString TShotInfoFrame::StatusText() const {
    return lbStatus->text();
}

void TShotInfoFrame::pScaleClick() {
    // The menu opens at the button's bottom-left corner, converted to screen coordinates.
    ppmScale->popup(pScale->mapToGlobal(QPoint(0, pScale->height())));
}

void TShotInfoFrame::ppmScalePopup() {
    // Without a shot, 100 is taken as the current percent.
    const int percent = FShot ? int(std::lround(FShot->Scale() * 100)) : 100;
    const bool fit = FShot && FShot->FitMode();
    for (QAction* a : ppmScale->actions()) {
        const int tag = a->data().toInt();
        // Separators carry no data, read as 0, and are skipped. A rounded scale of 50, e.g. from
        // 0.4999, checks the 50% entry; a scale of 0.75 matches no entry and nothing is checked.
        if (tag > 0) a->setChecked(!fit && tag == percent);
        if (tag == FitTag) a->setChecked(fit);
    }
}

void TShotInfoFrame::itScale100Click(int tag) {
    if (tag == FitTag) {
        // The scale that fitting produces is read back from the shot rather than computed here.
        if (FShot) FShot->ImageFitTo();
        UpdateScale();
        return;
    }
    if (FShot) FShot->SetScale(tag / 100.0);
    // The read-out changes even when no shot is attached.
    SetScale(tag / 100.0);
}

bool TShotInfoFrame::eventFilter(QObject* watched, QEvent* event) {
    // Only pScale and the icon have this filter installed, so any other watched object here is the
    // icon.
    if (watched != pScale && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        pScaleClick();
        return true;
    }
    // Hovering the button turns the percentage red, and leaving it clears the style.
    if (watched == pScale && event->type() == QEvent::Enter)
        lbScale->setStyleSheet(QStringLiteral("color: red"));
    else if (watched == pScale && event->type() == QEvent::Leave)
        lbScale->setStyleSheet(QString());
    return QFrame::eventFilter(watched, event);
}
