#pragma once
// Where the printer destination puts a picture on the page.

#include "gfx/TRect.h"

// The whole page when fitting (the aspect ratio is not kept); otherwise the picture
// scaled by the larger factor that keeps it on the page, at the top-left corner,
// its size rounded to the nearest pixel (halves to even). Pictures are enlarged as
// well as reduced. Empty for an empty picture or page.
TRect PrintRect(int imageWidth, int imageHeight, int pageWidth, int pageHeight, bool fitToPage);
