#include "estimation/time_order.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/storage.h"

namespace {

// The scans of a partition, four times at a step, for ranges whose
// partitions still split them (the shallow recursion).
// The first position from `i` up whose time is at least v (the pivot stops it).
inline int FirstAtLeast(const double* time, int i, double v) {
  if (time[i] >= v) return i;  // the common case, without the set-up
#if defined(__SSE2__)
  const __m128d pivot = _mm_set1_pd(v);
  for (;; i += 4) {
    const int low = _mm_movemask_pd(_mm_cmpge_pd(_mm_loadu_pd(time + i), pivot));
    const int high = _mm_movemask_pd(_mm_cmpge_pd(_mm_loadu_pd(time + i + 2), pivot));
    if (const int found = low | high << 2) return i + std::countr_zero(static_cast<unsigned>(found));
  }
#else
  while (time[i] < v) ++i;
  return i;
#endif
}

// The last position from `j` down to `left` whose time is at most v, or left.
inline int LastAtMost(const double* time, int j, int left, double v) {
  if (j <= left || time[j] <= v) return j;  // below left lies no time of the range
#if defined(__SSE2__)
  const __m128d pivot = _mm_set1_pd(v);
  for (; j - 3 >= left; j -= 4) {
    const int low = _mm_movemask_pd(_mm_cmple_pd(_mm_loadu_pd(time + j - 3), pivot));
    const int high = _mm_movemask_pd(_mm_cmple_pd(_mm_loadu_pd(time + j - 1), pivot));
    if (const int found = low | high << 2) return j - 3 + std::bit_width(static_cast<unsigned>(found)) - 1;
  }
  if (j < left) return left;  // the last four ended at left: nothing below is read
#endif
  while (j > left && !(time[j] <= v)) --j;
  return j;
}

// The greatest and the least time of each block of 16 positions of one
// range, in a binary tree over the blocks, kept exact through every
// exchange: a scan finds the next block that can stop it in a logarithm of
// the range's length, and looks at that block's positions only.
class BlockExtremes {
 public:
  static constexpr int BlockShift = 4;

  // The tree's two arrays for a range of up to n positions.
  static std::size_t NodesFor(int n) { return 2 * std::bit_ceil(static_cast<std::size_t>(BlocksOf(n))); }

  BlockExtremes(double* greatest, double* least) : greatest_(greatest), least_(least) {}

  void Build(double* time, std::uint32_t* from, int first, int last) {
    time_ = time;
    from_ = from;
    first_ = first;
    last_ = last;
    const int blocks = BlocksOf(last - first + 1);
    leaves_ = static_cast<int>(std::bit_ceil(static_cast<unsigned>(blocks)));
    for (int b = 0; b < leaves_; ++b) {
      greatest_[leaves_ + b] = -std::numeric_limits<double>::infinity();
      least_[leaves_ + b] = std::numeric_limits<double>::infinity();
    }
    for (int b = 0; b < blocks; ++b) BlockValues(b, greatest_[leaves_ + b], least_[leaves_ + b]);
    for (int x = leaves_ - 1; x >= 1; --x) {
      greatest_[x] = std::max(greatest_[2 * x], greatest_[2 * x + 1]);
      least_[x] = std::min(least_[2 * x], least_[2 * x + 1]);
    }
  }

  double Time(int p) const { return time_[p]; }

  // As the plain scans, for positions within the range.
  int FirstAtLeast(int i, double v) const {
    const int block = (i - first_) >> BlockShift;
    const int end = std::min(BlockStart(block + 1), last_ + 1);
    for (; i < end; ++i) {
      if (time_[i] >= v) return i;
    }
    // The pivot lies at or after i, so some later block holds a time at least v.
    int p = BlockStart(FirstLeafAtLeast(block + 1, v));
    while (!(time_[p] >= v)) ++p;
    return p;
  }

