#pragma once
// The program's icon (tray, windows) and the shell's pictures, rendered from their
// SVG resources at the screen's pixel scale.

#include <QIcon>
#include <QPixmap>

// The program icon at the usual tray, window and desktop sizes.
QIcon ProgramIcon();

// An SVG resource as a pixmap of width x height logical pixels, sharp on screens with
// more than one device pixel per logical pixel.
QPixmap SvgPixmap(const QString& path, int width, int height);
