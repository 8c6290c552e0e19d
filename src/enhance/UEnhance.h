#pragma once
// The enhancement step of every shot: the cut of the capture rectangle, then edge
// effect, caption and watermark as Config.Enhance enables them, always in that
// order. Also the caption's text macros and the stamp of the grabbed cursor.

#include "core/UConfiguration.h"
#include "enhance/Caption.h"
#include "gfx/Bitmap32.h"
#include "gfx/TRect.h"

#include <optional>

#include <QDateTime>
#include <QString>

// Read once at start-up: the host name and the login's user name ("" if unknown).
extern const QString ComputerName;
extern const QString UserName;
// The last built caption and loaded watermark (blended draw mode); empty when
// there is none. The options window's previews show them.
extern Bitmap32 AnnotationImage;
extern Bitmap32 WatermarkImage;

// Replaces "<TIME>", "<DATE>" (the user's long formats), "<COMPUTER NAME>" and
// "<USER NAME>", every occurrence and in any letter case, in that order.
void ExpandMacros(QString& text);
void ExpandMacros(QString& text, const QDateTime& now);

// Renders config.AnnotationCaption (macros expanded, one line) into image: a box of
// AnnotationBackground with an inner border, the text centred, all opaque, and with
// AnnotationShadow a soft dark halo in a 4-pixel transparent ring. An empty caption
// gives an empty image; one larger than 4096 pixels a side is drawn that far.
void BuildAnnotation(Bitmap32& image, const TConfiguration& config);
void BuildAnnotation(); // Config into AnnotationImage

// Loads a picture file into image: a ".png" (any letter case) keeps its alpha,
// every other file becomes opaque. A missing, unreadable or undecodable file gives
// an empty image, and so does anything but a regular file (a named pipe is never
// waited on); nothing is reported.
void LoadWatermark(Bitmap32& image, const QString& fileName);
void LoadWatermark(); // Config.WatermarkFilename into WatermarkImage

// Where a width x height picture goes in `area` (the shot less the edge margins):
// `offset` pixels in from the chosen corner. No position for an unknown corner.
std::optional<TPoint> CornerPosition(TCorner corner, int offset, const TRect& area, int width,
                                     int height);

// Cuts captureRect out of screen into shot (parts outside the screen are
// transparent) and applies the enhancements config.Enhance enables. Without the
// editor the edge effect's margins are flattened onto the background colour. An
// empty rectangle gives an empty shot. AnnotationImage becomes the part of the
// caption that the shot shows. Sets screen to opaque draw mode and shot to
// blended (opaque after flattening).
void EnhanceShot(Bitmap32& screen, const TRect& captureRect, const TConfiguration& config,
                 Bitmap32& shot);

// Blends the cursor onto the shot at its capture position relative to the capture
// rectangle (edge margins not added), clipped to the shot.
void DrawCursorOnShot(Bitmap32& cursor, TPoint cursorPos, const TRect& captureRect, Bitmap32& shot);
