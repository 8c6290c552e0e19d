#pragma once
// The cursor object's style: its shadow and which picture it shows.

struct TCursorStyle {
    bool Shadow = true;
    // 0: the grabbed picture; else the standard cursor of that number in the cursor
    // table (crArrow, crHandPoint).
    int Pointer = 0;
    friend bool operator==(const TCursorStyle&, const TCursorStyle&) = default;
};
