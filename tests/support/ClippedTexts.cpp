/*
 * Walks every visible widget under the root and asks TextOf for the text a label or button shows
 * and the room it needs. A widget is reported when it is smaller than that room, or when its
 * text's area, mapped into each enclosing widget up to the root, leaves that widget's rectangle.
 * Each widget adds at most one line.
 */
#include "support/ClippedTexts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace {

// Gives lines such as: QPushButton "OK" needs 80x30, has 60x30.
QString Describe(const QWidget* AWidget, const QString& AText, const QSize& ANeeded,
                 const QString& AProblem) {
    return QStringLiteral("%1 \"%2\" needs %3x%4, %5")
        .arg(QString::fromLatin1(AWidget->metaObject()->className()), AText)
        .arg(ANeeded.width())
        .arg(ANeeded.height())
        .arg(AProblem);
}

// The text and the room it needs, or an empty text for widgets that show none.
QString TextOf(const QWidget* AWidget, QSize& ANeeded) {
    if (const auto* label = qobject_cast<const QLabel*>(AWidget)) {
        if (label->text().isEmpty()) return {};
        // A word-wrapped label grows downward, so it needs the height it takes at its current
        // width rather than its one-line size hint.
        ANeeded = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                    : label->sizeHint();
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(AWidget)) {
        if (button->text().isEmpty()) return {};
        ANeeded = button->sizeHint();
        return button->text();
    }
    return {};
}

} // namespace

QStringList ClippedTexts(const QWidget* ARoot) {
    QStringList clipped;
    for (const QWidget* widget : ARoot->findChildren<QWidget*>()) {
        // isVisibleTo skips widgets hidden somewhere below the root; isVisible also requires the
        // window to be shown.
        if (!widget->isVisibleTo(ARoot) || !widget->isVisible()) continue;
        QSize needed;
        const QString text = TextOf(widget, needed);
        if (text.isEmpty()) continue;
        if (needed.width() > widget->width() || needed.height() > widget->height()) {
            clipped << Describe(
                widget, text, needed,
                QStringLiteral("has %1x%2").arg(widget->width()).arg(widget->height()));
            continue;
        }
        // The part of the widget the text takes must lie inside every widget around it.
        const QRect textRect(QPoint(0, 0), needed.boundedTo(widget->size()));
        // Stops at the first ancestor that cuts the text, or at the root. A 100-wide label at x
        // 250 in a 300-wide panel reaches x 350, so it is reported as cut by the panel at 250.
        for (const QWidget* outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
            const QRect inOuter(widget->mapTo(outer, textRect.topLeft()), textRect.size());
            if (!outer->rect().contains(inOuter)) {
                clipped << Describe(widget, text, needed,
                                    QStringLiteral("cut by %1 %2x%3 at %4,%5")
                                        .arg(QString::fromLatin1(outer->metaObject()->className()))
                                        .arg(outer->width())
                                        .arg(outer->height())
                                        .arg(inOuter.x())
                                        .arg(inOuter.y()));
                break;
            }
            if (outer == ARoot) break;
        }
    }
    return clipped;
}
