#include "shell/ProgramIcon.h"

#include "controls/Glyphs.h"

#include <QGuiApplication>

namespace {

QPixmap RenderSvg(const QString& path, int width, int height, qreal scale) {
    const Bitmap32 picture = glyphs::LoadSvg(path, width, height, scale);
    // A deep copy: a pixmap may keep sharing the memory of the image it is made from.
    QPixmap pixmap = QPixmap::fromImage(picture.ToQImage());
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

} // namespace

QPixmap SvgPixmap(const QString& path, int width, int height) {
    return RenderSvg(path, width, height, qApp ? qApp->devicePixelRatio() : 1.0);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128})
        icon.addPixmap(RenderSvg(QStringLiteral(":/shell/kapto.svg"), size, size, 1.0));
    return icon;
}
