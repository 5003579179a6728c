// Storage blocks that yield nothing on failure instead of ending the run;
// the caller decides (normally MemoryFailureStop).
#pragma once

#include <cstddef>
#include <cstdint>

void* ReserveBlock(std::size_t bytes);
void ReleaseBlock(void* block);

template <typename T>
T* ReserveArray(std::size_t count) {
  return static_cast<T*>(ReserveBlock(count * sizeof(T)));
}

// The owner of the blocks one step reserves: they go back together when it
// ends, on a normal return, a stop of the program's own or any other unwind.
class ReservedBlocks {
 public:
  ReservedBlocks() = default;
  ReservedBlocks(const ReservedBlocks&) = delete;
  ReservedBlocks& operator=(const ReservedBlocks&) = delete;
  ~ReservedBlocks() { ReleaseAll(); }

  // A block of `count` entries, or nullptr when the reservation failed.
  template <typename T>
  T* Reserve(std::size_t count) {
    return static_cast<T*>(Keep(ReserveBlock(count * sizeof(T))));
  }
  // Gives every held block back, in the order they were reserved.
  void ReleaseAll();

 private:
  static constexpr int Capacity = 8;  // the most any step holds at once is six
  void* Keep(void* block);

  void* blocks_[Capacity] = {};
  int count_ = 0;
};

// Bytes of storage the machine can still give (its available memory).
std::uint64_t AvailableStorage();

// Blocks reserved and not yet released: the leak tests' count.
int BlocksHeld();

// Test seam: the reservation `nth` from now (1 = the next one) and every one
// after it fail; 0 lets every reservation succeed again.
void FailReservationsFrom(int nth);

// True when the storage that setting up the console and reporting a stop
// need is there; tried once before anything else is reserved.
bool StartupStorageAvailable();
