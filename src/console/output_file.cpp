// Files written whole and committed by a rename; the calls that can fail
// go through the output seam, so that tests can make each of them fail.
#include "console/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/output_system.h"

namespace {

bool privateOutputFiles = false;

// The unfinished files, where a signal handler can reach them without
// allocating: a slot is filled before it is marked in use.
struct PendingFile {
  volatile sig_atomic_t inUse = 0;
  volatile sig_atomic_t commitOnSignal = 0;
  char temporary[PATH_MAX] = {};
  char target[PATH_MAX] = {};
};
constexpr int kPendingSlots = 16;
PendingFile pending[kPendingSlots];

int TakeSlot(const std::string& temporary, const std::string& target, OnEndingSignal onSignal) {
  if (temporary.size() >= PATH_MAX || target.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kPendingSlots; ++i) {
    if (pending[i].inUse) continue;
    std::memcpy(pending[i].temporary, temporary.c_str(), temporary.size() + 1);
    std::memcpy(pending[i].target, target.c_str(), target.size() + 1);
    pending[i].commitOnSignal = onSignal == OnEndingSignal::Commit;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the names are in place before the mark
    pending[i].inUse = 1;
    return i;
  }
  return -1;
}

void ReleaseSlot(int slot) {
  if (slot >= 0) pending[slot].inUse = 0;
}

std::string Directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside the target that no one else makes: hidden, with the
// target's name in it (cut to stay within a name's length) and a random
// part.
std::string TemporaryName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  unsigned long long random = 0;
  if (getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    static unsigned long long counter = 0;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    random = (static_cast<unsigned long long>(getpid()) << 32) ^ static_cast<unsigned long long>(now.tv_nsec) ^
             ++counter;
  }
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".vertal-%08llx", random & 0xFFFFFFFFull);
  const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return prefix + "." + base.substr(0, 200) + suffix;
}

void SyncDirectory(const std::string& path) {
  const int fd = ::open(Directory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename itself is durable only with its directory
  ::close(fd);
}

// The target's content, read without following a link or blocking.
bool ReadRegularFile(const std::string& path, std::string& content, int& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return error == ENOENT;
  }
  struct stat info {};
  bool good = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!good) error = errno != 0 ? errno : EINVAL;
  char buffer[65536];
  while (good) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = errno;
      good = false;
    }
    if (got <= 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return good;
}

}  // namespace

std::string OutputTargetProblem(const std::string& path) {
  if (path.empty()) return Reason(ENOENT);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT ? std::string() : Reason(errno);
  if (S_ISREG(info.st_mode)) return {};
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link";
  if (S_ISDIR(info.st_mode)) return "it is a directory";
  if (S_ISFIFO(info.st_mode)) return "it is a FIFO";
  if (S_ISSOCK(info.st_mode)) return "it is a socket";
  return "it is a device";
}

std::string OutputFileProblem(const std::string& path) {
  OutputFile probe;
  if (!probe.Open(path)) return probe.Problem();
  probe.Abandon();
  return {};
}

OutputFile::~OutputFile() { Abandon(); }

void OutputFile::Fail(int error) {
  if (problem_.empty()) problem_ = Reason(error);
}

void OutputFile::Forget() {
  ReleaseSlot(slot_);
  slot_ = -1;
  temporary_.clear();
}

bool OutputFile::Open(const std::string& path, OutputStart start, OnEndingSignal onSignal) {
  Abandon();
  path_ = path;
  problem_ = OutputTargetProblem(path);
  if (!problem_.empty()) return false;
  struct stat existing {};
  const bool exists = ::lstat(path.c_str(), &existing) == 0;
  std::string content;
  if (start == OutputStart::TargetContent && exists) {
    int error = 0;
    if (!ReadRegularFile(path, content, error)) {
      Fail(error);
      return false;
    }
  }
  const mode_t mode = NewOutputFileMode();
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_ = TemporaryName(path);
    fd_ = Output().Open(temporary_, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    Fail(errno);
    temporary_.clear();
    return false;
  }
  slot_ = TakeSlot(temporary_, path, onSignal);
  // A replaced file keeps who may read it; private narrows that to its owner.
  if (exists && ::fchmod(fd_, (existing.st_mode & 0777) & (privateOutputFiles ? 0600 : 0777)) != 0) {
    Fail(errno);
    Abandon();
    return false;
  }
  return content.empty() || Write(content);
}

bool OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0 || !problem_.empty()) return false;
  if (WriteAll(fd_, bytes)) return true;
  Fail(errno);
  Abandon();  // at once: a full device is given its room back
  return false;
}

bool OutputFile::Commit() {
  if (fd_ < 0) {
    if (problem_.empty()) problem_ = "the file was not open";
    return false;
  }
  if (problem_.empty() && Output().Sync(fd_) != 0) Fail(errno);
  if (Output().Close(fd_) != 0) Fail(errno);
  fd_ = -1;
  if (problem_.empty() && Output().Rename(temporary_, path_) != 0) Fail(errno);
  if (!problem_.empty()) {
    Output().Remove(temporary_);
    Forget();
    return false;
  }
  Forget();
  SyncDirectory(path_);
  return true;
}

void OutputFile::Abandon() {
  if (fd_ >= 0) {
    Output().Close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) Output().Remove(temporary_);
  Forget();
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  OutputFile file;
  if (file.Open(path) && file.Write(bytes) && file.Commit()) return {};
  return file.Problem();
}

void SetPrivateOutputFiles(bool privateFiles) { privateOutputFiles = privateFiles; }

unsigned NewOutputFileMode() { return privateOutputFiles ? 0600 : 0644; }

void SettleUnfinishedOutputFiles() {
  for (PendingFile& file : pending) {
    if (!file.inUse) continue;
    if (file.commitOnSignal) ::rename(file.temporary, file.target);
    else ::unlink(file.temporary);
    file.inUse = 0;
  }
}
