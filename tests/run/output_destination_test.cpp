/*
 * Follows a report from the question of where it goes to its last byte, on the screen, on the
 * printer or in a file. AskOutputDestination turns typed keys into the destination, the file name
 * and a replacement mark in the settings; OpenReport acts on them, the pager takes the text, and
 * FinishReport ends the report. The settings may change on the way, since a report that cannot be
 * written asks for another name. Injected faults and printer commands produce the failures, after
 * which the report's text must survive and files already there must keep their contents.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/run_settings.h"
#include "console/console.h"
#include "console/console_test_helpers.h"
#include "console/file_names.h"
#include "console/output_test_system.h"
#include "console/report_channel.h"
#include "run/output_destination.h"

namespace {

constexpr const char* kQuestion = "Output to Printer, Screen or File? (P/S/F) ";
constexpr const char* kNameQuestion = "Name of output file? ";
constexpr const char* kOverwrite = "   The file already exists. Overwrite? (Y/N) ";
constexpr const char* kWarning = "Warning: Graph will not be saved but will be displayed.";

// Sorted because a directory lists its entries in no fixed order. Capitals sort before small
// letters, so FRESH.TXT comes before log.txt.
std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Everything the console showed, up to the present.
const std::string& Shown(SnapshotConsole& console) {
  // Pending output is brought to the screen before the transcript is read. The result refers to
  // the console's own transcript, so it must not be used once that console is gone.
  ConsoleShowAll();
  return console.device.transcript;
}

class DestinationTest : public ::testing::Test {
 protected:
  void TearDown() override { pager.Close(); }
  // One analysis's report: opened, written and finished.
  void WriteReport(const std::string& text) {
    // The three calls go in this order. The settings are handed to the first and the last because
    // a new name may have to be asked for at either end: when the file cannot be opened, or when
    // writing it has failed.
    OpenReport(pager, settings);
    pager.Text(text);
    FinishReport(pager, settings);
  }
  // Members are destroyed in reverse order, so the pager goes first and the directory last.
  ScratchDirectory scratch;
  PrinterEnvironment printer;
  FaultyOutputSystem system;
  RunSettings settings;
  ReportPager pager;
};

TEST_F(DestinationTest, TheDefaultFollowsTheLastKindOfRun) {
  using enum ReportDestination;
  // Enter takes the letter of the previous run. For a file the old name is not offered as a
  // default: with OLD.TXT before and a bare Enter, the name is still asked and NEW.TXT is the
  // answer. Escape at the name question does not end it either, since A.TXT typed after it is
  // taken as the name.
  struct {
    ReportDestination previous;
    const char* previousName;
    const char* keys;
    const char* shown;
    ReportDestination chosen;
    const char* chosenName;
    int pageLength;
    int bells;
  } cases[] = {
      {Screen, "", "\r", "[S]", Screen, "", 24, 0},
      {Printer, "", "\r", "[P]", Printer, "", 60, 0},
      {File, "OLD.TXT", "\rNEW.TXT\r", "[F]", File, "NEW.TXT", 60, 1},
      {Screen, "", "p", "[P]", Printer, "", 60, 0},
      {Printer, "", "s", "[S]", Screen, "", 24, 0},
      {Screen, "", "F\x1b" "A.TXT\r", "[F]", File, "A.TXT", 60, 1},
      // The device names, typed for a file, name the screen and the printer.
      {File, "OLD.TXT", "\rCON\r", "[F]", Screen, "CON", 24, 1},
      {Screen, "", "FPRN\r", "[F]", Printer, "PRN", 60, 1},
  };
  for (const auto& c : cases) {
    SnapshotConsole console(c.keys);
    settings.outputDestination = c.previous;
    settings.outputName = c.previousName;
    AskOutputDestination(settings);
    const std::string& shown = Shown(console);
    EXPECT_NE(shown.find(std::string(kQuestion) + c.shown), std::string::npos) << c.keys << "\n" << shown;
    EXPECT_EQ(settings.outputDestination, c.chosen) << c.keys;
    EXPECT_EQ(settings.outputName, c.chosenName) << c.keys;
    EXPECT_EQ(PageLength(settings.outputDestination), c.pageLength) << c.keys;
    EXPECT_EQ(console.device.bells, c.bells) << c.keys;  // the warning's beep, for a file name only
    EXPECT_EQ(shown.find(kWarning) != std::string::npos, c.bells == 1) << c.keys;
    EXPECT_EQ(console.device.KeysLeft(), 0u);
  }
}

// The warning of a report file says the plot is not saved; when the run
// writes it to a file all the same, the next line says where.
TEST_F(DestinationTest, ThePlotFileIsNamedAfterTheWarningOnlyWhenThereIsOne) {
  // The note needs both a file as destination and a plot file name: the second case lacks the
  // name, the third chooses the screen.
  const struct {
    const char* keys;
    const char* plotFile;
    const char* note;  // the line after the warning, "" for none
  } cases[] = {
      {"FREP.TXT\r", "curves-2.svg", "The plot is also written to curves-2.svg."},
      {"FREP.TXT\r", "", ""},
      {"S", "curves.svg", ""},
  };
  for (const auto& c : cases) {
    SnapshotConsole console(c.keys);
    AskOutputDestination(settings, c.plotFile);
    const std::string& shown = Shown(console);
    EXPECT_EQ(shown.find("The plot is also written") != std::string::npos, *c.note != '\0') << c.keys << shown;
    if (*c.note != '\0') {
      EXPECT_NE(shown.find(std::string(kWarning) + "\n" + c.note), std::string::npos) << shown;
    }
  }
}

TEST_F(DestinationTest, AnEmptyNameIsAskedAgainWithoutAMessage) {
  SnapshotConsole console("F\rREP.TXT\r");
  AskOutputDestination(settings);
  EXPECT_NE(Shown(console).find(std::string(kNameQuestion) + "\n" + kNameQuestion + "REP.TXT\n" +
                                           kWarning),
            std::string::npos)
      << Shown(console);
  EXPECT_EQ(settings.outputName, "REP.TXT");
}

TEST_F(DestinationTest, AnExistingFileIsKeptOnNAndReplacedOnY) {
  WriteTextFile("rep.txt", "the old report\n");
  // The keys in order: F, a name, N to keep the file, which leads back to the name question, the
  // same name again, and Y.
  SnapshotConsole console("FREP.TXT\rNREP.TXT\rY");
  AskOutputDestination(settings);
  const std::string& shown = Shown(console);
  EXPECT_NE(shown.find(std::string(kOverwrite) + "[N]\n" + kNameQuestion), std::string::npos) << shown;
  EXPECT_NE(shown.find(std::string(kOverwrite) + "[Y]\n" + kWarning), std::string::npos) << shown;
  EXPECT_EQ(CountOf(shown, kNameQuestion), 2);
  // Marked for replacement, not deleted: a run that fails from here on
  // leaves it; and the probe of the directory left nothing.
  EXPECT_EQ(Entries(), std::vector<std::string>{"rep.txt"});
  EXPECT_EQ(ReadTextFile("rep.txt"), "the old report\n");
  WriteReport("the new report");
  EXPECT_EQ(Entries(), std::vector<std::string>{"rep.txt"});
  EXPECT_EQ(ReadTextFile("rep.txt"), "the new report\x0C");  // replaced, not appended to
}

// The "Y" is part of the answers that gave it: other settings naming the
// same file append to it, and the mark is spent once the report is opened.
TEST_F(DestinationTest, TheReplacementBelongsToTheSettingsThatAnsweredIt) {
  WriteTextFile("rep.txt", "old\n");
  SnapshotConsole console("FREP.TXT\rY");
  AskOutputDestination(settings);
  EXPECT_TRUE(settings.replaceOutputFile);
  RunSettings other;
  other.outputDestination = ReportDestination::File;
  other.outputName = "REP.TXT";
  ReportPager otherPager;
  // Only the fixture's settings carry the mark; these have the same name but not the answer, so
  // their text goes behind the old content.
  OpenReport(otherPager, other);
  otherPager.Text("other");
  FinishReport(otherPager, other);
  EXPECT_EQ(ReadTextFile("rep.txt"), "old\nother\x0C");
  // The mark is still unspent, so this report replaces everything, including what the other
  // settings appended.
  WriteReport("new");
  EXPECT_EQ(ReadTextFile("rep.txt"), "new\x0C");
  EXPECT_FALSE(settings.replaceOutputFile);
  // With the mark spent, the next report under the same settings goes behind the first one.
  WriteReport("next");
  EXPECT_EQ(ReadTextFile("rep.txt"), "new\x0Cnext\x0C");
}

TEST_F(DestinationTest, TheRunsDataAndDictionaryFilesAreNeverReplaced) {
  WriteTextFile("leukemia.dat", "1 2 1 1\n");
  WriteTextFile("leukemia.dic", "Dictionary file.");
  settings.dataFileName = "LEUKEMIA.DAT";
  settings.dictionaryName = "LEUKEMIA.DIC";
  // Neither refused name is followed by Y or N, because the refusal comes before the overwrite
  // question.
  SnapshotConsole console("FLEUKEMIA.DAT\rLEUKEMIA.DIC\rREP.TXT\r");
  AskOutputDestination(settings);
  const std::string& shown = Shown(console);
  EXPECT_NE(shown.find(std::string(kNameQuestion) + "LEUKEMIA.DAT\n   The file cannot be written: it is the data file."),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("   The file cannot be written: it is the dictionary file."), std::string::npos) << shown;
  EXPECT_EQ(shown.find(kOverwrite), std::string::npos);
  EXPECT_EQ(settings.outputName, "REP.TXT");
  EXPECT_EQ(ReadTextFile("leukemia.dat"), "1 2 1 1\n");
  EXPECT_EQ(ReadTextFile("leukemia.dic"), "Dictionary file.");
}

TEST_F(DestinationTest, NamesWithWildcardsAreTakenAsNew) {
  WriteTextFile("AB.TXT", "keep me");
  SnapshotConsole console("FA?.TXT\r");
  AskOutputDestination(settings);
  // A?.TXT would match AB.TXT if it were expanded; the absent question shows that it is taken as
  // it stands and counts as a new file.
  EXPECT_EQ(Shown(console).find("Overwrite"), std::string::npos);
  EXPECT_NE(Shown(console).find(kWarning), std::string::npos);
  EXPECT_EQ(settings.outputName, "A?.TXT");
  EXPECT_EQ(Entries(), std::vector<std::string>{"AB.TXT"});
  EXPECT_EQ(ReadTextFile("AB.TXT"), "keep me");
}

TEST_F(DestinationTest, ANameThatCannotBeWrittenIsToldAndAskedAgain) {
  std::filesystem::create_directory("SUBDIR");
  // The fault applies to names containing this text, so LOCKED.TXT fails to open and REP.TXT does
  // not.
  system.failOpen = "LOCKED";
  SnapshotConsole console("FNODIR/REP.TXT\rSUBDIR\rLOCKED.TXT\rREP.TXT\r");
  AskOutputDestination(settings);
  const std::string& shown = Shown(console);
  EXPECT_NE(shown.find("NODIR/REP.TXT\n   The file cannot be written: No such file or directory\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("SUBDIR\n   The file cannot be written: it is a directory\n"), std::string::npos);
  EXPECT_NE(shown.find("LOCKED.TXT\n   The file cannot be written: Permission denied\n"), std::string::npos);
  EXPECT_EQ(CountOf(shown, kNameQuestion), 4);
  EXPECT_EQ(console.device.bells, 4);  // three refusals and the warning
  EXPECT_EQ(settings.outputName, "REP.TXT");
  // REP.TXT is not there yet: accepting a name checks that it can be written but leaves no file
  // behind.
  EXPECT_EQ(Entries(), std::vector<std::string>{"SUBDIR"});
}

// No file can be made beside it (a directory the user may not write).
TEST_F(DestinationTest, AFileThatCannotBeReplacedIsKept) {
  WriteTextFile("OLD.TXT", "precious");
  system.failOpen = "OLD.TXT";
  // Y is taken before the write check, so the refusal comes after it and leads back to the name
  // question with the old file untouched.
  SnapshotConsole console("FOLD.TXT\rYNEW.TXT\r");
  AskOutputDestination(settings);
  EXPECT_NE(Shown(console).find("[Y]\n   The file cannot be written: Permission denied\n"),
            std::string::npos)
      << Shown(console);
  EXPECT_EQ(settings.outputName, "NEW.TXT");
  EXPECT_EQ(ReadTextFile("OLD.TXT"), "precious");
}

TEST_F(DestinationTest, AReportIsAppendedToAnExistingFileAndCreatesAMissingOne) {
  SnapshotConsole console;
  WriteTextFile("log.txt", "first analysis\n");
  settings.outputDestination = ReportDestination::File;
  settings.outputName = "LOG.TXT";  // typed in upper case
  WriteReport("second analysis");
  // The report joins on directly behind the old text, with no separator before it; the form feed
  // marks its own end.
  EXPECT_EQ(ReadTextFile("log.txt"), "first analysis\nsecond analysis\x0C");
  settings.outputDestination = ReportDestination::File;
  settings.outputName = "FRESH.TXT";
  WriteReport("a new one");
  EXPECT_EQ(ReadTextFile("FRESH.TXT"), "a new one\x0C");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"FRESH.TXT", "log.txt"}));
  EXPECT_EQ(console.device.KeysLeft(), 0u);  // a file's end waits for no key
}

TEST_F(DestinationTest, TheScreenReportEndsAtTheMoreBox) {
  SnapshotConsole console("x");
  settings.outputDestination = ReportDestination::Screen;
  WriteReport("on the screen");
  ASSERT_EQ(console.device.views.size(), 1u);
  EXPECT_NE(console.device.views[0].find("on the screen"), std::string::npos);
  EXPECT_NE(console.device.views[0].find("     MORE"), std::string::npos);
  // A form feed ends a finished report in a file or on the printer; on the screen the MORE box
  // takes its place.
  EXPECT_EQ(console.device.views[0].find('\x0C'), std::string::npos);
  EXPECT_FALSE(pager.IsOpen());
}

TEST_F(DestinationTest, AReportFileThatCannotBeOpenedAsksForAnotherName) {
  system.failOpen = "FULL";
  // Replaces the usual error of an injected open failure, Permission denied, by that of a full
  // device.
  system.openError = ENOSPC;
  SnapshotConsole console("OK.TXT\r");
  settings.outputDestination = ReportDestination::File;
  settings.outputName = "FULL.TXT";
  WriteReport("the report");
  EXPECT_NE(Shown(console).find("   The report file cannot be opened: No space left on device\n" +
                                           std::string(kNameQuestion) + "OK.TXT"),
            std::string::npos)
      << Shown(console);
  EXPECT_EQ(settings.outputName, "OK.TXT");
  EXPECT_EQ(ReadTextFile("OK.TXT"), "the report\x0C");
}

TEST_F(DestinationTest, AFailedWriteOrCloseKeepsTheWholeReportForAnotherFile) {
  // A file the report created and could not finish is removed; one it was
  // to be appended to keeps what it held (its copy already finds the
  // device full when the report is opened).
  struct {
    const char* file;
    const char* before;  // nullptr: no such file before the report
    const char* told;
  } cases[] = {{"FULL.TXT", nullptr, "   The report could not be written: No space left on device"},
               {"NFS.TXT", nullptr, "   The report could not be written: Input/output error"},
               {"FULLLOG.TXT", "an earlier report\n", "   The report file cannot be opened: No space left on device"}};
  // Both faults stay set for all three cases and pick their files by name: FULL hits FULL.TXT and
  // FULLLOG.TXT, while NFS.TXT fails only when it is closed. SAVED.TXT matches neither.
  system.failWrite = "FULL";
  system.failClose = "NFS.TXT";
  // Several buffers' worth, so the failure comes in the middle of the report.
  std::string report;
  // 1500 lines make 34893 bytes: 20 characters a line besides the number, and 4893 digits.
  for (int line = 1; line <= 1500; ++line) report += "\nline " + std::to_string(line) + " of the report";
  for (const auto& c : cases) {
    // In the first round SAVED.TXT is new and the Y stays unread; later rounds find it there and
    // need the Y to replace it.
    SnapshotConsole console("SAVED.TXT\rY");
    if (c.before) WriteTextFile(c.file, c.before);
    settings.outputDestination = ReportDestination::File;
    settings.outputName = c.file;
    WriteReport(report);
    EXPECT_EQ(FileExists(c.file), c.before != nullptr) << c.file;
    if (c.before) {
      EXPECT_EQ(ReadTextFile(c.file), c.before);
    }
    EXPECT_NE(Shown(console).find(c.told), std::string::npos) << Shown(console);
    EXPECT_EQ(settings.outputName, "SAVED.TXT");
    // The new file gets the part already sent to the failed one as well, so the text has to be
    // held until a file is complete.
    EXPECT_EQ(ReadTextFile("SAVED.TXT"), report + "\x0C") << c.file;
  }
}

TEST_F(DestinationTest, ThePrinterRedirectedToAFileReceivesEachReport) {
  printer.RedirectTo(scratch.Path() + "/printer.out");
  // P answers the first question and the Enter is kept for the second, where [P] is the default.
  SnapshotConsole console("P\r");
  AskOutputDestination(settings);
  EXPECT_EQ(settings.outputDestination, ReportDestination::Printer);
  WriteReport("first report");
  AskOutputDestination(settings);  // Enter takes [P]
  WriteReport("second report");
  EXPECT_EQ(ReadTextFile("printer.out"), "first report\x0C" "second report\x0C");
  EXPECT_EQ(console.device.KeysLeft(), 0u);
  EXPECT_EQ(Shown(console).find("printer could not"), std::string::npos);
}

TEST_F(DestinationTest, ThePrinterCommandGetsTheReportOnItsStandardInput) {
  // tee writes its input both to the file and to its own standard output, so it shows whether a
  // command's output reaches the screen.
  printer.Command("tee " + scratch.Path() + "/copy.out");
  SnapshotConsole console;
  settings.outputDestination = ReportDestination::Printer;
  ::testing::internal::CaptureStdout();
  WriteReport("to the printer");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");  // tee's copy stays off the screen
  EXPECT_EQ(ReadTextFile("copy.out"), "to the printer\x0C");
  EXPECT_EQ(console.device.KeysLeft(), 0u);
}

TEST_F(DestinationTest, TheSpoolerIsStartedWithAFixedArgumentVector) {
  system.fakeSpawn = true;
  SnapshotConsole console("x");
  settings.outputDestination = ReportDestination::Printer;
  // The text is full of shell characters, but the command is a list of arguments with only lp in
  // it, and the report's title is not among them. The environment recorded for it carries just the
  // job type.
  WriteReport("TITLE: A; rm -rf ~ $(reboot)");
  EXPECT_EQ(system.spawnedArgv, std::vector<std::string>{"lp"});
  EXPECT_EQ(system.spawnedEnvironment, std::vector<std::string>{"VERTAL_JOB_TYPE=text/plain"});
}

TEST_F(DestinationTest, AnUnreachablePrinterLeavesTheReportInANamedFile) {
  struct {
    const char* command;
    const char* problem;
  } cases[] = {
      {"/nonexistent/printer -d office",
       "The printer could not be reached: /nonexistent/printer could not be started: "
       "No such file or directory"},
      {"false", "The printer could not be reached: false ended with status 1"},
      {"ls /nonexistent-vertal-directory",
       "The printer could not be reached: ls ended with status 2: ls: "},  // its own first line
  };
  // Runs on over all cases: each leaves its file in the directory, so the names go from
  // PRINT001.TXT to PRINT003.TXT.
  int kept = 0;
  for (const auto& c : cases) {
    printer.Command(c.command);
    SnapshotConsole console("x");
    settings.outputDestination = ReportDestination::Printer;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    WriteReport(std::string("report for ") + c.command);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    std::string name = "PRINT00" + std::to_string(++kept) + ".TXT";  // never over an earlier one
    ASSERT_EQ(console.device.views.size(), 1u) << c.command;
    const std::string& view = console.device.flatViews[0];
    EXPECT_NE(view.find(c.problem), std::string::npos) << view;
    EXPECT_NE(view.find("The report was kept in the file " + name + "."), std::string::npos) << view;
    EXPECT_NE(view.find("Press any key to continue."), std::string::npos);
    EXPECT_EQ(ReadTextFile(name), std::string("report for ") + c.command + "\x0C");
    // The report ended up in a file, yet the printer stays the destination and so the default of
    // the next question.
    EXPECT_EQ(settings.outputDestination, ReportDestination::Printer);
  }
}

TEST_F(DestinationTest, APrinterThatStopsReadingDoesNotEndTheProgram) {
  // true exits without reading its input. Writing to a pipe without a reader raises a signal that
  // ends a process by default, so the program must meet it as a Broken pipe error instead. The
  // 1048576 bytes below make sure that writing is still going on when the reader is gone.
  printer.Command("true");
  SnapshotConsole console("x");
  settings.outputDestination = ReportDestination::Printer;
  std::string report(1 << 20, 'x');  // far more than a pipe holds
  WriteReport(report);
  EXPECT_NE(console.device.flatViews.at(0).find("true did not take the whole job: Broken pipe"),
            std::string::npos)
      << console.device.views.at(0);
  EXPECT_EQ(ReadTextFile("PRINT001.TXT"), report + "\x0C");
}

TEST_F(DestinationTest, ARedirectFileThatCannotBeWrittenLeavesTheReportInANamedFile) {
  printer.RedirectTo(scratch.Path() + "/missing/printer.out");
  SnapshotConsole console("x");
  settings.outputDestination = ReportDestination::Printer;
  WriteReport("report");
  // The reason is broken at its blank where it would pass the last column.
  const std::string& view = console.device.views.at(0);
  // Path and reason are looked for apart, since a line break may stand between them.
  EXPECT_NE(view.find("/missing/printer.out:"), std::string::npos) << view;
  EXPECT_NE(view.find("No such file or directory"), std::string::npos) << view;
  EXPECT_EQ(ReadTextFile("PRINT001.TXT"), "report\x0C");
}

TEST_F(DestinationTest, WhenNoFileCanKeepThePrinterJobTheUserNamesOne) {
  system.fakeSpawn = true;
  // PRINT0 covers the name the program chooses itself, so both the printer and the kept file fail
  // and the keys have to supply a name.
  system.failOpen = "PRINT0";
  SnapshotConsole console("MINE.TXT\r");
  settings.outputDestination = ReportDestination::Printer;
  WriteReport("report");
  const std::string& shown = Shown(console);
  EXPECT_NE(shown.find("The printer could not be reached: lp could not be started"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("   The report could not be written: PRINT001.TXT: Permission denied\n" +
                       std::string(kNameQuestion) + "MINE.TXT"),
            std::string::npos)
      << shown;
  EXPECT_EQ(ReadTextFile("MINE.TXT"), "report\x0C");
  EXPECT_EQ(settings.outputDestination, ReportDestination::Printer);  // the printer stays the next default
}

// A stop with a message leaves the report open; the channel closing it
// still completes the file or prints the job.
TEST_F(DestinationTest, AReportLeftOpenIsStillCompleted) {
  SnapshotConsole console;
  printer.RedirectTo(scratch.Path() + "/printer.out");
  settings.outputDestination = ReportDestination::Printer;
  OpenReport(pager, settings);
  pager.Text("cut short on the printer");
  pager.Close();
  // No form feed here, unlike the finished reports: that comes with FinishReport, which was not
  // called.
  EXPECT_EQ(ReadTextFile("printer.out"), "cut short on the printer");
  settings.outputDestination = ReportDestination::File;
  settings.outputName = "PART.TXT";
  // The pager can be opened again after Close, here with another destination.
  OpenReport(pager, settings);
  pager.Text("cut short in a file");
  pager.Close();
  EXPECT_EQ(ReadTextFile("PART.TXT"), "cut short in a file");
}

}  // namespace
