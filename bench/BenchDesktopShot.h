#pragma once
// A full-screen shot with UI-like text for the benchmarks of reading text: the
// recognition fixture's dialogs, terminals, sheets and forms tiled on a 1920x1080
// desktop background.

#include "ocr/OcrFixture.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <algorithm>

inline QImage DesktopShot() {
    QImage shot(1920, 1080, QImage::Format_ARGB32);
    shot.fill(QColor(58, 110, 165));
    QPainter painter(&shot);
    int x = 0, y = 0, rowHeight = 0;
    for (const TFixtureShot& s : RenderFixture()) {
        const QImage part = s.FPicture.copy(0, 0, 620, s.FPicture.height());
        if (x + part.width() > 1920) {
            x = 0;
            y += rowHeight + 10;
            rowHeight = 0;
        }
        if (y + part.height() > 1080) break;
        painter.drawImage(x, y, part);
        x += part.width() + 10;
        rowHeight = std::max(rowHeight, part.height());
    }
    return shot;
}
