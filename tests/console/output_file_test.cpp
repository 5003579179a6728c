#include "console/output_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "console/output_test_system.h"
#include "support/scratch_directory.h"

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The umask of the test's process, set for its life.
class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(umask(mask)) {}
  ~Umask() { umask(saved_); }

 private:
  mode_t saved_;
};

// Every step of the writing that can fail leaves the target as it was, a
// missing one missing, and nothing beside it.
TEST(OutputFile, AFailureAtAnyStepLeavesTheTargetAsItWas) {
  const struct {
    const char* what;
    const char* before;  // nullptr: no file before
    void (*fault)(FaultyOutputSystem&);
    const char* problem;
  } cases[] = {
      {"no file can be made", "old", [](FaultyOutputSystem& s) { s.failOpen = "OUT"; }, "Permission denied"},
      {"a write fails", "old", [](FaultyOutputSystem& s) { s.failWrite = "OUT"; }, "No space left on device"},
      {"a write fails, no file before", nullptr, [](FaultyOutputSystem& s) { s.failWrite = "OUT"; },
       "No space left on device"},
      {"the sync fails", "old", [](FaultyOutputSystem& s) { s.failSync = "OUT"; }, "Input/output error"},
      {"the close fails", nullptr, [](FaultyOutputSystem& s) { s.failClose = "OUT"; }, "Input/output error"},
      {"the rename fails", "old", [](FaultyOutputSystem& s) { s.failRename = "OUT"; },
       "Invalid cross-device link"},
  };
  for (const auto& c : cases) {
    ScratchDirectory scratch;
    if (c.before) WriteBytes("OUT.TXT", c.before);
    FaultyOutputSystem system;
    c.fault(system);
    OutputFile file;
    const bool written = file.Open("OUT.TXT") && file.Write("the new text") && file.Commit();
    EXPECT_FALSE(written) << c.what;
    EXPECT_EQ(file.Problem(), c.problem) << c.what;
    EXPECT_EQ(scratch.Entries(), c.before ? "OUT.TXT" : "") << c.what;
    if (c.before) {
      EXPECT_EQ(ReadBytes("OUT.TXT"), c.before) << c.what;
    }
  }
}

TEST(OutputFile, TheTargetChangesOnlyAtTheCommit) {
  ScratchDirectory scratch;
  WriteBytes("OUT.TXT", "old");
  OutputFile file;
  ASSERT_TRUE(file.Open("OUT.TXT")) << file.Problem();
  ASSERT_TRUE(file.Write("new "));
  ASSERT_TRUE(file.Write("text"));
  EXPECT_EQ(ReadBytes("OUT.TXT"), "old");
  ASSERT_TRUE(file.Commit()) << file.Problem();
  EXPECT_EQ(ReadBytes("OUT.TXT"), "new text");
  EXPECT_EQ(scratch.Entries(), "OUT.TXT");
}

// A link is never followed, a directory, FIFO, socket or device never
// opened (a FIFO without a reader would block for ever): each is refused
// with what it is, and what it points to is untouched.
TEST(OutputFile, ANameThatIsNotARegularFileIsRefused) {
  ScratchDirectory scratch;
  WriteBytes("victim", "precious");
  ASSERT_EQ(symlink("victim", "LINK.TXT"), 0);
  ASSERT_EQ(symlink("nowhere", "DANGLING.TXT"), 0);
  std::filesystem::create_directory("DIR.TXT");
  ASSERT_EQ(mkfifo("FIFO.TXT", 0644), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "SOCKET.TXT");
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* name;
    const char* problem;
  } cases[] = {
      {"LINK.TXT", "it is a symbolic link"},
      {"DANGLING.TXT", "it is a symbolic link"},
      {"DIR.TXT", "it is a directory"},
      {"FIFO.TXT", "it is a FIFO"},
      {"SOCKET.TXT", "it is a socket"},
      {"/dev/null", "it is a device"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OutputTargetProblem(c.name), c.problem) << c.name;
    for (OutputStart start : {OutputStart::Empty, OutputStart::TargetContent}) {
      OutputFile file;
      EXPECT_FALSE(file.Open(c.name, start)) << c.name;
      EXPECT_EQ(file.Problem(), c.problem) << c.name;
    }
    EXPECT_EQ(WriteWholeFile(c.name, "text"), c.problem) << c.name;
  }
  close(sock);
  EXPECT_EQ(ReadBytes("victim"), "precious");
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
  EXPECT_EQ(scratch.Entries(), "DANGLING.TXT DIR.TXT FIFO.TXT LINK.TXT SOCKET.TXT victim");
  EXPECT_EQ(OutputTargetProblem("NEW.TXT"), "");
  EXPECT_EQ(OutputTargetProblem("victim"), "");
}

