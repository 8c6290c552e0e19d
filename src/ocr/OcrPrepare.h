#pragma once
// Preparing a screen picture for recognition. Screen text is small and often light
// on dark: the picture becomes grey, is cut into bands at rows without text (so
// the bands can be read in parallel), and each band is enlarged and turned dark on
// light before the engine sees it.

#include "gfx/Bitmap32.h"

#include <QImage>

#include <vector>

struct TOcrPrepareOptions {
    int FScale = 3;          // enlargement of each band (1 = none)
    bool FInvertDark = true; // turn bands with a dark background light
    int FMargin = 8;         // light border around each band, in band pixels
    int FMinBandHeight = 48; // neighbouring bands are joined up to this height
};

struct TOcrBand {
    int FTop = 0;    // first row
    int FBottom = 0; // one past the last row
    int FLeft = 0;   // first column
    int FRight = -1; // one past the last column; -1: the picture's right edge
    int Height() const { return FBottom - FTop; }
    int Right(int pictureWidth) const { return FRight < 0 ? pictureWidth : FRight; }
};

// The picture as recognition reads it: a read-only view of its memory, no copy. It is
// valid while the picture stays as it is.
QImage ReadingView(const Bitmap32& picture);

// An 8-bit grey copy of any picture (luma of its colours, alpha ignored); a grey
// picture is returned as it is.
QImage ToGrey(const QImage& picture);
// The same into grey, whose memory serves again when it has the size and no other
// holder: the pages of a picture used before cost far less than fresh ones.
void ToGrey(const QImage& picture, QImage& grey);

// The bands of a grey picture holding something other than flat background or
// straight vertical lines, top to bottom. A cut goes through the middle of a run of
// at least minGap rows that each equal the row above; bands thinner than
// minBandHeight are joined with their neighbour across the gap.
std::vector<TOcrBand> SplitIntoBands(const QImage& grey, int minGap, int minBandHeight);

// The band cut where the ground turns from light to dark or back for at least
// minWidth columns: windows of both kinds side by side are read apart, each as if it
// were alone (the engine takes a band as one page and loses lines of a part whose
// ground differs from the rest).
std::vector<TOcrBand> SplitByGround(const QImage& grey, const TOcrBand& band, int minWidth);

// The most common tone of the band, taken as its background.
int BandBackground(const QImage& grey, const TOcrBand& band);
// True when the band's background is darker than middle grey.
bool IsDarkBand(const QImage& grey, const TOcrBand& band);

// The band (its columns only) as the engine gets it: enlarged, dark text on light
// column by column, with a margin.
QImage PrepareBand(const QImage& grey, const TOcrBand& band, const TOcrPrepareOptions& options);
