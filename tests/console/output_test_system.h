// An output seam for tests: the real calls, except those a test makes fail.
#pragma once

#include <cerrno>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "console/output_system.h"

class FaultyOutputSystem : public OutputSystem {
 public:
  FaultyOutputSystem() { UseOutputSystem(this); }
  ~FaultyOutputSystem() override { UseOutputSystem(nullptr); }

  // A path holding `failOpen` cannot be opened or created.
  std::string failOpen;
  int openError = EACCES;
  // Writes to (or the close of) a file whose path holds the text fail.
  std::string failWrite, failClose;
  int writeError = ENOSPC;
  std::string failRemove;
  // The sync of a file whose path holds `failSync` fails with EIO; the
  // rename of one whose new path holds `failRename` with `renameError`.
  std::string failSync, failRename;
  int renameError = EXDEV;
  // When set, no program is started: the argument vector and the added
  // environment are recorded and `spawnError` is returned.
  bool fakeSpawn = false;
  int spawnError = ENOENT;
  std::vector<std::string> spawnedArgv, spawnedEnvironment;

  int Open(const std::string& path, int flags, mode_t mode) override {
    if (!failOpen.empty() && path.find(failOpen) != std::string::npos) {
      errno = openError;
      return -1;
    }
    int fd = OutputSystem::Open(path, flags, mode);
    if (fd >= 0 && Holds(path, failWrite)) failingWrites.insert(fd);
    if (fd >= 0 && Holds(path, failClose)) failingCloses.insert(fd);
    if (fd >= 0 && Holds(path, failSync)) failingSyncs.insert(fd);
    return fd;
  }
  int Sync(int fd) override {
    if (failingSyncs.count(fd)) {
      errno = EIO;
      return -1;
    }
    return OutputSystem::Sync(fd);
  }
  int Rename(const std::string& from, const std::string& to) override {
    if (Holds(to, failRename)) {
      errno = renameError;
      return -1;
    }
    return OutputSystem::Rename(from, to);
  }
  long Write(int fd, const char* data, std::size_t size) override {
    if (failingWrites.count(fd)) {
      errno = writeError;
      return -1;
    }
    return OutputSystem::Write(fd, data, size);
  }
  int Close(int fd) override {
    failingWrites.erase(fd);
    failingSyncs.erase(fd);
    int result = OutputSystem::Close(fd);
    if (failingCloses.erase(fd)) {
      errno = EIO;
      return -1;
    }
    return result;
  }
  int Remove(const std::string& path) override {
    if (Holds(path, failRemove)) {
      errno = EACCES;
      return -1;
    }
    return OutputSystem::Remove(path);
  }
  int Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int input,
            int output, pid_t& child) override {
    if (!fakeSpawn) return OutputSystem::Spawn(argv, environment, input, output, child);
    spawnedArgv = argv;
    spawnedEnvironment = environment;
    return spawnError;
  }

 private:
  static bool Holds(const std::string& path, const std::string& part) {
    return !part.empty() && path.find(part) != std::string::npos;
  }
  std::set<int> failingWrites, failingCloses, failingSyncs;
};

// The printer settings of the environment, cleared for a test's life.
class PrinterEnvironment {
 public:
  PrinterEnvironment() {
    for (const char* name : {"VERTAL_PRINTER", "VERTAL_PRINTER_COMMAND"}) {
      const char* value = std::getenv(name);
      saved_.push_back(value ? value : "");
      unsetenv(name);
    }
  }
  ~PrinterEnvironment() {
    Restore("VERTAL_PRINTER", saved_[0]);
    Restore("VERTAL_PRINTER_COMMAND", saved_[1]);
  }
  void RedirectTo(const std::string& path) { setenv("VERTAL_PRINTER", path.c_str(), 1); }
  void Command(const std::string& line) { setenv("VERTAL_PRINTER_COMMAND", line.c_str(), 1); }

 private:
  static void Restore(const char* name, const std::string& value) {
    if (value.empty()) unsetenv(name);
    else setenv(name, value.c_str(), 1);
  }
  std::vector<std::string> saved_;
};
