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
