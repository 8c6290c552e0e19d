#pragma once
// Splits independent lines of pixel work (rows of a horizontal stage, columns of a
// vertical one) over the machine's cores. Only who computes a range changes, never
// what is computed, so results are the same for any thread count.

#include <functional>

// Upper bound of FilterThreadCount().
constexpr int kMaxFilterThreads = 2;

// Threads the filters use: min(2, cores) unless set. Tests set 1 to get the
// single-threaded path for comparison.
int FilterThreadCount();
void SetFilterThreadCount(int count);

// How many parts `count` lines of `lineLength` pixels are worth splitting into:
// at most FilterThreadCount(), only when each part gets enough pixels to pay for
// starting a thread, and 1 inside a part of an outer split.
int PartsFor(int count, int lineLength);

// Start of part p when [0, count) is split into `parts` ranges (p == parts gives count).
int RangeBound(int count, int parts, int p);

// Calls work(part, begin, end) for `parts` contiguous ranges that cover [0, count)
// in order; part 0 runs on the calling thread, the others on their own threads
// (on the calling thread too when no thread can be started), and all have finished
// on return. The work must not throw.
void ParallelRanges(int count, int parts,
                    const std::function<void(int part, int begin, int end)>& work);
