// The real system calls behind the output seam.
#include "console/output_system.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

// Never destroyed: reports still open at the program's end are flushed by
// destructors that run after every other static object may be gone.
OutputSystem& RealSystem() {
  static OutputSystem* const system = new OutputSystem;  // made at first use, after main started
  return *system;
}
OutputSystem* current = nullptr;

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

int OutputSystem::Open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags | O_CLOEXEC, mode);
}

long OutputSystem::Write(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

int OutputSystem::Close(int fd) { return ::close(fd); }

int OutputSystem::Sync(int fd) { return ::fsync(fd); }

int OutputSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str());
}

int OutputSystem::Remove(const std::string& path) { return ::unlink(path.c_str()); }

int OutputSystem::Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                        int input, int output, pid_t& child) {
  if (argv.empty()) return ENOENT;
  std::vector<std::string> arguments = argv;
  std::vector<std::string> variables = environment;
  for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
  std::vector<char*> argumentPointers = Pointers(arguments);
  std::vector<char*> variablePointers = Pointers(variables);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input, 0);
  posix_spawn_file_actions_adddup2(&actions, output, 1);
  posix_spawn_file_actions_adddup2(&actions, output, 2);
  // Nothing else of ours reaches the child: not the capture file, nor a
  // report or a descriptor the program inherited.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // The child starts with the default actions for a broken pipe and a file
  // past its limit, whatever ours are.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  int result = posix_spawnp(&child, argumentPointers[0], &actions, &attributes, argumentPointers.data(),
                            variablePointers.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

int OutputSystem::Wait(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

OutputSystem& Output() { return current ? *current : RealSystem(); }

void UseOutputSystem(OutputSystem* system) { current = system; }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    long written = Output().Write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string WriteAndClose(int fd, std::string_view bytes) {
  bool written = WriteAll(fd, bytes);
  int error = errno;
  if (Output().Close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  return written ? std::string() : Reason(error);
}

std::string WriteFile(const std::string& path, int flags, std::string_view bytes) {
  int fd = Output().Open(path, flags);
  if (fd < 0) return Reason(errno);
  return WriteAndClose(fd, bytes);
}

std::string Reason(int error) { return std::strerror(error); }
