// What the fuzz targets share: a console device fed from the input, a
// scratch directory, and a check that stops the run with the input kept.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "console/cell_screen.h"
#include "console/console_device.h"
#include "console/key_decoding.h"

// A finding: says what was wrong and aborts, so that the engine (or the
// replay driver) keeps the input that led to it.
#define FUZZ_CHECK(condition, what)                                                        \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s: %s\n", __FILE__, __LINE__, #condition, \
                   std::string(what).c_str());                                             \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

// Keys from a script, in the in-memory screen; the transcript is kept as
// a scripted run keeps it, so a plot goes into it and no window opens.
class FuzzDevice : public ConsoleDevice {
 public:
  explicit FuzzDevice(const std::string& script, bool terminalBytes = false) {
    KeyDecoder decoder(terminalBytes);
    for (unsigned char byte : script) decoder.Feed(byte, keys_);
    decoder.Flush(keys_);
  }
  int ReadKeyByte(const CellScreen&) override {
    if (keys_.empty()) throw InputEnded{};
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool KeepsTranscript() const override { return true; }
  void WriteTranscript(std::string_view text) override {
    if (transcript.size() < 1 << 20) transcript += text;
  }
  const std::deque<int>& Keys() const { return keys_; }
  std::string transcript;

 private:
  std::deque<int> keys_;
};

// A private directory made the working directory once per process; every
// file name a target writes lies in it.
inline const std::string& FuzzScratch() {
  // Never destroyed: the removal at exit runs after static destructors.
  static const std::string& path = *new std::string([] {
    std::string pattern = (std::filesystem::temp_directory_path() / "vertal-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::filesystem::current_path(pattern);
    // The printer destination writes beside the scratch files, never to a spooler.
    setenv("VERTAL_PRINTER", (pattern + "/PRINTER.OUT").c_str(), 1);
    setenv("VERTAL_GRAPHICS", "cells", 1);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    });
    return pattern;
  }());
  return path;
}

// Empties the scratch directory between inputs.
inline void ClearScratch() {
  for (const auto& entry : std::filesystem::directory_iterator(FuzzScratch())) {
    std::error_code ignored;
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

inline void WriteScratchFile(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads bytes off the front of the input.
class InputBytes {
 public:
  InputBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  std::string_view Rest() const { return {reinterpret_cast<const char*>(data_), size_}; }
  // Up to `most` bytes, then the rest.
  std::string_view Take(std::size_t most) {
    std::size_t n = most < size_ ? most : size_;
    std::string_view taken(reinterpret_cast<const char*>(data_), n);
    data_ += n;
    size_ -= n;
    return taken;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};