  int LastAtMost(int j, int left, double v) const {
    const int lowest = left + 1;  // left itself ends the scan, whatever its time
    if (j < lowest) return j;
    const int block = (j - first_) >> BlockShift;
    const int start = std::max(BlockStart(block), lowest);
    for (; j >= start; --j) {
      if (time_[j] <= v) return j;
    }
    if (start == lowest) return left;
    const int found = LastLeafAtMost(block - 1, v);
    const int lowestBlock = (lowest - first_) >> BlockShift;
    if (found < lowestBlock) return left;
    const int stop = std::max(BlockStart(found), lowest);
    for (int p = BlockStart(found + 1) - 1; p >= stop; --p) {
      if (time_[p] <= v) return p;
    }
    return left;  // the block's time at most v stood below lowest
  }

  void Exchange(int a, int b) {
    std::swap(from_[a], from_[b]);
    if (time_[a] == time_[b]) return;
    std::swap(time_[a], time_[b]);
    const int blockA = (a - first_) >> BlockShift;
    const int blockB = (b - first_) >> BlockShift;
    Refresh(blockA);
    if (blockB != blockA) Refresh(blockB);
  }

 private:
  static int BlocksOf(int n) { return ((n - 1) >> BlockShift) + 1; }
  int BlockStart(int block) const { return first_ + (block << BlockShift); }

  void BlockValues(int block, double& greatest, double& least) const {
    const int end = std::min(BlockStart(block + 1), last_ + 1);
    greatest = -std::numeric_limits<double>::infinity();
    least = std::numeric_limits<double>::infinity();
    for (int p = BlockStart(block); p < end; ++p) {
      greatest = std::max(greatest, time_[p]);
      least = std::min(least, time_[p]);
    }
  }

  void Refresh(int block) {
    int x = leaves_ + block;
    double greatest, least;
    BlockValues(block, greatest, least);
    while (x >= 1 && (greatest != greatest_[x] || least != least_[x])) {
      greatest_[x] = greatest;
      least_[x] = least;
      x >>= 1;
      if (x >= 1) {
        greatest = std::max(greatest_[2 * x], greatest_[2 * x + 1]);
        least = std::min(least_[2 * x], least_[2 * x + 1]);
      }
    }
  }

  // The first block from `block` on whose greatest time is at least v.
  int FirstLeafAtLeast(int block, double v) const {
    int x = leaves_ + block;
    if (greatest_[x] >= v) return block;
    for (;;) {
      while (x & 1) x >>= 1;  // up while x is a right child
      ++x;                    // the subtree just after
      if (greatest_[x] >= v) break;
    }
    while (x < leaves_) {
      x *= 2;
      if (!(greatest_[x] >= v)) ++x;
    }
    return x - leaves_;
  }

  // The last block up to `block` whose least time is at most v, or -1.
  int LastLeafAtMost(int block, double v) const {
    if (block < 0) return -1;
    int x = leaves_ + block;
    if (least_[x] <= v) return block;
    for (;;) {
      while (!(x & 1)) x >>= 1;  // up while x is a left child
      if (x == 1) return -1;
      --x;  // the subtree just before
      if (least_[x] <= v) break;
    }
    while (x < leaves_) {
      x = 2 * x + 1;
      if (!(least_[x] <= v)) --x;
    }
    return x - leaves_;
  }

  double* greatest_;
  double* least_;
  double* time_ = nullptr;
  std::uint32_t* from_ = nullptr;
  int first_ = 0;
  int last_ = 0;
  int leaves_ = 1;
};

class TimeSorter {
 public:
  TimeSorter(double* time, std::uint32_t* from, int n, int plainDepth)
      : time_(time), from_(from), n_(n), plainDepth_(plainDepth) {}

  bool failed() const { return failed_; }

  // The two parts of a partition are disjoint, so sorting the smaller one
  // by recursion and looping on the larger gives the result of the plain
  // recursion with a stack of at most log2 of the range's length; `depth`
  // is that of the plain recursion.
  void Sort(int left, int right, int depth, bool shortcuts) {
    while (left < right && !failed_) {
      if (depth >= plainDepth_) {
        SortDeep(left, right);
        return;
      }
      if (shortcuts && (SortedByRuns(left, right, depth) || ReversedDescending(left, right))) return;
      const int i = Partition(left, right);
      ++depth;
      if (i - left < right - i) {
        Sort(left, i - 1, depth, shortcuts);
        left = i + 1;
      } else {
        Sort(i + 1, right, depth, shortcuts);
        right = i - 1;
      }
    }
  }

