/*
 * Follows a print job from its settings to the notice about its outcome. The environment supplies
 * either a command, which is split into words and started, or a redirect file; a job that the
 * printer cannot take is kept in a file in the current directory. SendPrintJob returns a
 * PrintResult, and TellPrintResult turns it into a notice that waits for a key. Tests set up the
 * environment and the faults through the shared fixture before they send the job.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/printer.h"
#include "console_test_helpers.h"
#include "output_test_system.h"

namespace {

using Words = std::vector<std::string>;

class PrinterTest : public ::testing::Test {
 protected:
  // Relative names in the tests land here, as this is the working directory while it exists.
  // Destruction runs in reverse order: the output system is put back first, then the environment,
  // and the directory goes last.
  ScratchDirectory scratch;
  PrinterEnvironment environment;
  FaultyOutputSystem system;
};

TEST_F(PrinterTest, TheCommandIsSplitAtBlanksWithoutAShell) {
  EXPECT_EQ(SplitCommand("  lp  -d\toffice "), (Words{"lp", "-d", "office"}));
  // Quotes and dollar signs are plain characters to the splitter, so a quoted name falls into two
  // words.
  EXPECT_EQ(SplitCommand("lpr 'quoted name' $HOME;x"), (Words{"lpr", "'quoted", "name'", "$HOME;x"}));
  EXPECT_EQ(SplitCommand(" \t "), Words{});
}

TEST_F(PrinterTest, SettingsComeFromTheEnvironmentAndTheFileWins) {
  EXPECT_EQ(ReadPrinterSetting().command, Words{"lp"});
  EXPECT_EQ(ReadPrinterSetting().redirectFile, "");
  environment.Command("lpr -P office");
  EXPECT_EQ(ReadPrinterSetting().command, (Words{"lpr", "-P", "office"}));
  environment.RedirectTo("/tmp/printer.txt");
  EXPECT_EQ(ReadPrinterSetting().redirectFile, "/tmp/printer.txt");
  // The command variable still holds the lpr line here, yet the redirect file leaves the command
  // empty.
  EXPECT_EQ(ReadPrinterSetting().command, Words{});
}

TEST_F(PrinterTest, TheJobTypeIsAddedToTheCommandsEnvironment) {
  system.fakeSpawn = true;
  // The fake start reports ENOENT after recording its arguments, so the job itself fails; the
  // recorded call is what counts.
  SendPrintJob({"plot bytes", "image/png", ".PNG"});
  EXPECT_EQ(system.spawnedArgv, Words{"lp"});
  EXPECT_EQ(system.spawnedEnvironment, Words{"VERTAL_JOB_TYPE=image/png"});
}

TEST_F(PrinterTest, ASpawnedProgramSeesItsArgumentsEnvironmentAndStreams) {
  int input = ::open("/dev/null", O_RDONLY);
  int output = ::open("seen.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child = 0;
  ASSERT_EQ(Output().Spawn({"printenv", "VERTAL_JOB_TYPE"}, {"VERTAL_JOB_TYPE=image/png"}, input, output,
                           child),
            0);
  // Waiting first makes sure the program has finished writing before its file is read. WEXITSTATUS
  // has a meaning only once WIFEXITED holds.
  int status = Output().Wait(child);
  ::close(input);
  ::close(output);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadTextFile("seen.txt"), "image/png\n");
  EXPECT_EQ(Output().Spawn({"/nonexistent/printer"}, {}, 0, 1, child), ENOENT);
}

TEST_F(PrinterTest, AnImageGoesToANewFileBesideTheRedirectFileAndIsNamed) {
  std::filesystem::create_directory("spool");
  environment.RedirectTo(scratch.Path() + "/spool/printer.txt");
  SnapshotConsole console("xy");
  // The name joins the redirect file's stem, a three-digit number and the job's extension:
  // printer.txt gives printer-001.PNG, and the second job gets 002 instead of overwriting the
  // first.
  PrintResult first = SendPrintJob({"\x89PNG first", "image/png", ".PNG"});
  PrintResult second = SendPrintJob({"\x89PNG second", "image/png", ".PNG"});
  EXPECT_TRUE(first.printed);
  EXPECT_EQ(first.fileName, scratch.Path() + "/spool/printer-001.PNG");
  EXPECT_EQ(second.fileName, scratch.Path() + "/spool/printer-002.PNG");
  EXPECT_EQ(ReadTextFile(first.fileName), "\x89PNG first");
  EXPECT_EQ(ReadTextFile(second.fileName), "\x89PNG second");
  EXPECT_FALSE(std::filesystem::exists("spool/printer.txt"));  // text jobs only go there
  TellPrintResult(first, "plot");
  ASSERT_EQ(console.device.flatViews.size(), 1u);
  EXPECT_NE(console.device.flatViews[0].find("The plot was written to the file " + first.fileName + "."),
            std::string::npos)
      << console.device.views[0];
}

TEST_F(PrinterTest, AnUnreachablePrinterKeepsTheJobInTheCurrentDirectory) {
  system.fakeSpawn = true;
  SnapshotConsole console("x");
  PrintResult result = SendPrintJob({"\x89PNG", "image/png", ".PNG"});
  EXPECT_FALSE(result.printed);
  EXPECT_EQ(result.problem, "lp could not be started: No such file or directory");
  EXPECT_EQ(result.fileName, "PRINT001.PNG");
  EXPECT_EQ(ReadTextFile("PRINT001.PNG"), "\x89PNG");
  TellPrintResult(result, "plot");
  const std::string& view = console.device.flatViews.at(0);
  EXPECT_NE(view.find("The printer could not be reached: lp could not be started"), std::string::npos);
  EXPECT_NE(view.find("The plot was kept in the file PRINT001.PNG."), std::string::npos);
}

TEST_F(PrinterTest, AKeptFileThatCannotBeCompletedIsRemovedAndTold) {
  system.fakeSpawn = true;
  // The text matches PRINT001.PNG as it is opened, so the file is created and its descriptor
  // marked. Writes then fail with ENOSPC, which leaves an unfinished file to remove.
  system.failWrite = "PRINT";
  SnapshotConsole console("x");
  PrintResult result = SendPrintJob({"\x89PNG", "image/png", ".PNG"});
  EXPECT_FALSE(result.printed);
  EXPECT_EQ(result.fileName, "");
  EXPECT_EQ(result.keepProblem, "PRINT001.PNG: No space left on device");
  EXPECT_FALSE(std::filesystem::exists("PRINT001.PNG"));
  TellPrintResult(result, "plot");
  EXPECT_NE(console.device.flatViews.at(0).find("The plot could not be kept in a file either: PRINT001.PNG"),
            std::string::npos);
}

// Lines of the screen at the notice's key, from the first that starts with
// `first`.
std::vector<std::string> RowsFrom(const std::string& view, const std::string& first) {
  std::vector<std::string> rows;
  std::size_t at = view.find("\n" + first);
  // A match must follow a newline, so the view's first line is never found. Without a match the
  // loop starts at the end and the result is empty.
  for (at = at == std::string::npos ? view.size() : at + 1; at < view.size();) {
    std::size_t end = view.find('\n', at);
    rows.push_back(view.substr(at, end - at));
    at = end + 1;
  }
  return rows;
}

// A long reason is broken at blanks, never inside a word, and the notice
// under it starts at its first column.
TEST_F(PrinterTest, ALongReasonWrapsAtBlanksAndTheNoticeHasNoLeadingBlank) {
  SnapshotConsole console("x");
  PrintResult result;
  result.problem = "lp: Error - The printer or class named OFFICE-LASERJET-SECOND-FLOOR does not exist "
                   "or does not accept jobs; " + std::string(90, 'X');
  result.fileName = "PRINT001.TXT";
  TellPrintResult(result, "report");
  ASSERT_EQ(console.device.views.size(), 1u);
  std::vector<std::string> rows = RowsFrom(console.device.views[0], "The printer");
  ASSERT_GE(rows.size(), 5u) << console.device.views[0];
  // The first row fills 72 of 79 columns and the next word needs 28, so it moves down. The second
  // row stops at 68 because the 90 X's do not fit behind it; they are cut into 79 and 11.
  EXPECT_EQ(rows[0], "The printer could not be reached: lp: Error - The printer or class named");
  EXPECT_EQ(rows[1], "OFFICE-LASERJET-SECOND-FLOOR does not exist or does not accept jobs;");
  EXPECT_EQ(rows[2], std::string(79, 'X'));  // only a word longer than a line is cut
  EXPECT_EQ(rows[3], std::string(11, 'X'));
  EXPECT_EQ(rows[4], "The report was kept in the file PRINT001.TXT.");
  EXPECT_EQ(rows.back(), "Press any key to continue.");
}

TEST_F(PrinterTest, APrintedJobIsNotToldAndWaitsForNoKey) {
  // cat reads the whole job and exits with 0, which counts as printed. A redirected job counts as
  // printed too, but that one is told.
  environment.Command("cat");
  SnapshotConsole console("x");
  PrintResult result = SendPrintJob({"text", "text/plain", ".TXT"});
  EXPECT_TRUE(result.printed) << result.problem;
  TellPrintResult(result, "report");
  EXPECT_EQ(console.device.KeysLeft(), 1u);
}

// The printer program gets the job on its standard input and the capture
// of its messages as output and error, and no other descriptor: not the
// capture file's own, nor one the program was started with.
TEST_F(PrinterTest, ThePrinterProgramInheritsOnlyItsThreeStreams) {
  // The shell's own descriptors, for the script it reads, are 10 and above.
  WriteTextFile("printer.sh", "cat >/dev/null; ls /proc/$$/fd | awk '$1 < 10' >\"$PWD/fds.txt\"\n");
  // The command is split at blanks, so the scratch path must not contain one. The script drains
  // the job, then lists its own shell's descriptors through /proc; an inherited descriptor 3 would
  // add a line to fds.txt.
  environment.Command("sh " + scratch.Path() + "/printer.sh");
  const PrintResult result = SendPrintJob({"text", "text/plain", ".TXT"});
  EXPECT_TRUE(result.printed) << result.problem;
  EXPECT_EQ(ReadTextFile("fds.txt"), "0\n1\n2\n");
}

}  // namespace
