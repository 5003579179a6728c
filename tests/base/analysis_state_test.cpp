/*
 * Checks the shared `analysis` state: its start values, the dialog's defaults, the reset before a
 * pass, the reservation of the case table, the group positions and the lookup of names. The state
 * outlives each test, so the fixtures tidy up: one reserves and releases the case table, the other
 * copies the whole state and puts it back. Tests plant values that differ from the expected ones
 * first, so that a function that writes nothing cannot pass.
 */
#include <gtest/gtest.h>

#include "base/analysis_state.h"
#include "base/storage.h"

namespace {

class AnalysisStateTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test's body, which would write into columns that were not
  // reserved; TearDown still runs.
  void SetUp() override { ASSERT_TRUE(ReserveCaseTable()); }
  void TearDown() override {
    // The seam is reset here too, since a test that stops early at an ASSERT would leave every
    // later reservation failing.
    FailReservationsFrom(0);
    ReleaseCaseTable();
  }
};

// The start values of manualTimeAxis and printAllTimes are the opposite of the dialog's defaults,
// so the second half shows that SetDialogDefaults sets both itself.
TEST_F(AnalysisStateTest, StartValuesThenDialogDefaults) {
  SetStartValues();
  EXPECT_TRUE(analysis.manualTimeAxis);
  EXPECT_FALSE(analysis.printAllTimes);
  EXPECT_EQ(analysis.pageNumber, 0);
  EXPECT_EQ(analysis.uncensoredCode, StoredReal(1.0E30));

  analysis.title = "OLD";
  analysis.outputDestination = ReportDestination::Printer;
  analysis.outputName = "OLD.TXT";
  analysis.timeVariable = 3;
  analysis.chosenTimeCount = 2;
  // Entry 2 must be cleared as well as the count: a value left behind would be offered again once
  // two times are chosen.
  analysis.chosenTime[2] = 7;
  SetDialogDefaults();
  EXPECT_TRUE(analysis.printAllTimes);
  EXPECT_FALSE(analysis.manualTimeAxis);
  EXPECT_TRUE(analysis.plotSymbols);
  EXPECT_EQ(analysis.title, "");
  EXPECT_EQ(analysis.outputDestination, ReportDestination::Screen);
  EXPECT_EQ(analysis.outputName, "");
  EXPECT_EQ(analysis.timeVariable, 0);
  EXPECT_EQ(analysis.chosenTimeCount, 0);
  EXPECT_EQ(analysis.chosenTime[2], StoredReal(0));
  EXPECT_EQ(analysis.variableName[0], "");
  // The uncensored code is not a dialog default; the run-options dialog sets it.
  EXPECT_EQ(analysis.uncensoredCode, StoredReal(1.0E30));
}

TEST_F(AnalysisStateTest, PassResetClearsTheCaseTableAndKeepsTheAnswers) {
  SetDialogDefaults();
  analysis.caseTime[1] = 5;
  // The last entry of a column: a clearing that stops one short would leave the 9 standing.
  analysis.caseTime[MaxCases] = 9;
  analysis.caseCensored[MaxCases] = 1;
  analysis.caseSurvival[3] = 0.5;
  analysis.caseId[4] = 4;
  analysis.caseGroup[5] = 2;
  analysis.lineCount = 17;
  // The restriction is planted next to the title and the output because the reset treats them
  // differently: it drops the first and keeps the others.
  analysis.relationOperator = Relation::AtLeast;
  analysis.restrictionVariable = 2;
  analysis.title = "KEPT";
  analysis.outputDestination = ReportDestination::File;
  analysis.outputName = "OUT.TXT";
  ResetForPass();
  EXPECT_EQ(analysis.caseTime[1], StoredReal(0));
  EXPECT_EQ(analysis.caseTime[MaxCases], StoredReal(0));
  EXPECT_EQ(analysis.caseCensored[MaxCases], 0);
  EXPECT_EQ(analysis.caseSurvival[3], StoredReal(0));
  EXPECT_EQ(analysis.caseId[4], StoredReal(0));
  EXPECT_EQ(analysis.caseGroup[5], StoredReal(0));
  EXPECT_EQ(analysis.lineCount, 0);
  EXPECT_EQ(analysis.pageNumber, 1);
  EXPECT_EQ(analysis.relationOperator, Relation::None);
  EXPECT_EQ(analysis.restrictionVariable, 0);
  EXPECT_EQ(analysis.title, "KEPT");
  EXPECT_EQ(analysis.outputDestination, ReportDestination::File);
  EXPECT_EQ(analysis.outputName, "OUT.TXT");
}

