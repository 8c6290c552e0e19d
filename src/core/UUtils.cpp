#include "core/UUtils.h"

#include <QString>

namespace {
// The extension with its dot, from the last dot of the last path component.
QString ExtensionOf(const QString& fileName) {
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > slash ? fileName.mid(dot) : QString();
}
} // namespace

bool SaveImageFile(const Bitmap32& bitmap, const QString& fileName, TReplace replace) {
    const QString ext = ExtensionOf(fileName).toLower();
    if (ext == u".bmp") return SaveAsBMP(bitmap, fileName, replace);
    if (ext == u".jpg") return SaveAsJPEG(bitmap, fileName, 98, replace);
    if (ext == u".gif") return SaveAsGIF(bitmap, fileName, replace);
    if (ext == u".png") return SaveAsPNG(bitmap, fileName, replace);
    return false;
}
