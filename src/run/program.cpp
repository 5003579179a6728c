#include "run/program.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/case_table.h"
#include "base/command_options.h"
#include "base/run_settings.h"
#include "base/program_end.h"
#include "base/real_types.h"
#include "console/answer_source.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/formatting.h"
#include "console/key_record.h"
#include "console/report_channel.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"
#include "estimation/analysis_result.h"
#include "plot/figure_files.h"
#include "plot/survival_plot.h"
#include "report/additional_statistics.h"
#include "report/group_analyses.h"
#include "report/test_statistic_block.h"
#include "run/analysis_file.h"
#include "run/data_preparation.h"
#include "run/imported_data.h"
#include "run/output_destination.h"
#include "run/result_exports.h"

void ExitHandler() { SetCursorShape(consoleState.savedShape); }

namespace {

// Files named on the command line that could not be written (exports, plot
// files, the key record), told where the user looks next; no key is asked
// for, so a key script goes on as it would.
void ShowOutputNotices() {
  const std::string notices = TakeOutputNotices();
  ConsoleLineEnd();
  // One notice a line; a line too long for the screen is broken at blanks,
  // so that a file name is read whole.
  for (std::size_t at = 0; at < notices.size();) {
    const std::size_t end = notices.find('\n', at);
    for (const std::string& part : WrappedLines(std::string_view(notices).substr(at, end - at))) {
      ConsoleWrite(part);
      ConsoleLineEnd();
    }
    at = end == std::string::npos ? notices.size() : end + 1;
  }
  if (!notices.empty()) Beep();
}

void AskForAnotherAnalysis(bool& another) {
  ConsoleClear();
  SetColour(Colour::Text);
  ShowTitleBox();
  ShowOutputNotices();
  ConsoleLineEnd();
  ConsoleLineEnd();
  ConsoleWrite("Do you want additional analyses with the same file? (Y/N) ");
  another = ReadChoice('Y', "YN", {"pass", QuestionKind::Whether}) != 'N';
}

// A second guard: the group dialogs already refuse more than six groups.
[[noreturn]] void TooManyGroupsStop(const RunSettings& settings, const CaseTable& cases) {
  ConsoleLineEnd();
  ConsoleLineEnd();
  ConsoleWrite(std::string(24, ' ') + "Program not executable : Groups > 6\a");
  EndProgram(ExitCode::DataStop, "the data of " + settings.dataFileName + " form " +
                                     std::to_string(cases.groupCount) + " groups; at most " +
                                     std::to_string(MaxGroups) + " can be analysed");
}

// A singular log-rank matrix leaves the tests without meaning: the report
// written so far is kept, its destination closed, and the run ends.
[[noreturn]] void SingularLogRankStop(ReportPager& pager, const AnalysisResult& result) {
  pager.Close();
  ShowSingularMessage();
  EndProgram(ExitCode::SingularMatrix, "the log-rank test matrix of the " + std::to_string(result.groups.size()) +
                                           " groups of " + result.settings.dataFileName +
                                           " is singular; the report written so far is kept");
}

// The statistics beyond the report's are computed for the outputs that show them.
bool FurtherStatisticsWanted() { return commandOptions.moreStatistics || !commandOptions.jsonFile.empty(); }

StatisticsOptions StatisticsOptionsOfCommandLine() {
  StatisticsOptions options;
  options.flemingHarrington.clear();
  for (const ExponentPair& pair : commandOptions.flemingHarrington) options.flemingHarrington.push_back({pair.rho, pair.gamma});
  options.trendScores = commandOptions.trendScores;
  options.pairwiseWeight = FindTestWeight(commandOptions.pairwiseTest);
  options.strataVariable = commandOptions.strataVariable;
  return options;
}

}  // namespace