 private:
  void Exchange(int a, int b) {
    std::swap(time_[a], time_[b]);
    std::swap(from_[a], from_[b]);
  }

  // One partition of L..R around the time at R (both scans stop at equal
  // times); returns the pivot's final position. The last exchange of the
  // scans is taken back at the end, so it is not made.
  int Partition(int left, int right) {
    const double v = time_[right];
    int i = left - 1;
    int j = right;
    for (;;) {
      i = FirstAtLeast(time_, i + 1, v);
      j = LastAtMost(time_, j - 1, left, v);
      if (j <= i) break;
      Exchange(i, j);
    }
    Exchange(i, right);
    return i;
  }

  // A range whose times never descend: each partition touches only the run
  // of times equal to its pivot at the top (everything below is smaller, so
  // the scans pass it as they would pass nothing), and the part below the
  // pivot is again such a range. Sorting each run of equal times on its own
  // therefore gives the same arrangement, without the scans over the rest.
  bool SortedByRuns(int left, int right, int depth) {
    for (int i = left + 1; i <= right; ++i) {
      if (time_[i] < time_[i - 1]) return false;
    }
    int runEnd = right;
    for (int i = right - 1; i >= left - 1; --i) {
      if (i >= left && time_[i] == time_[runEnd]) continue;
      // A run of equal times: every part of it is one, so no shortcut applies.
      if (runEnd - i > 1) Sort(i + 1, runEnd, depth + 1, false);
      runEnd = i;
    }
    return true;
  }

  // Strictly descending times: the first partition exchanges the ends (the
  // smallest is the pivot and the right scan runs down to L), the second
  // finds the largest as its pivot at the top and moves nothing, and leaves
  // the inner range strictly descending again: the range is reversed.
  bool ReversedDescending(int left, int right) {
    for (int i = left + 1; i <= right; ++i) {
      if (!(time_[i] < time_[i - 1])) return false;
    }
    for (int a = left, b = right; a < b; ++a, --b) Exchange(a, b);
    return true;
  }

  // The rest of the recursion below one range, each partition the same
  // exchanges found through the block extremes. Ranges that reach this
  // depth are disjoint, so one tree's storage serves them all in turn.
  void SortDeep(int left, int right) {
    if (!greatest_) {
      const std::size_t nodes = BlockExtremes::NodesFor(n_);
      greatest_ = blocks_.Reserve<double>(nodes);
      least_ = blocks_.Reserve<double>(nodes);
      if (!greatest_ || !least_) {
        failed_ = true;
        return;
      }
    }
    BlockExtremes extremes(greatest_, least_);
    extremes.Build(time_, from_, left, right);
    SortWithExtremes(extremes, left, right);
  }

  static void SortWithExtremes(BlockExtremes& extremes, int left, int right) {
    while (left < right) {
      const int i = PartitionWithExtremes(extremes, left, right);
      if (i - left < right - i) {
        SortWithExtremes(extremes, left, i - 1);
        left = i + 1;
      } else {
        SortWithExtremes(extremes, i + 1, right);
        right = i - 1;
      }
    }
  }

  static int PartitionWithExtremes(BlockExtremes& extremes, int left, int right) {
    const double v = extremes.Time(right);
    int i = left - 1;
    int j = right;
    for (;;) {
      i = extremes.FirstAtLeast(i + 1, v);
      j = extremes.LastAtMost(j - 1, left, v);
      if (j <= i) break;
      extremes.Exchange(i, j);
    }
    extremes.Exchange(i, right);
    return i;
  }

  double* time_;
  std::uint32_t* from_;
  int n_;
  int plainDepth_;
  bool failed_ = false;
  ReservedBlocks blocks_;
  double* greatest_ = nullptr;
  double* least_ = nullptr;
};

}  // namespace

int TimeOrderPlainDepth(int n) { return 2 * std::bit_width(static_cast<unsigned>(std::max(n, 1))); }

bool PartitionSortTimes(double* time, std::uint32_t* from, int n, int plainDepth) {
  TimeSorter sorter(time, from, n, plainDepth);
  sorter.Sort(0, n - 1, 0, true);
  return !sorter.failed();
}