TEST_F(AnalysisStateTest, ReservationStopsAtTheFirstBlockThatFails) {
  // The columns from SetUp go first, as the checks for null below would otherwise see their
  // blocks.
  ReleaseCaseTable();
  for (int failing = 1; failing <= 5; ++failing) {
    // The count starts anew in each round. With 1 the very first block, caseGroup, fails; from 2
    // on caseGroup is had, while caseSurvival is still missing even when the fifth is the one to
    // fail.
    FailReservationsFrom(failing);
    EXPECT_FALSE(ReserveCaseTable()) << failing;
    // The columns before the failing one were had, the rest were not asked for.
    EXPECT_EQ(analysis.caseSurvival.block, nullptr) << failing;
    EXPECT_EQ(analysis.caseGroup.block != nullptr, failing > 1) << failing;
    // The seam must be lifted before the next round, and the partly reserved table released, so
    // that each round starts from no blocks.
    FailReservationsFrom(0);
    ReleaseCaseTable();
  }
  EXPECT_TRUE(ReserveCaseTable());
}

// Groups lie one after another from position 1, so each starts after the sum of the sizes before
// it: sizes 4, 1 and 5 give 1 to 4, 5 to 5 and 6 to 10. The group of one case has the same first
// and last position.
TEST_F(AnalysisStateTest, GroupPositionsFollowTheSizes) {
  analysis.groupCount = 3;
  analysis.groupSize[1] = 4;
  analysis.groupSize[2] = 1;
  analysis.groupSize[3] = 5;
  EXPECT_EQ(GroupFirst(1), 1);
  EXPECT_EQ(GroupLast(1), 4);
  EXPECT_EQ(GroupFirst(2), 5);
  EXPECT_EQ(GroupLast(2), 5);
  EXPECT_EQ(GroupFirst(3), 6);
  EXPECT_EQ(GroupLast(3), 10);
}

class FindVariableTest : public ::testing::Test {
 protected:
  // The names and the importedNames flag set below would otherwise reach the tests that run later.
  void SetUp() override { saved_ = analysis; }
  void TearDown() override { analysis = saved_; }
  AnalysisState saved_;
};

TEST_F(FindVariableTest, LastEqualNameCutToEightCharactersOrZero) {
  analysis.variableCount = 4;
  analysis.variableName[1] = "TIME";
  analysis.variableName[2] = "LONGNAME";
  analysis.variableName[3] = "TIME";  // a dictionary may repeat a name
  analysis.variableName[4] = "GROUP";
  analysis.variableName[5] = "HIDDEN";  // beyond variableCount
  EXPECT_EQ(FindVariable("TIME"), 3);
  EXPECT_EQ(FindVariable("LONGNAMEXYZ"), 2);
  EXPECT_EQ(FindVariable("GROUP"), 4);
  EXPECT_EQ(FindVariable("group"), 0);
  EXPECT_EQ(FindVariable("GROU"), 0);
  EXPECT_EQ(FindVariable("HIDDEN"), 0);
  EXPECT_EQ(FindVariable(""), 0);
}

TEST_F(FindVariableTest, ImportedNamesMatchInEitherFormAndCase) {
  // Each pair is the short name and the file's own name. Two of the long names share their first
  // eight characters, so the third has a short name that cutting alone would not give.
  const char* names[][2] = {{"TIME", "time"}, {"PAT.KARN", "pat.karno"}, {"PAT.KAR1", "pat.karnofsky"}, {"X", "x"}};
  analysis.variableCount = 4;
  for (int i = 1; i <= 4; ++i) {
    analysis.variableName[i] = names[i - 1][0];
    analysis.originalName[i] = names[i - 1][1];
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
    // The same answers are asked under both settings, so only the flag can account for a different
    // result: "pat.kar1" finds nothing in a dictionary but variable 3 in an imported file.
    analysis.importedNames = false;
    EXPECT_EQ(FindVariable(c.answer), c.plain) << c.answer;
    analysis.importedNames = true;
    EXPECT_EQ(FindVariable(c.answer), c.imported) << c.answer;
  }
}

}  // namespace
