/*
 * Keeps copies in a vector, so a pointer returned by Bitmap may dangle after a later Add or Clear.
 */
#include "gfx/Bitmap32List.h"

int TBitmap32List::Add(const Bitmap32& bitmap) {
    FBitmaps.push_back(bitmap);
    return Count() - 1;
}

Bitmap32* TBitmap32List::Bitmap(int index) {
    return index >= 0 && index < Count() ? &FBitmaps[std::size_t(index)] : nullptr;
}

const Bitmap32* TBitmap32List::Bitmap(int index) const {
    return index >= 0 && index < Count() ? &FBitmaps[std::size_t(index)] : nullptr;
}
