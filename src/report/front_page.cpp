// The report's front page, written once per analysis as its first text.
#include "report/front_page.h"

#include <string>
#include <string_view>

#include "base/analysis_state.h"
#include "base/build_settings.h"
#include "console/console.h"
#include "console/formatting.h"
#include "console/report_channel.h"
#include "console/status_boxes.h"

namespace {

void Line(std::string_view text) {
  ReportText(text);
  ReportLineEnd();
}

bool OnScreen() { return analysis.outputDestination == ReportDestination::Screen; }

const std::string& NameOf(int variable) { return analysis.variableName[variable]; }

void WriteOpening() {
  if (OnScreen()) {
    ConsoleClear();
    return;
  }
  Line("\x0C\x0F");
  ReportLineEnd();
  ReportLineEnd();
  Line("VERTAL - UNIVARIATE SURVIVAL DATA ANALYSIS - Release 11/88");
  Line(VERTAL_ORGANISATION_LINE);
  Line(VERTAL_DEPARTMENT_LINE);
  Line(VERTAL_NOTICE_LINE);
  ReportLineEnd();
  Line("TITLE: " + analysis.title);
}

void WriteVariableList() {
  ReportLineEnd();
  Line("VARIABLES PRESENT IN FILE ARE");
  Line("-----------------------------");
  ReportLineEnd();
  for (int i = 1; i <= analysis.variableCount; ++i) {
    const std::string& name = NameOf(i);
    int blanks = 8 - static_cast<int>(name.size());
    ReportText(IntegerText(i, 4) + " " + name + std::string(blanks < 1 ? 1 : blanks, ' '));
    if (i % 5 == 0) ReportLineEnd();
  }
  ReportLineEnd();
  ReportLineEnd();
}

void WriteTimeValues() {
  ReportText("      Values .......");
  if (analysis.printAllTimes) {
    ReportRight("ALL", 10);
  } else {
    for (int k = 1; k <= analysis.chosenTimeCount; ++k) ReportReal(analysis.chosenTime[k], 8, 2);
  }
  ReportLineEnd();
}

void WriteRoleLines(int idVariable, int timeVariable, int responseVariable, int groupVariable) {
  Line("VARIABLES TO BE USED");
  Line("--------------------");
  ReportLineEnd();
  ReportText("ID .................");
  if (idVariable != 0) ReportRight(NameOf(idVariable), 10);
  ReportLineEnd();
  Line("Time ..............." + RightAligned(NameOf(timeVariable), 10));
  WriteTimeValues();
  Line("Response ..........." + RightAligned(NameOf(responseVariable), 10));
  Line("      Failure ......" + FixedText(analysis.uncensoredCode, 10, 2));
  Line("Group .............." + RightAligned(NameOf(groupVariable), 10));
}

std::string_view GroupModeWord(GroupMode groupMode) {
  switch (groupMode) {
    case GroupMode::Cutpoint: return "  CUTPOINT ";
    case GroupMode::Recode: return "  RECODE ";
    case GroupMode::AllCategories: return "  ALL CATEGORIES";
    case GroupMode::Select: return "  SELECT";
    case GroupMode::None: break;
  }
  return "";
}

void WriteRestrictionLines(int restrictionVariable, StoredReal restrictionValue, Relation relationOperator) {
  ReportLineEnd();
  Line("RESTRICTION");
  Line("-----------");
  ReportLineEnd();
  if (restrictionVariable != 0) {
    Line("Variable ........... " + RightAligned(NameOf(restrictionVariable), 10));
  } else {
    Line("Variable ...........");
  }
  Line("Value .............. " + FixedText(restrictionValue, 9, 2));
  Line("Operand ............" + RightAligned(RelationSymbol(relationOperator), 10));
}

void WriteRunLines() {
  Line("RUNTIME CHARACTERISTICS");
  Line("-----------------------");
  ReportLineEnd();
  Line("Program ............ " + std::string(ProgramIdentity()));
  Line("Data Set ........... " + analysis.dataFileName);
  Line("Dictionary ......... " + analysis.dictionaryName);
  Line("Date    ............ " + DateText());
  Line("Time    ............ " + TimeText());
}

void WriteCountLines(int invalidTimes, int recordsRead, int missingValues) {
  ReportLineEnd();
  Line("Number of cases in file ................... " + IntegerText(recordsRead, 5));
  if (missingValues > 0) Line("Number of cases with missing values ....... " + IntegerText(missingValues, 5));
  Line("Number of cases meeting specifications .... " + IntegerText(analysis.caseCount + invalidTimes, 5));
  Line("Number of cases with invalid time values .. " + IntegerText(invalidTimes, 5));
  Line("Number of cases used in the analysis ...... " + IntegerText(analysis.caseCount, 5));
}

}  // namespace

void WriteFrontPage(std::int16_t idVariable, std::int16_t timeVariable, std::int16_t responseVariable,
                    std::int16_t groupVariable, std::int16_t restrictionVariable,
                    StoredReal restrictionValue, std::int16_t invalidTimes, std::int16_t recordsRead,
                    GroupMode groupMode, Relation relationOperator, int missingValues) {
  analysis.pageNumber = 1;
  WriteOpening();
  WriteVariableList();
  WriteRoleLines(idVariable, timeVariable, responseVariable, groupVariable);
  ReportLineEnd();
  Line("Execution .........." + std::string(GroupModeWord(groupMode)));
  WriteRestrictionLines(restrictionVariable, restrictionValue, relationOperator);
  if (OnScreen()) {
    ShowMoreBox();
    WritePageHeader();
  }
  ReportLineEnd();
  ReportLineEnd();
  WriteRunLines();
  WriteCountLines(invalidTimes, recordsRead, missingValues);
}
