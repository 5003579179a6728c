// Reading, grouping and ordering the cases of one pass, up to the report's
// front page.
#include "run/case_preparation.h"

#include "base/program_end.h"
#include "console/console.h"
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
  // The position is read before the box is drawn and restored last, so output after the step goes
  // on from where it stood.
  const int column = ConsoleColumn();
  const int row = ConsoleRow();
  ShowWaitBox(true);
  step();
  ShowWaitBox(false);
  if (beepAfter) Beep();
  ConsoleGoto(column, row);
}

// Ends the run instead of returning, so the code after a call in DefineGroups can count on
// groupCount being within MaxGroups.
[[noreturn]] void CategoriesStop(const RunSettings& settings, const CaseTable& cases) {
  ConsoleLineEnd();
  ConsoleWrite("Program not executable. Maximum is 6 categories.");
  ConsoleLineEnd();
  Beep();
  EndProgram(ExitCode::DataStop, "group variable " + settings.variableName[settings.groupVariable] + " of " +
                                     settings.dataFileName + " has " + std::to_string(cases.groupCount) +
                                     " distinct values; at most " + std::to_string(MaxGroups) + " can be groups");
}

// Called with no case stored. The order of the tests picks the cause: no record at all, then times
// of 0 or less, and whatever remains is put down to the case selection.
void NoCaseStored(const DataPass& pass) {
  if (pass.recordsRead == 0) {
    NothingToAnalyse("The data file holds no complete record.");
  } else if (pass.invalidTimes > 0) {
    NothingToAnalyse("No case to analyse: every selected case has a time of 0 or less.");
  } else {
    NothingToAnalyse("No case to analyse: no record meets the case selection.");
  }
}

void Census(CaseTable& cases) {
  WithWaitBox([&cases] { SortCasesByGroup(cases); }, false);
}

// The group mode question and the dialog it leads to; false when a
// selection leaves no case in any group.
bool DefineGroups(const RunSettings& settings, const ImportedData& imported, CaseTable& cases, GroupMode& groupMode) {
  groupMode = AskGroupMode(settings, imported, cases);
  GroupEntries entries;
  switch (groupMode) {
    case GroupMode::Recode:
      // Select and Cutpoint have no such stop, so a variable with more than MaxGroups values can
      // still go through them.
      if (cases.groupCount > MaxGroups) CategoriesStop(settings, cases);
      RecodeGroups(cases);
      // Recoding changes the groups, so the cases are sorted again before the labels are asked
      // for.
      Census(cases);
      AskGroupLabels(settings, imported, cases);
      return true;
    case GroupMode::Select: {
      bool marked = SelectGroups(settings, imported, cases, entries);
      WithWaitBox([marked, &cases] {
        SortCasesByGroup(cases);
        // The count is lowered only after the sort. With marked set, 3 groups go on as 2, and a
        // single one becomes 0, which ends in the message below.
        if (marked) --cases.groupCount;
      }, false);
      MatchGroupLabels(cases, entries);
      if (cases.groupCount >= 1) return true;
      NothingToAnalyse("No case holds any of the selected values.");
      return false;
    }
    case GroupMode::Cutpoint:
      CutpointGroups(settings, cases, entries);
      Census(cases);
      MatchGroupLabels(cases, entries);
      return true;
    // No new sort is needed here: the groups are still those PrepareCases sorted before the
    // question.
    default:
      if (cases.groupCount > MaxGroups) CategoriesStop(settings, cases);
      AskGroupLabels(settings, imported, cases);
      return true;
  }
}

}  // namespace

bool PrepareCases(RunSettings& settings, ImportedData& imported, CaseTable& cases, ReportPager& pager,
                  PassCounts& counts) {
  DataPass pass;
  if (!ReadCases(settings, cases, pass, imported.table.get())) return false;
  if (cases.caseCount == 0) {
    NoCaseStored(pass);
    return false;
  }
  WithWaitBox([&cases] { SortCasesByGroup(cases); }, true);
  GroupMode groupMode = GroupMode::None;
  // A single group skips the group question, so groupMode stays None. Labels are indexed from 1.
  if (cases.groupCount <= 1) {
    cases.groupLabel[1] = "TOTAL";
  } else if (!DefineGroups(settings, imported, cases, groupMode)) {
    return false;
  }
  // The sort by time comes after the last sort by group, which would otherwise undo its order.
  WithWaitBox([&cases] { SortCasesByTime(cases); }, false);
  OpenReport(pager, settings);
  // The values are positional and must follow the member order of PassCounts. On a false return
  // counts is left as the caller passed it.
  counts = {pass.recordsRead, pass.invalidTimes, groupMode, pass.missingValues};
  WriteFrontPage(pager, settings, cases.caseCount, counts);
  return true;
}
