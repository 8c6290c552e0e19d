/*
 * Saves the filter thread count on construction and restores it afterwards.
 */
#include "enhance/EnhanceTestUtil.h"

#include "gfx/FilterThreads.h"

TThreadCountGuard::TThreadCountGuard(int count) : FSaved(FilterThreadCount()) {
    SetFilterThreadCount(count);
}

TThreadCountGuard::~TThreadCountGuard() {
    SetFilterThreadCount(FSaved);
}
