// The partition sort of one group's times: a quicksort with the last time
// of a range as its pivot, both scans stopping at times equal to it, which
// leaves equal times in an order of its own that the report shows. Sorted
// ranges and strictly descending ones take shortcuts that end in the same
// arrangement. Deep in the recursion (on the shapes that make a quicksort
// quadratic: organ pipes, saw teeth, a pivot near the least or the greatest
// time of its range) the same exchanges are found through block extremes
// of the times, so that a scan costs a logarithm instead of the range.
#pragma once

#include <cstdint>

// Entries the upward scan may read beyond a range's end (four at a step).
constexpr int TimeOrderReach = 3;

// The partition sort from the recursion depth `plainDepth` on works with
// the block extremes; below it the scans are plain.
int TimeOrderPlainDepth(int n);

// Sorts time[0] to time[n - 1], each exchange made in from[] too; time
// must hold TimeOrderReach readable entries after time[n - 1]. False when
// the block extremes' storage cannot be had (the order is then unfinished).
bool PartitionSortTimes(double* time, std::uint32_t* from, int n, int plainDepth);
