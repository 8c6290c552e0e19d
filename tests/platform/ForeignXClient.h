#pragma once
// Another X client on the test display, competing with us for key grabs on the root
// window.

#include "platform/ShortCut.h"

#include <memory>

class TXConnection;

class TForeignXClient {
public:
    TForeignXClient();
    ~TForeignXClient();

    // Grabs the key of shortCut with its modifiers; with numLockOnly only the variant
    // with NumLock on. False when another client holds it.
    bool Grab(TShortCut shortCut, bool numLockOnly = false);
    // True when no other client holds shortCut in any CapsLock and NumLock state.
    bool IsFree(TShortCut shortCut);
    void Release(TShortCut shortCut);

private:
    bool GrabMasks(TShortCut shortCut, std::initializer_list<unsigned> lockMasks);

    std::unique_ptr<TXConnection> FConn;
};
