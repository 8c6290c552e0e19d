#pragma once
// The caption box of a shot: its font, its geometry and its drawing. A caption is
// drawn only as far as it is wanted (the part a shot shows), so that no caption a
// settings file can ask for makes a picture larger than the shot it goes on.

#include "core/UConfiguration.h"
#include "gfx/Bitmap32.h"
#include "gfx/TRect.h"

#include <QFont>
#include <QString>

// The caption font: point sizes become pixels at 96 dpi, the resolution caption
// sizes are chosen for, so an 8-point caption is 11 pixels high on any screen. Sizes
// count as 1 to 1000 pixels.
QFont AnnotationFont(const TConfiguration& config);

// Geometry of a caption whose text measures textWidth x textHeight. Border and
// margins count as 0 to 100 pixels.
struct TAnnotationLayout {
    int Width = 0; // whole image, shadow ring included
    int Height = 0;
    TPoint Box; // top-left corner of the box in the image
    int BoxWidth = 0;
    int BoxHeight = 0;
    TPoint Text; // top-left corner of the text in the box
};
TAnnotationLayout AnnotationLayout(int textWidth, int textHeight, const TConfiguration& config);

// A caption ready to draw: its text (one line), its font and where box and text go.
// Without a caption in the settings its layout is empty.
struct TCaption {
    QString Text;
    QFont Font;
    TAnnotationLayout Layout;
};
// text has its macros expanded; beyond 10000 characters (far wider than any screen
// at a legible size) it is cut.
TCaption PrepareCaption(QString text, const TConfiguration& config);

// Renders the part `wanted` of the caption picture (in its own coordinates, halo
// ring included) into image: a box of AnnotationBackground with an inner border of
// AnnotationBorderSize, the text, all opaque, and with AnnotationShadow a soft dark
// halo in a 4-pixel transparent ring. Returns the part drawn: `wanted`, grown where
// the halo needs room for what shows in `wanted` to be exact, and cut to the
// picture; empty (and image empty) when nothing of the caption is wanted.
TRect RenderCaption(Bitmap32& image, const TCaption& caption, const TConfiguration& config,
                    const TRect& wanted);
