/*
 * Works out the rectangle the printer destination draws a picture into, from the picture's size,
 * the page's size and the fit-to-page choice.
 */
#include "delivery/PrintLayout.h"

#include <cmath>

TRect PrintRect(int imageWidth, int imageHeight, int pageWidth, int pageHeight, bool fitToPage) {
    if (imageWidth <= 0 || imageHeight <= 0 || pageWidth <= 0 || pageHeight <= 0) return {};
    if (fitToPage) return {0, 0, pageWidth, pageHeight};
    double scale = double(pageWidth) / imageWidth;
    // The width fit comes first, and the height fit replaces it only when the picture would then
    // be too tall: 100x300 on 400x600 gives scale 4, 1200 > 600, so scale 2 and a 200x600 result.
    if (imageHeight * scale > pageHeight) scale = double(pageHeight) / imageHeight;
    // nearbyint rounds halves to even in the default rounding mode.
    return {0, 0, int(std::nearbyint(imageWidth * scale)),
            int(std::nearbyint(imageHeight * scale))};
}
