/*
 * Hands out heap blocks through malloc, with a countdown that can make a chosen reservation fail,
 * and reads the available memory from /proc/meminfo or, without that entry, from sysconf.
 */
#include "run/storage.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {
int reservationsBeforeFailure = 0;  // 0: never fail
}

void FailReservationsFrom(int nth) { reservationsBeforeFailure = nth; }

void* ReserveBlock(std::size_t bytes) {
  // Set to 3, the count drops to 2 and 1 for two reservations that succeed and reaches 0 at the
  // third, which fails.
  if (reservationsBeforeFailure > 0 && --reservationsBeforeFailure == 0) {
    reservationsBeforeFailure = 1;  // keep failing until the seam is reset
    return nullptr;
  }
  // malloc(0) may return null, which a caller would take for a failure.
  return std::malloc(bytes == 0 ? 1 : bytes);
}

void ReleaseBlock(void* block) { std::free(block); }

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