TEST(OutputFile, TheProbeOfADirectoryLeavesNothing) {
  ScratchDirectory scratch;
  EXPECT_EQ(OutputFileProblem("NEW.TXT"), "");
  EXPECT_EQ(OutputFileProblem("missing/NEW.TXT"), "No such file or directory");
  EXPECT_EQ(scratch.Entries(), "");
}

// A report appended to an existing file: the old content, then the new,
// and a failure leaves the old content whole.
TEST(OutputFile, StartingWithTheTargetsContentAppendsOrKeepsIt) {
  const struct {
    const char* what;
    const char* before;
    bool failing;
    const char* after;
  } cases[] = {
      {"appended", "first\n", false, "first\nsecond"},
      {"no file before", nullptr, false, "second"},
      {"a failure keeps the old content", "first\n", true, "first\n"},
  };
  for (const auto& c : cases) {
    ScratchDirectory scratch;
    if (c.before) WriteBytes("LOG.TXT", c.before);
    FaultyOutputSystem system;
    if (c.failing) system.failSync = "LOG";
    OutputFile file;
    ASSERT_TRUE(file.Open("LOG.TXT", OutputStart::TargetContent)) << c.what << ": " << file.Problem();
    EXPECT_TRUE(file.Write("second")) << c.what;
    EXPECT_EQ(file.Commit(), !c.failing) << c.what;
    EXPECT_EQ(ReadBytes("LOG.TXT"), c.after) << c.what;
    EXPECT_EQ(scratch.Entries(), c.before || !c.failing ? "LOG.TXT" : "") << c.what;
  }
}

TEST(OutputFile, NewFilesAre0644OrPrivateAndAReplacedOneKeepsItsPermissions) {
  const Umask mask(022);
  const struct {
    const char* what;
    bool privateFiles;
    mode_t before;  // 0: no file before
    mode_t after;
  } cases[] = {
      {"new", false, 0, 0644},
      {"new, private", true, 0, 0600},
      {"replaced", false, 0640, 0640},
      {"replaced, private", true, 0664, 0600},
  };
  for (const auto& c : cases) {
    ScratchDirectory scratch;
    if (c.before) {
      WriteBytes("OUT.TXT", "old");
      ASSERT_EQ(chmod("OUT.TXT", c.before), 0);
    }
    SetPrivateOutputFiles(c.privateFiles);
    EXPECT_EQ(WriteWholeFile("OUT.TXT", "text"), "") << c.what;
    SetPrivateOutputFiles(false);
    EXPECT_EQ(ModeOf("OUT.TXT"), c.after) << c.what;
  }
}

// Two writers of one name never mix: whichever commits last is there whole.
TEST(OutputFile, TwoWritersOfOneNameNeverMixAndTheLastCommitWins) {
  ScratchDirectory scratch;
  OutputFile first, second;
  ASSERT_TRUE(first.Open("SAME.TXT"));
  ASSERT_TRUE(second.Open("SAME.TXT"));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(first.Write("first "));
    ASSERT_TRUE(second.Write("second "));
  }
  ASSERT_TRUE(second.Commit());
  EXPECT_EQ(ReadBytes("SAME.TXT"), "second second second ");
  ASSERT_TRUE(first.Commit());
  EXPECT_EQ(ReadBytes("SAME.TXT"), "first first first ");
  EXPECT_EQ(scratch.Entries(), "SAME.TXT");
}

// What the handler of an ending signal does: the unfinished files are
// removed, a record that asked for it is committed with what it holds.
TEST(OutputFile, AnEndingSignalRemovesUnfinishedFilesOrCommitsThem) {
  ScratchDirectory scratch;
  WriteBytes("REPORT.TXT", "the old report");
  OutputFile report, record;
  ASSERT_TRUE(report.Open("REPORT.TXT", OutputStart::TargetContent));
  ASSERT_TRUE(report.Write(" and half a new one"));
  ASSERT_TRUE(record.Open("KEYS.TXT", OutputStart::Empty, OnEndingSignal::Commit));
  ASSERT_TRUE(record.Write("N\n"));
  SettleUnfinishedOutputFiles();
  EXPECT_EQ(ReadBytes("REPORT.TXT"), "the old report");
  EXPECT_EQ(ReadBytes("KEYS.TXT"), "N\n");
  EXPECT_EQ(scratch.Entries(), "KEYS.TXT REPORT.TXT");
}

// An unfinished file given up (a stop) or forgotten leaves nothing.
TEST(OutputFile, AnAbandonedFileLeavesTheTarget) {
  ScratchDirectory scratch;
  {
    OutputFile file;
    ASSERT_TRUE(file.Open("GONE.TXT"));
    ASSERT_TRUE(file.Write("half"));
  }
  EXPECT_EQ(scratch.Entries(), "");
}

}  // namespace
