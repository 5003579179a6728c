// The Shell sort of the case census: the gaps 1, 4, 13, 40, ... taken
// from the largest one up to n down to 1; in each pass the entry taken
// aside at i moves down in steps of h while the entry h places below it is
// strictly greater. So a pass is an insertion sort of each class of
// positions h apart that never lets an entry pass an equal one: a stable
// sort of each class. It is done here as that: a stable counting sort of
// the positions by rank, then a stable distribution of them to their
// classes, O(n + ranks + h) a pass and O(n log n) in all, and a pass that
// would move nothing is skipped. The sort as a whole is not stable.
#pragma once

#include <cstdint>

// rank[k], k = 0 to n - 1, is the rank of the entry that stands at
// position k + 1 before the sort: equal entries have equal ranks, a greater
// entry a greater rank, each below rankCount. On return from[k] is the
// index (0 to n - 1) of the entry that the sort leaves at position k + 1,
// and rank[k] its rank. False, with both untouched, when the working
// storage cannot be had.
bool ShellSortByRank(std::uint32_t* rank, std::uint32_t rankCount, int n, std::uint32_t* from);
