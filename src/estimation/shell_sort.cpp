#include "estimation/shell_sort.h"

#include <cstddef>
#include <vector>

#include "base/storage.h"

namespace {

// The ranks travel with the entries (rank[k] is that of the entry now at
// k), so that every pass reads them in order, not through from[].
// A pass of gap h moves an entry only where one stands above an entry
// h places after it.
bool PassMoves(const std::uint32_t* rank, int n, int h) {
  for (int k = h; k < n; ++k) {
    if (rank[k - h] > rank[k]) return true;
  }
  return false;
}

// An entry on its way to its class: where it came from and its class.
struct Pending {
  std::uint32_t from;
  std::uint32_t residue;
};

// One pass of gap h > 1. Taken by rank and, within a rank, in position
// order, each entry goes to the next free place of its class: each class
// ends sorted by rank, and equal ranks keep their order in the class.
void ClassPass(const std::uint32_t* rankStart, std::size_t rankCount, int n, int h, std::uint32_t* rank,
               std::uint32_t* from, std::uint32_t* next, Pending* pending, std::uint32_t* slot) {
  for (std::size_t r = 0; r < rankCount; ++r) next[r] = rankStart[r];
  std::uint32_t residue = 0;
  for (int k = 0; k < n; ++k) {
    pending[next[rank[k]]++] = {from[k], residue};
    if (++residue == static_cast<std::uint32_t>(h)) residue = 0;
  }
  for (int c = 0; c < h; ++c) slot[c] = static_cast<std::uint32_t>(c);
  for (std::size_t r = 0; r < rankCount; ++r) {
    const std::uint32_t end = r + 1 < rankCount ? rankStart[r + 1] : static_cast<std::uint32_t>(n);
    for (std::uint32_t k = rankStart[r]; k < end; ++k) {
      const Pending& p = pending[k];
      const std::uint32_t to = slot[p.residue];
      from[to] = p.from;
      rank[to] = static_cast<std::uint32_t>(r);
      slot[p.residue] = to + static_cast<std::uint32_t>(h);
    }
  }
}

// The pass of gap 1: one class, a stable counting sort.
void LastPass(const std::uint32_t* rankStart, std::size_t rankCount, int n, std::uint32_t* from,
              std::uint32_t* rank, std::uint32_t* next, std::uint32_t* sorted) {
  for (std::size_t r = 0; r < rankCount; ++r) next[r] = rankStart[r];
  for (int k = 0; k < n; ++k) sorted[next[rank[k]]++] = from[k];
  for (int k = 0; k < n; ++k) from[k] = sorted[k];
}

}  // namespace

bool ShellSortByRank(std::uint32_t* rank, std::uint32_t rankCount, int n, std::uint32_t* from) {
  if (n < 1) return true;
  std::vector<int> gaps;
  for (int h = 1; h <= n; h = 3 * h + 1) gaps.push_back(h);
  const int widest = gaps.back();

  ReservedBlocks blocks;
  auto* rankStart = blocks.Reserve<std::uint32_t>(rankCount);
  auto* next = blocks.Reserve<std::uint32_t>(rankCount);
  auto* pending = blocks.Reserve<Pending>(static_cast<std::size_t>(n));
  auto* slot = blocks.Reserve<std::uint32_t>(static_cast<std::size_t>(widest));
  if (!rankStart || !next || !pending || !slot) return false;

  for (std::uint32_t r = 0; r < rankCount; ++r) rankStart[r] = 0;
  for (int k = 0; k < n; ++k) ++rankStart[rank[k]];
  std::uint32_t start = 0;
  for (std::uint32_t r = 0; r < rankCount; ++r) {
    const std::uint32_t count = rankStart[r];
    rankStart[r] = start;
    start += count;
  }

  for (int k = 0; k < n; ++k) from[k] = static_cast<std::uint32_t>(k);
  for (auto gap = gaps.rbegin(); gap != gaps.rend(); ++gap) {
    const int h = *gap;
    if (h >= n || !PassMoves(rank, n, h)) continue;
    if (h > 1) {
      ClassPass(rankStart, rankCount, n, h, rank, from, next, pending, slot);
    } else {
      LastPass(rankStart, rankCount, n, from, rank, next, reinterpret_cast<std::uint32_t*>(pending));
    }
  }
  return true;
}
