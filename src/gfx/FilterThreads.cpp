#include "gfx/FilterThreads.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {
// Below this many pixels per part a second thread costs more than it saves.
constexpr std::int64_t kMinPixelsPerPart = 1 << 17;

int DefaultThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(int(cores), 1, kMaxFilterThreads);
}

std::atomic<int> gThreads{DefaultThreads()};
// Set while a thread runs a part of ParallelRanges: nested splits stay serial.
thread_local bool tInPart = false;

class TInPart {
public:
    TInPart() : FSaved(std::exchange(tInPart, true)) {}
    ~TInPart() { tInPart = FSaved; }
    TInPart(const TInPart&) = delete;
    TInPart& operator=(const TInPart&) = delete;

private:
    bool FSaved;
};
} // namespace

int FilterThreadCount() {
    return gThreads.load(std::memory_order_relaxed);
}

void SetFilterThreadCount(int count) {
    gThreads.store(std::clamp(count, 1, kMaxFilterThreads), std::memory_order_relaxed);
}

int PartsFor(int count, int lineLength) {
    if (tInPart) return 1;
    const std::int64_t pixels = std::int64_t(std::max(count, 0)) * std::max(lineLength, 0);
    const std::int64_t byPixels = pixels / kMinPixelsPerPart;
    return int(
        std::clamp<std::int64_t>(std::min<std::int64_t>(byPixels, count), 1, FilterThreadCount()));
}

int RangeBound(int count, int parts, int p) {
    return int(std::int64_t(count) * p / parts);
}

void ParallelRanges(int count, int parts,
                    const std::function<void(int part, int begin, int end)>& work) {
    if (count <= 0) return;
    parts = std::clamp(parts, 1, count);
    if (parts == 1) {
        work(0, 0, count);
        return;
    }
    auto bound = [&](int p) { return RangeBound(count, parts, p); };
    std::vector<std::jthread> helpers;
    helpers.reserve(std::size_t(parts - 1));
    int rest = parts; // first part the calling thread runs after its own
    for (int p = 1; p < parts; ++p) {
        try {
            helpers.emplace_back([&work, p, b = bound(p), e = bound(p + 1)] {
                const TInPart inPart;
                work(p, b, e);
            });
        } catch (const std::system_error&) {
            rest = p; // no thread to be had: the rest runs here
            break;
        }
    }
    const TInPart inPart;
    work(0, 0, bound(1));
    for (int p = rest; p < parts; ++p)
        work(p, bound(p), bound(p + 1));
}
