#pragma once
// TBitmap32List: an indexed list of pictures, the image source of owner-drawn
// controls. The list owns its pictures.

#include "gfx/Bitmap32.h"

#include <vector>

class TBitmap32List {
public:
    int Count() const { return int(FBitmaps.size()); }
    // Appends a copy of the picture; returns its index.
    int Add(const Bitmap32& bitmap);
    // The picture at index; nullptr outside 0..Count()-1.
    Bitmap32* Bitmap(int index);
    const Bitmap32* Bitmap(int index) const;
    void Clear() { FBitmaps.clear(); }

private:
    std::vector<Bitmap32> FBitmaps;
};
