#include "enhance/EnhanceTestUtil.h"

#include "enhance/FilterThreads.h"

TThreadCountGuard::TThreadCountGuard(int count) : FSaved(FilterThreadCount()) {
    SetFilterThreadCount(count);
}

TThreadCountGuard::~TThreadCountGuard() {
    SetFilterThreadCount(FSaved);
}
