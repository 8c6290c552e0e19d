/*
 * Puts a picture on the clipboard. In a Wayland session it tries the data-control connection
 * first, and falls back to QClipboard when that connection is absent or refuses.
 */
#include "platform/ClipboardImage.h"

#include "platform/PlatformChoice.h"
#include "platform/wayland/WlDataControl.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace {
// The connection that serves the selection: it has to outlive the call, and goes
// with the application.
TWlDataControl* DataControl() {
    static std::unique_ptr<TWlDataControl> control;
    // The connection is made only once an application object exists, and is reset when that object
    // is destroyed; before then this returns null.
    if (!control && QCoreApplication::instance()) {
        control = std::make_unique<TWlDataControl>();
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed,
                         [] { control.reset(); });
    }
    return control.get();
}
} // namespace

bool SetClipboardImage(const QImage& image, std::function<QByteArray()> png) {
    if (ChosenWindowingSystem() == TWindowingSystem::Wayland) {
        TWlDataControl* control = DataControl();
        if (control && control->SetImage(image, std::move(png))) return true;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setImage(image, QClipboard::Clipboard);
    // Success is judged by reading the clipboard back: if no image arrived there, the result is
    // false.
    const QMimeData* data = clipboard->mimeData(QClipboard::Clipboard);
    return data && data->hasImage();
}
