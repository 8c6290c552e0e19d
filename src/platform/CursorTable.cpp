/*
 * Keeps registered cursor pictures in one process-wide map keyed by number. ScreenCursor turns
 * entries into QCursors, and RegisteredCursorPicture hands out the picture itself.
 */
#include "platform/CursorTable.h"

#include <map>

#include <QPixmap>

namespace {
struct TEntry {
    QImage Picture;
    int HotX = 0;
    int HotY = 0;
};

std::map<int, TEntry>& Table() {
    static std::map<int, TEntry> table;
    return table;
}
} // namespace

void RegisterCursor(int number, const QString& resourcePath, int hotX, int hotY) {
    QImage picture(resourcePath);
    if (picture.isNull()) return;
    // Registering a number again replaces its entry; the picture is stored as ARGB32.
    Table()[number] = {picture.convertToFormat(QImage::Format_ARGB32), hotX, hotY};
}

QCursor ScreenCursor(int number) {
    auto it = Table().find(number);
    if (it != Table().end())
        return QCursor(QPixmap::fromImage(it->second.Picture), it->second.HotX, it->second.HotY);
    // Among unregistered numbers only crHandPoint gets its own Qt shape; every other one, crArrow
    // included, gets the arrow.
    if (number == crHandPoint) return QCursor(Qt::PointingHandCursor);
    return QCursor(Qt::ArrowCursor);
}

bool RegisteredCursorPicture(int number, QImage& picture, int& hotX, int& hotY) {
    auto it = Table().find(number);
    if (it == Table().end()) return false;
    picture = it->second.Picture;
    hotX = it->second.HotX;
    hotY = it->second.HotY;
    return true;
}
