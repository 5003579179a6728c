// The report's front page, written once per analysis as its first text.
#include "report/front_page.h"

#include <string>
#include <string_view>

#include "base/build_settings.h"
#include "console/console.h"
#include "console/formatting.h"
#include "console/report_channel.h"
#include "console/status_boxes.h"

namespace {

// For lines written in one go; a line built from pieces uses pager.Text and ends itself.
void Line(ReportPager& pager, std::string_view text) {
  pager.Text(text);
  pager.LineEnd();
}

// Variables are numbered from 1. For the ID and the restriction 0 means that none was chosen,
// which the callers test before they ask for a name.
const std::string& NameOf(const RunSettings& settings, int variable) { return settings.variableName[variable]; }

void WriteOpening(ReportPager& pager, const RunSettings& settings) {
  // The screen gets no banner and no title: clearing it is the whole opening, and the control
  // characters below go only to other outputs.
  if (pager.Setup().screen) {
    ConsoleClear();
    return;
  }
  Line(pager, "\x0C\x0F");
  pager.LineEnd();
  pager.LineEnd();
  Line(pager, "VERTAL - UNIVARIATE SURVIVAL DATA ANALYSIS - Release 11/88");
  Line(pager, VERTAL_ORGANISATION_LINE);
  Line(pager, VERTAL_DEPARTMENT_LINE);
  Line(pager, VERTAL_NOTICE_LINE);
  pager.LineEnd();
  Line(pager, "TITLE: " + settings.title);
}

void WriteVariableList(ReportPager& pager, const RunSettings& settings) {
  pager.LineEnd();
  Line(pager, "VARIABLES PRESENT IN FILE ARE");
  Line(pager, "-----------------------------");
  pager.LineEnd();
  for (int i = 1; i <= settings.variableCount; ++i) {
    const std::string& name = NameOf(settings, i);
    // Names are filled to 8 characters, so an entry takes 4 + 1 + 8 = 13 and five of them 65.
    // "AGE" gets 5 blanks; a name of 8 or more still gets one, so that it does not touch the next
    // number.
    int blanks = 8 - static_cast<int>(name.size());
    pager.Text(IntegerText(i, 4) + " " + name + std::string(blanks < 1 ? 1 : blanks, ' '));
    // After 5 or 10 variables the line is already ended here, so the two line ends after the loop
    // leave one more empty line than after 7.
    if (i % 5 == 0) pager.LineEnd();
  }
  pager.LineEnd();
  pager.LineEnd();
}

void WriteTimeValues(ReportPager& pager, const RunSettings& settings) {
  pager.Text("      Values .......");
  if (settings.printAllTimes) {
    pager.Right("ALL", 10);
  } else {
    // The chosen times count from 1 and share one line at 8 characters each, so three of them take
    // 24.
    for (int k = 1; k <= settings.chosenTimeCount; ++k) pager.Real(settings.chosenTime[k], 8, 2);
  }
  pager.LineEnd();
}

void WriteRoleLines(ReportPager& pager, const RunSettings& settings) {
  Line(pager, "VARIABLES TO BE USED");
  Line(pager, "--------------------");
  pager.LineEnd();
  pager.Text("ID .................");
  // Without an ID variable the label still stands, with nothing after its dots.
  if (settings.idVariable != 0) pager.Right(NameOf(settings, settings.idVariable), 10);
  pager.LineEnd();
  Line(pager, "Time ..............." + RightAligned(NameOf(settings, settings.timeVariable), 10));
  WriteTimeValues(pager, settings);
  Line(pager, "Response ..........." + RightAligned(NameOf(settings, settings.responseVariable), 10));
  Line(pager, "      Failure ......" + FixedText(settings.uncensoredCode, 10, 2));
  Line(pager, "Group .............." + RightAligned(NameOf(settings, settings.groupVariable), 10));
}

// The words carry their own leading blanks, since the caller joins them straight to the dots. No
// grouping gives an empty text, so the line ends with the dots. The views point to literals and
// stay valid.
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

void WriteRestrictionLines(ReportPager& pager, const RunSettings& settings) {
  pager.LineEnd();
  Line(pager, "RESTRICTION");
  Line(pager, "-----------");
  pager.LineEnd();
  // Only the name depends on a restriction being chosen; the value and operand lines are printed
  // from the settings in either case.
  if (settings.restrictionVariable != 0) {
    Line(pager, "Variable ........... " + RightAligned(NameOf(settings, settings.restrictionVariable), 10));
  } else {
    Line(pager, "Variable ...........");
  }
  Line(pager, "Value .............. " + FixedText(settings.restrictionValue, 9, 2));
  Line(pager, "Operand ............" + RightAligned(RelationSymbol(settings.relationOperator), 10));
}

void WriteRunLines(ReportPager& pager, const RunSettings& settings) {
  Line(pager, "RUNTIME CHARACTERISTICS");
  Line(pager, "-----------------------");
  pager.LineEnd();
  Line(pager, "Program ............ " + std::string(ProgramIdentity()));
  Line(pager, "Data Set ........... " + settings.dataFileName);
  Line(pager, "Dictionary ......... " + settings.dictionaryName);
  Line(pager, "Date    ............ " + DateText());
  Line(pager, "Time    ............ " + TimeText());
}

// The case count holds only the cases used, so those with invalid times are added back for the
// cases meeting the specifications. With 100 records, 5 with missing values, 3 invalid times and
// 80 cases used, the lines show 100, 5, 83, 3 and 80.
void WriteCountLines(ReportPager& pager, int caseCount, const PassCounts& counts) {
  const int invalidTimes = counts.invalidTimes;
  pager.LineEnd();
  Line(pager, "Number of cases in file ................... " + IntegerText(counts.recordsRead, 5));
  if (counts.missingValues > 0) {
    Line(pager, "Number of cases with missing values ....... " + IntegerText(counts.missingValues, 5));
  }
  Line(pager, "Number of cases meeting specifications .... " + IntegerText(caseCount + invalidTimes, 5));
  Line(pager, "Number of cases with invalid time values .. " + IntegerText(invalidTimes, 5));
  Line(pager, "Number of cases used in the analysis ...... " + IntegerText(caseCount, 5));
}

}  // namespace

void WriteFrontPage(ReportPager& pager, const RunSettings& settings, int caseCount, const PassCounts& counts) {
  pager.StartFrontPage();
  WriteOpening(pager, settings);
  WriteVariableList(pager, settings);
  WriteRoleLines(pager, settings);
  pager.LineEnd();
  // The grouping comes from what the data reading found, not from the settings as the other lines
  // do.
  Line(pager, "Execution .........." + std::string(GroupModeWord(counts.groupMode)));
  WriteRestrictionLines(pager, settings);
  // On the screen the page is divided here: the box comes after the restriction, and a page header
  // goes above the run lines. Other outputs run on after two empty lines.
  if (pager.Setup().screen) {
    ShowMoreBox();
    pager.WritePageHeader();
  }
  pager.LineEnd();
  pager.LineEnd();
  WriteRunLines(pager, settings);
  WriteCountLines(pager, caseCount, counts);
}