void RunAnalysisLoop(CaseTable& cases, PlannedAnswers* planned) {
  // The data file's table lives as long as the passes; the plan's answers
  // read its names while they do, and nothing of it after.
  ImportedData imported;
  struct PlanReading {
    PlannedAnswers* planned;
    ~PlanReading() {
      if (planned) planned->ReadDataOf(nullptr);
    }
  } reading{planned};
  if (planned) planned->ReadDataOf(&imported);
  RunSettings settings;
  ReportPager pager;
  ResultExports exports;
  PlotFileSeries plots{commandOptions.plotFile};
  bool another = true;
  bool sameFile = false;
  std::vector<AnalysisPass> answered;
  while (another) {
    ClearPassAnswers();
    // A pass with nothing to analyse has told the user why and goes on to the question.
    PassCounts counts;
    const bool analysable = PrepareData(sameFile, settings, imported, NextPlotFile(plots), cases, pager, counts);
    // Every answer of the pass is given once its groups are defined.
    if (!commandOptions.saveAnalysisFile.empty()) {
      answered.push_back(PassFromAnswers(PassAnswers()));
      // The run's figure, kept with its answers so that they draw it again.
      if (answered.size() == 1 && !commandOptions.figure.file.empty()) {
        answered.front()["figure"].text = commandOptions.figure.file;
      }
      // The record limit only when it is not the default, so that other runs' files stay as they were.
      if (answered.size() == 1 && commandOptions.maxRecords != MaxCases) {
        AnswerValue& limit = answered.front()["max_records"];
        limit.kind = AnswerValue::Kind::Number;
        limit.text = std::to_string(commandOptions.maxRecords);
      }
      SaveAnalysis(commandOptions.saveAnalysisFile, answered);
    }
    if (analysable) {
      if (cases.groupCount > MaxGroups) TooManyGroupsStop(settings, cases);
      AnalysisResult result = ComputeAnalysisResult(cases, settings);
      if (FurtherStatisticsWanted()) {
        const StoredReal* stratum = cases.caseStratum.block;  // null without --strata
        AddFurtherStatistics(result, cases, StatisticsOptionsOfCommandLine(), stratum);
      }
      WriteGroupAnalyses(pager, result);
      const bool singular = result.hasTests && result.tests.LogRank().singular;
      if (result.hasTests && !singular) WriteTestStatistics(pager, result.tests);
      if (commandOptions.moreStatistics && !singular) WriteAdditionalStatistics(pager, result);
      // The exports keep the pass, the singular matrix included.
      WriteResultExports(exports, result, counts);
      WriteFigure(result, commandOptions.figure);
      if (singular) SingularLogRankStop(pager, result);
      FinishReport(pager, settings);
      // A report rescued to another destination takes the plot's printing with it.
      result.settings.outputDestination = settings.outputDestination;
      PlotSurvivalCurves(result, plots);
    }
    sameFile = true;
    AskForAnotherAnalysis(another);
  }
}

int RunProgram(ConsoleDevice& device, PlannedAnswers* planned) {
  ClearOutputFailures();
  ResetFigureFiles();
  // A record that cannot be started is told at the end; the run goes on.
  if (!commandOptions.recordFile.empty()) StartKeyRecord(commandOptions.recordFile);
  ConsoleAttach(&device, device.Rows() >= 43 ? 43 : 25);
  int exitCode = ExitCode::Normal;
  std::string stopLine;
  bool stopNamesFile = false;
  bool normalEnd = false;
  CaseTable cases;
  try {
    SetupScreen();
    if (!ReserveCaseTable(cases, !commandOptions.strataVariable.empty(), commandOptions.maxRecords)) MemoryFailureStop();
    RunAnalysisLoop(cases, planned);
    ReleaseCaseTable(cases);
    RestoreScreen();
    normalEnd = true;
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
    stopLine = end.what;
    stopNamesFile = end.namesFile;
  } catch (const InputEnded&) {
    exitCode = ExitCode::InputEnded;
    stopLine = "the input ended while the program was waiting for a key.";
  } catch (const std::bad_alloc&) {
    // Storage the run needed outside its reservations (the plot's canvas, a
    // text) ran out: the same stop as a failed reservation.
    try {
      MemoryFailureStop();
    } catch (const ProgramEnd& end) {
      exitCode = end.exitCode;
      stopLine = end.what;
    }
  }
  ReleaseCaseTable(cases);
  ExitHandler();
  ConsoleShowAll();
  device.Restore(ConsoleScreen(), !normalEnd);
  StopKeyRecord();
  if (!stopLine.empty()) WriteErrorLine(stopLine, !stopNamesFile);
  for (const std::string& refused : RefusedFiles()) WriteErrorLine(refused);
  for (const std::string& failure : OutputFailures()) WriteErrorLine(failure);
  if (exitCode == ExitCode::Normal && !OutputFailures().empty()) exitCode = ExitCode::OutputFailed;
  if (const int error = device.OutputError(); error != 0 && exitCode != ExitCode::OutputLost) {
    WriteErrorLine("standard output could not be written (" + std::string(std::strerror(error)) +
                   "): the transcript is incomplete");
    if (exitCode == ExitCode::Normal || exitCode == ExitCode::OutputFailed) exitCode = ExitCode::OutputLost;
  }
  return exitCode;
}
