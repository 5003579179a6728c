#include "base/run_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(RunSettings, TheFirstPassDefaults) {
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
  settings.restrictionVariable = 2;
  ClearRoles(settings);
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
  EXPECT_EQ(FindVariable(settings, "LONGNAMEXYZ"), 2);
  EXPECT_EQ(FindVariable(settings, "GROUP"), 4);
  EXPECT_EQ(FindVariable(settings, "group"), 0);
  EXPECT_EQ(FindVariable(settings, "GROU"), 0);
  EXPECT_EQ(FindVariable(settings, "HIDDEN"), 0);
  EXPECT_EQ(FindVariable(settings, ""), 0);
}

TEST(RunSettings, PagesHoldTwentyFourLinesOnTheScreenAndSixtyElsewhere) {
  EXPECT_EQ(PageLength(ReportDestination::Screen), 24);
  EXPECT_EQ(PageLength(ReportDestination::Printer), 60);
  EXPECT_EQ(PageLength(ReportDestination::File), 60);
}

}  // namespace
