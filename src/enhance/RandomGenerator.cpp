/*
 * Builds generators whose seeds come from a given source or, by default, from the low 32 bits of
 * the steady clock, and keeps one shared generator for the process; a new generator's state stays
 * 0 until Reseed or SetState.
 */
#include "enhance/RandomGenerator.h"

#include <chrono>
#include <utility>

std::uint32_t ClockSeed() {
    return std::uint32_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

TRandomGenerator::TRandomGenerator() : TRandomGenerator(ClockSeed) {}

TRandomGenerator::TRandomGenerator(TSeedSource source) : FSource(std::move(source)) {}

void TRandomGenerator::Reseed() {
    // A default-constructed std::function source counts as absent, so the clock seeds instead.
    FState = FSource ? FSource() : ClockSeed();
}

TRandomGenerator& ProcessRandom() {
    static TRandomGenerator generator;
    return generator;
}
