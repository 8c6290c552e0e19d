#pragma once
// The clipboard for pictures. On X11, and on Wayland where the compositor offers no
// data control, through QClipboard (on Wayland that needs one of the program's
// windows to have the focus); on Wayland with data control the picture becomes the
// selection without one, served until another program takes the selection.

#include <QByteArray>
#include <QImage>

#include <functional>

// image becomes the clipboard's content; false when the clipboard did not take it.
// png, when set, makes the picture's PNG where the program serves it itself (called
// at most once, on another thread).
bool SetClipboardImage(const QImage& image, std::function<QByteArray()> png = {});
