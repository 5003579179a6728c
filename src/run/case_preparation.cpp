// Reading, grouping and ordering the cases of one pass, up to the report's
// front page.
#include "run/case_preparation.h"

#include "base/analysis_state.h"
#include "base/program_end.h"
#include "console/console.h"
#include "console/report_channel.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"
#include "estimation/case_ordering.h"
#include "report/front_page.h"
#include "run/data_reading.h"
#include "run/group_definition.h"
#include "run/output_destination.h"

namespace {

// A long step with the WAIT box shown, the cursor kept where it was.
template <typename Step>
void WithWaitBox(Step step, bool beepAfter) {
  const int column = ConsoleColumn();
  const int row = ConsoleRow();
  ShowWaitBox(true);
  step();
  ShowWaitBox(false);
  if (beepAfter) Beep();
  ConsoleGoto(column, row);
}

[[noreturn]] void CategoriesStop() {
  ConsoleLineEnd();
  ConsoleWrite("Program not executable. Maximum is 6 categories.");
  ConsoleLineEnd();
  Beep();
  CloseReportStream();
  EndProgram(ExitCode::DataStop, "group variable " + analysis.variableName[analysis.groupVariable] + " of " +
                                     analysis.dataFileName + " has " + std::to_string(analysis.groupCount) +
                                     " distinct values; at most " + std::to_string(MaxGroups) + " can be groups");
}

void NoCaseStored(const DataPass& pass) {
  if (pass.recordsRead == 0) {
    NothingToAnalyse("The data file holds no complete record.");
  } else if (pass.invalidTimes > 0) {
    NothingToAnalyse("No case to analyse: every selected case has a time of 0 or less.");
  } else {
    NothingToAnalyse("No case to analyse: no record meets the case selection.");
  }
}

void Census() { WithWaitBox(SortCasesByGroup, false); }

// The group mode question and the dialog it leads to; false when a
// selection leaves no case in any group.
bool DefineGroups(DataPass& pass) {
  pass.groupMode = AskGroupMode();
  GroupEntries entries;
  switch (pass.groupMode) {
    case GroupMode::Recode:
      if (analysis.groupCount > MaxGroups) CategoriesStop();
      RecodeGroups();
      Census();
      AskGroupLabels();
      return true;
    case GroupMode::Select: {
      bool marked = SelectGroups(entries);
      WithWaitBox([marked] {
        SortCasesByGroup();
        if (marked) --analysis.groupCount;
      }, false);
      MatchGroupLabels(entries);
      if (analysis.groupCount >= 1) return true;
      NothingToAnalyse("No case holds any of the selected values.");
      return false;
    }
    case GroupMode::Cutpoint:
      CutpointGroups(entries);
      Census();
      MatchGroupLabels(entries);
      return true;
    default:
      if (analysis.groupCount > MaxGroups) CategoriesStop();
      AskGroupLabels();
      return true;
  }
}

}  // namespace

bool PrepareCases(PassCounts& counts) {
  DataPass pass;
  if (!ReadCases(pass)) return false;
  if (analysis.caseCount == 0) {
    NoCaseStored(pass);
    return false;
  }
  WithWaitBox(SortCasesByGroup, true);
  if (analysis.groupCount <= 1) {
    analysis.groupLabel[1] = "TOTAL";
    pass.groupMode = GroupMode::None;
  } else if (!DefineGroups(pass)) {
    return false;
  }
  WithWaitBox(SortCasesByTime, false);
  OpenReport();
  WriteFrontPage(analysis.idVariable, analysis.timeVariable, analysis.responseVariable,
                 analysis.groupVariable, analysis.restrictionVariable, analysis.restrictionValue,
                 pass.invalidTimes, pass.recordsRead, pass.groupMode, analysis.relationOperator, pass.missingValues);
  counts = {pass.recordsRead, pass.invalidTimes, pass.groupMode, pass.missingValues};
  return true;
}
