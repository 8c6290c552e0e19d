#pragma once
// unique_ptr deleters for memory that Xlib and its extensions hand out.

#include <X11/Xlib.h>

template <typename T> struct TXFree {
    void operator()(T* p) const {
        if (p) XFree(p);
    }
};
