#pragma once
// The process-wide pseudo-random generator (torn edges, random upload names): a
// 32-bit linear congruential state, reseeded from a monotonic high-resolution clock.

#include <cstdint>
#include <functional>

class TRandomGenerator {
public:
    using TSeedSource = std::function<std::uint32_t()>;

    // Seeds come from the clock unless a source is given (tests pass a fixed one).
    TRandomGenerator();
    explicit TRandomGenerator(TSeedSource source);

    // State := the next value of the seed source.
    void Reseed();
    void SetState(std::uint32_t state) { FState = state; }
    std::uint32_t State() const { return FState; }

    // Uniform integer 0..n-1 (0 when n is 0): state := state * 134775813 + 1, then
    // the high 32 bits of state * n.
    std::uint32_t Random(std::uint32_t n) {
        FState = FState * 134775813u + 1u;
        return std::uint32_t((std::uint64_t(FState) * n) >> 32);
    }

private:
    TSeedSource FSource;
    std::uint32_t FState = 0;
};

// Low 32 bits of the monotonic high-resolution clock.
std::uint32_t ClockSeed();

// The one generator of the process; use it from the user-interface thread only.
TRandomGenerator& ProcessRandom();
