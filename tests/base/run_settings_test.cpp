/*
 * Checks the settings passed between the dialog and the analysis: their defaults, the clearing of
 * the roles, the lookup of variables by name and the page lengths. Each test builds its own
 * RunSettings, so nothing has to be restored and the order of the tests does not matter.
 */
#include "base/run_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(RunSettings, TheFirstPassDefaults) {
  // No function sets the defaults: a newly made object must already hold them.
  const RunSettings settings;
  EXPECT_TRUE(settings.printAllTimes);
  EXPECT_FALSE(settings.manualTimeAxis);
  EXPECT_TRUE(settings.plotSymbols);
  EXPECT_EQ(settings.outputDestination, ReportDestination::Screen);
  EXPECT_EQ(settings.uncensoredCode, StoredReal(0));
  EXPECT_EQ(settings.variableName[0], "");
  EXPECT_EQ(settings.timeVariable, 0);
  EXPECT_EQ(settings.chosenTimeCount, 0);
}

TEST(RunSettings, ClearRolesLeavesTheRestOfTheAnswers) {
  RunSettings settings;
  settings.timeVariable = 1;
  settings.responseVariable = 2;
  settings.groupVariable = 3;
  settings.idVariable = 4;
  settings.title = "KEPT";
  // The same variable as the response role, to show that clearing the role does not touch the
  // restriction.
  settings.restrictionVariable = 2;
  ClearRoles(settings);
  // A role is an index from 1, or 0 for none, so the sum is 0 only when all four are cleared.
  EXPECT_EQ(settings.timeVariable + settings.responseVariable + settings.groupVariable + settings.idVariable, 0);
  EXPECT_EQ(settings.title, "KEPT");
  EXPECT_EQ(settings.restrictionVariable, 2);
}

TEST(RunSettings, FindVariableTakesTheLastEqualNameCutToEightCharactersOrZero) {
  RunSettings settings;
  settings.variableCount = 4;
  settings.variableName[1] = "TIME";
  settings.variableName[2] = "LONGNAME";
  settings.variableName[3] = "TIME";  // a dictionary may repeat a name
  settings.variableName[4] = "GROUP";
  settings.variableName[5] = "HIDDEN";  // beyond variableCount
  EXPECT_EQ(FindVariable(settings, "TIME"), 3);
  // The answer is cut before it is compared, so the 11 letters match LONGNAME; a shorter answer
  // such as GROU is not completed to GROUP.
  EXPECT_EQ(FindVariable(settings, "LONGNAMEXYZ"), 2);
  EXPECT_EQ(FindVariable(settings, "GROUP"), 4);
  EXPECT_EQ(FindVariable(settings, "group"), 0);
  EXPECT_EQ(FindVariable(settings, "GROU"), 0);
  EXPECT_EQ(FindVariable(settings, "HIDDEN"), 0);
  EXPECT_EQ(FindVariable(settings, ""), 0);
}

TEST(RunSettings, ImportedNamesMatchInEitherFormAndCase) {
  // The short name, then the file's own. "PAT.KARNO" finds variable 2 either way: cut to PAT.KARN
  // in a dictionary, or as the file's own name in another case.
  const char* names[][2] = {{"TIME", "time"}, {"PAT.KARN", "pat.karno"}, {"PAT.KAR1", "pat.karnofsky"}, {"X", "x"}};
  RunSettings settings;
  settings.variableCount = 4;
  for (int i = 1; i <= 4; ++i) {
    settings.variableName[i] = names[i - 1][0];
    settings.originalName[i] = names[i - 1][1];
  }
  struct Case {
    const char* answer;
    int plain;     // a dictionary's names: exact, cut to 8
    int imported;  // a file read as it comes
  };
  const Case cases[] = {
      {"TIME", 1, 1},          {"time", 0, 1},          {"PAT.KARN", 2, 2},      {"pat.karnofsky", 0, 3},
      {"Pat.Karnofsky", 0, 3}, {"PAT.KARNO", 2, 2},     {"pat.kar1", 0, 3},      {"PAT.KA", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    // Only this flag changes between the two lookups, so it alone decides whether case and the
    // long names count.
    settings.importedNames = false;
    EXPECT_EQ(FindVariable(settings, c.answer), c.plain) << c.answer;
    settings.importedNames = true;
    EXPECT_EQ(FindVariable(settings, c.answer), c.imported) << c.answer;
  }
}

TEST(RunSettings, PagesHoldTwentyFourLinesOnTheScreenAndSixtyElsewhere) {
  EXPECT_EQ(PageLength(ReportDestination::Screen), 24);
  EXPECT_EQ(PageLength(ReportDestination::Printer), 60);
  EXPECT_EQ(PageLength(ReportDestination::File), 60);
}

}  // namespace
