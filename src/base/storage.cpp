#include "base/storage.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {
int reservationsBeforeFailure = 0;  // 0: never fail
int blocksHeld = 0;
}

// Far more than the console, its devices and a thrown stop take.
constexpr std::size_t kStartupStorage = 256 * 1024;

bool StartupStorageAvailable() {
  void* trial = std::malloc(kStartupStorage);
  std::free(trial);
  return trial != nullptr;
}

void FailReservationsFrom(int nth) { reservationsBeforeFailure = nth; }

void* ReserveBlock(std::size_t bytes) {
  if (reservationsBeforeFailure > 0 && --reservationsBeforeFailure == 0) {
    reservationsBeforeFailure = 1;  // keep failing until the seam is reset
    return nullptr;
  }
  void* block = std::malloc(bytes == 0 ? 1 : bytes);
  if (block) ++blocksHeld;
  return block;
}

void ReleaseBlock(void* block) {
  if (block) --blocksHeld;
  std::free(block);
}

int BlocksHeld() { return blocksHeld; }

void* ReservedBlocks::Keep(void* block) {
  if (!block) return nullptr;
  if (count_ == Capacity) {
    // More than a step ever needs: refuse it rather than lose track of it.
    ReleaseBlock(block);
    return nullptr;
  }
  blocks_[count_++] = block;
  return block;
}

void ReservedBlocks::ReleaseAll() {
  for (int k = 0; k < count_; ++k) {
    ReleaseBlock(blocks_[k]);
    blocks_[k] = nullptr;
  }
  count_ = 0;
}

std::uint64_t AvailableStorage() {
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (meminfo >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") return kilobytes * 1024;
  }
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * pageSize : 0;
}
