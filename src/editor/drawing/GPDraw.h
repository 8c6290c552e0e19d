#pragma once
// The drawing layer of the annotation objects: anti-aliased pens, arrow caps, solid
// brushes, paths and text painted with QPainter straight into an object's Bitmap32.
//
// Bitmap32 keeps straight (not premultiplied) ARGB. The painter works on a
// QImage::Format_ARGB32 view of that memory, for which Qt premultiplies every span it
// touches before compositing and divides it back afterwards; so a translucent colour
// painted onto a cleared bitmap keeps its own colour with its own alpha, every pixel
// drawn gets an alpha above 0, and pixels that nothing covers stay as they were. Text
// is the exception Qt needs: it is drawn on a premultiplied copy of its box.

#include "core/UConfiguration.h"
#include "gfx/Bitmap32.h"

#include <optional>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

enum class TGPSmoothing {
    AntiAlias,  // lines and arrow heads
    HighQuality // shapes, markers and text boxes
};

// A filled arrow head at the end of a line. Sizes are in pen widths: the head is
// Height long from its base to its tip and Width wide across the base; MiddleInset
// moves the middle of the base toward the tip, which notches the head.
struct TGPArrowCap {
    double Height = 0;
    double Width = 0;
    double MiddleInset = 0;
};

// A pen centred on the line or outline it strokes, with flat ends and mitred corners.
struct TGPPen {
    TColor32 Color = 0xFF000000;
    double Width = 1;
    std::optional<TGPArrowCap> EndCap; // drawn at a line's end point
};

// The outline of a stroked line from `from` to `to` with the head of cap at `to`, as
// one figure for a single fill: the head's tip lies on `to` and the line stops at the
// head's back edge, so it never shows through the head or its notch. A cap of no
// height or width leaves the plain line; a line shorter than its head leaves the head.
// Empty when from and to coincide.
QPainterPath GPLinePath(QPointF from, QPointF to, double penWidth, const TGPArrowCap* cap);

// The font of the given face, point size (at 96 dots per inch) and style.
QFont MakeGPFont(const QString& face, int pointSize, TFontStyles style);

// Size of text laid out as DrawString does it in a box width pixels wide (wrapped at
// word boundaries), or on one line when width <= 0.
QSizeF MeasureGPString(const QString& text, const QFont& font, double width = 0);

// One rendering into a bitmap. The bitmap must outlive the surface and keep its size
// while it exists.
class TGPSurface {
public:
    TGPSurface(Bitmap32& bitmap, TGPSmoothing smoothing);
    TGPSurface(const TGPSurface&) = delete;
    TGPSurface& operator=(const TGPSurface&) = delete;

    void DrawLine(const TGPPen& pen, QPointF from, QPointF to);
    // Fills with the odd-even (alternate) rule whatever rule the path carries.
    void FillPath(TColor32 brush, const QPainterPath& path);
    void DrawPath(const TGPPen& pen, const QPainterPath& path);
    // The fill first, then the outline over it (a pen width of 0 draws no outline).
    void FillAndDrawPath(TColor32 brush, const TGPPen& pen, const QPainterPath& path);
    // Anti-aliased text centred both ways in layout, wrapped at word boundaries (a word
    // longer than a line breaks inside) and clipped to layout.
    void DrawString(const QString& text, const QFont& font, const QRectF& layout, TColor32 color);

    QPainter& Painter() { return FPainter; }

private:
    Bitmap32* FBitmap;
    QImage FImage; // the bitmap's memory
    QPainter FPainter;
};
