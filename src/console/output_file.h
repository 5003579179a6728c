// The one way every file of the run is written: a new file beside the
// target, created exclusively and never through a link, written with
// every write checked, synced and closed, then renamed over the target.
// Until that rename the target is as it was; a failure, a stop or an
// ending signal removes the new file and leaves the target untouched.
// Two runs writing one name never mix: the last rename wins whole.
#pragma once

#include <string>
#include <string_view>

// What an output's first bytes are: nothing, or the target's content as
// it is now (a report appended to an existing file).
enum class OutputStart { Empty, TargetContent };

// What an ending signal does with an unfinished file: removes it, or
// (the key record, whose keys so far are a whole script) commits it.
enum class OnEndingSignal { Remove, Commit };

// Why `path` may not be written: empty when it names nothing or a regular
// file; else that it is a symbolic link, a directory, a FIFO, a device or
// a socket (nothing is opened, so nothing can block), or why it cannot be
// looked at.
std::string OutputTargetProblem(const std::string& path);

// Why the file `path` could not be written: the target's problem, or why
// a file cannot be made beside it (tried, and removed again at once).
std::string OutputFileProblem(const std::string& path);

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // An uncommitted file is removed.
  ~OutputFile();

  // Starts writing `path`; false with Problem() set when it cannot be.
  bool Open(const std::string& path, OutputStart start = OutputStart::Empty,
            OnEndingSignal onSignal = OnEndingSignal::Remove);
  // Passes `bytes` on at once; false from the first failure on, when the
  // unfinished file is removed (nothing more is written, the commit fails).
  bool Write(std::string_view bytes);
  // Syncs, closes and renames over the target; false with Problem() set
  // when any of it failed, the target then left as it was.
  bool Commit();
  // Removes the unfinished file; the target stays as it was.
  void Abandon();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Problem() const { return problem_; }
  const std::string& Path() const { return path_; }

 private:
  void Fail(int error);
  void Forget();

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int slot_ = -1;  // in the table an ending signal reads
  std::string problem_;
};

// Writes `bytes` as the whole of `path`; empty on success, else why not.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

// Files created from now on are readable by their owner only (0600), not
// by everyone (0644, less the umask); a file replaced keeps its own
// permissions, narrowed to the owner's when private.
void SetPrivateOutputFiles(bool privateFiles);
// The mode a new file is created with, before the umask: 0600 or 0644.
unsigned NewOutputFileMode();

// For the handlers of ending signals (async-signal-safe): removes every
// unfinished file, or renames it over its target when it asked for that.
void SettleUnfinishedOutputFiles();
