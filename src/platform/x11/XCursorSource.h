#pragma once
// The pointer position and cursor pictures: the cursor on screen through XFixes,
// named cursors of the user's theme through libXcursor. Both deliver premultiplied
// ARGB, which is un-premultiplied here.

#include "gfx/Bitmap32.h"
#include "platform/x11/XConnection.h"

class TXCursorSource {
public:
    explicit TXCursorSource(TXConnection& connection);

    TPoint PointerPos();
    bool Current(Bitmap32& picture, int& hotX, int& hotY);
    bool Theme(const char* name, Bitmap32& picture, int& hotX, int& hotY);

private:
    TXConnection& FConn;
    bool FHasXFixes = false;
};
