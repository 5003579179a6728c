// The system calls through which reports, kept files and print jobs leave
// the program: creating, writing and closing files, removing them, and
// starting the printer program. They sit behind one object so that tests
// can make any of them fail; the program uses the real calls.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class OutputSystem {
 public:
  virtual ~OutputSystem() = default;
  // open(2), close-on-exec: a descriptor, or -1 with errno set. `mode`
  // is that of a file it creates, before the umask.
  virtual int Open(const std::string& path, int flags, mode_t mode = 0644);
  // write(2): bytes written, or -1 with errno set.
  virtual long Write(int fd, const char* data, std::size_t size);
  // close(2): 0, or -1 with errno set.
  virtual int Close(int fd);
  // fsync(2): 0, or -1 with errno set.
  virtual int Sync(int fd);
  // rename(2): 0, or -1 with errno set.
  virtual int Rename(const std::string& from, const std::string& to);
  // unlink(2): 0, or -1 with errno set.
  virtual int Remove(const std::string& path);
  // Starts argv[0] (looked up on PATH) with `argv` as its argument vector,
  // never through a shell, `environment` added to ours, `input` as its
  // standard input and `output` as its standard output and error. 0 and
  // the child's id, or an errno value.
  virtual int Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                    int input, int output, pid_t& child);
  // waitpid(2): the wait status of the child.
  virtual int Wait(pid_t child);
};

// The calls in use.
OutputSystem& Output();
// Replaces the calls (tests); nullptr puts the real ones back.
void UseOutputSystem(OutputSystem* system);

// Writes all of `bytes` to `fd`, going on after short writes and
// interruptions; false with errno set when a write fails.
bool WriteAll(int fd, std::string_view bytes);
// Writes all of `bytes` to `fd` and closes it; an empty text when both
// went well, else why the text did not all arrive.
std::string WriteAndClose(int fd, std::string_view bytes);
// Creates or opens `path` with `flags` (O_WRONLY and the rest) and writes
// `bytes` to it; an empty text on success, else why it failed. Only for
// what is not a file of the run's own (the printer's redirect file):
// those are written whole by WriteWholeFile (console/output_file.h).
std::string WriteFile(const std::string& path, int flags, std::string_view bytes);
// The reason of an errno value, as the user reads it.
std::string Reason(int error);
