/*
 * Checks how the values of the group variable are turned into groups: asking for the mode, then
 * recoding, selecting values or cutting at boundaries, driven by typed keys. Those last three
 * rewrite the group value of the cases, and labels are attached by value afterwards. A census of
 * the distinct values belongs between the two steps; here the tests supply its result by hand
 * through Census, so the list they pass must agree with what the cases hold by then. The fixture's
 * settings and case table are the state these steps share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "console/console.h"
#include "run/data_test_support.h"
#include "run/group_definition.h"
#include "support/scripted_console.h"
#include "support/text_count.h"

namespace {

class GroupDefinitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ReserveCaseTable(table));
    settings = PassSettings({"TIME", "STATUS", "DOSE"}, 1, 2, 3, 0);
  }

  // Cases with these group values; the group table as the census of
  // distinct values in ascending order would leave it.
  void Cases(const std::vector<double>& groups, const std::vector<double>& distinct) {
    table.caseCount = static_cast<std::int16_t>(groups.size());
    // Cases count from 1; groups[0] belongs to case 1.
    for (std::size_t i = 0; i < groups.size(); ++i) table.caseGroup[static_cast<int>(i) + 1] = groups[i];
    Census(distinct);
  }
  void Census(const std::vector<double>& distinct) {
    // The count is the full number of distinct values, even where the loop stops storing them at
    // MaxGroups, so it can exceed the values held.
    table.groupCount = static_cast<std::int16_t>(distinct.size());
    for (std::size_t k = 0; k < distinct.size() && k < MaxGroups; ++k) {
      table.groupValue[k + 1] = distinct[k];
    }
  }
  std::vector<double> Groups() const {
    std::vector<double> groups;
    for (int i = 1; i <= table.caseCount; ++i) groups.push_back(static_cast<double>(ToLongDouble(table.caseGroup[i])));
    return groups;
  }

  RunSettings settings;
  CaseTable table;
};

TEST_F(GroupDefinitionTest, AskGroupModeShowsTheValuesAndReturnsTheChosenMode) {
  ScriptedConsole console("xS");  // a letter that is not a mode is no answer
  Cases({2, 1.5}, {1.5, 2});
  EXPECT_EQ(AskGroupMode(settings, ImportedData{}, table), GroupMode::Select);
  ConsoleShowAll();
  EXPECT_EQ(console.device.transcript,
            "\n"
            " Variable DOSE has 2 distinct values:\n"
            "\n"
            "    1.500    2.000\n"
            "Enter choice: (R)ecode, (C)utpoint, (S)elect or (A)ll categories? [S]\n");
}

TEST_F(GroupDefinitionTest, EachLetterGivesItsMode) {
  const struct {
    const char* key;
    GroupMode mode;
  } cases[] = {{"r", GroupMode::Recode},
               {"C", GroupMode::Cutpoint},
               {"s", GroupMode::Select},
               {"\rA", GroupMode::AllCategories}};  // Enter is no answer: there is no default
  for (const auto& c : cases) {
    ScriptedConsole console(c.key);
    Cases({1, 2}, {1, 2});
    EXPECT_EQ(AskGroupMode(settings, ImportedData{}, table), c.mode) << c.key;
    EXPECT_EQ(console.device.KeysLeft(), 0u) << c.key;
  }
}

TEST_F(GroupDefinitionTest, AskGroupModeListsNoValuesBeyondSix) {
  ScriptedConsole console("c");
  Cases({1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6});
  // Six values are stored but seven are counted; the count decides, and a blank line stands where
  // the values would be.
  table.groupCount = 7;
  EXPECT_EQ(AskGroupMode(settings, ImportedData{}, table), GroupMode::Cutpoint);
  ConsoleShowAll();
  EXPECT_NE(console.device.transcript.find(" Variable DOSE has 7 distinct values:\n\n\nEnter choice"), std::string::npos)
      << console.device.transcript;
}

TEST_F(GroupDefinitionTest, RecodeMapsEachValueAndTheLabelsFollowTheNewValues) {
  // The first three answers are the new values for 1, 2 and 3, so 1 and 2 are merged into group 1
  // and 3 becomes group 2. The last two answers are the labels.
  ScriptedConsole console("1\r1\r2\rLOW\rHIGH\r");
  Cases({3, 1, 2, 3, 1}, {1, 2, 3});
  RecodeGroups(table);
  EXPECT_EQ(Groups(), (std::vector<double>{2, 1, 1, 2, 1}));
  EXPECT_EQ(Row(2), "Value     1.000 recode to 1");
  EXPECT_EQ(Row(4), "Value     3.000 recode to 2");
  Census({1, 2});
  AskGroupLabels(settings, ImportedData{}, table);
  EXPECT_EQ(table.groupLabel[1], "LOW");
  EXPECT_EQ(table.groupLabel[2], "HIGH");
  // The label prompt at column 40 of the row of its value.
  EXPECT_EQ(Row(7), "Label for category :     1.000 ?         Label is? LOW");
  // find counts from 0, so 39 is column 40. The two blanks that open the prompt are part of it;
  // the word Label stands at column 42.
  EXPECT_EQ(Row(7).find("  Label is? "), 39u);
  EXPECT_EQ(Row(8), "Label for category :     2.000 ?         Label is? HIGH");
}

TEST_F(GroupDefinitionTest, SelectAsksTheCountAgainSilentlyAndMarksTheCasesLeftOut) {
  // The counts 0 and 7 are refused, 2 is taken, and two pairs of value and label follow. No pair
  // names the value 3, so cases 3 and 5 get the left-out value.
  ScriptedConsole console("0\r7\r2\r1\rONE\r2\rTWO\r");
  Cases({1, 2, 3, 2, 3}, {1, 2, 3});
  GroupEntries entries;
  EXPECT_TRUE(SelectGroups(settings, ImportedData{}, table, entries));
  const double left = static_cast<double>(ToLongDouble(LeftOutGroupValue()));
  EXPECT_EQ(Groups(), (std::vector<double>{1, 2, left, 2, left}));
  ConsoleShowAll();
  EXPECT_EQ(CountOf(console.device.transcript, "How many categories to be defined for DOSE? "), 3);
  EXPECT_EQ(console.device.bells, 0);
  EXPECT_EQ(console.device.transcript.find("Invalid"), std::string::npos);
  EXPECT_EQ(Row(ConsoleRow() - 1), "Value for category   2? 2             Label for category? TWO");
  EXPECT_EQ(Row(ConsoleRow() - 1).find("Label for category? "), 38u);
}

TEST_F(GroupDefinitionTest, SelectOfEveryValueLeavesNoCaseOut) {
  ScriptedConsole console("2\r2\rB\r1\rA\r");
  Cases({1, 2, 2}, {1, 2});
  GroupEntries entries;
  // True would mean that some case was left out; entering the values in the order 2, 1 makes no
  // difference to that.
  EXPECT_FALSE(SelectGroups(settings, ImportedData{}, table, entries));
  EXPECT_EQ(Groups(), (std::vector<double>{1, 2, 2}));
}

TEST_F(GroupDefinitionTest, ALabelStaysWithTheValueItWasEnteredFor) {
  // Values entered out of order, one of them held by no case: the census
  // finds the groups 1 and 2 in ascending order.
  ScriptedConsole console("3\r2\rTWO\r9\rNINE\r1\rONE\r");
  Cases({1, 2, 3}, {1, 2, 3});
  GroupEntries entries;
  EXPECT_TRUE(SelectGroups(settings, ImportedData{}, table, entries));
  // The left-out value sorts behind the real groups, so lowering the count by one removes it and
  // keeps groups 1 and 2.
  Census({1, 2, static_cast<double>(ToLongDouble(LeftOutGroupValue()))});
  --table.groupCount;  // the cases left out
  MatchGroupLabels(table, entries);
  EXPECT_EQ(table.groupLabel[1], "ONE");
  EXPECT_EQ(table.groupLabel[2], "TWO");
}

TEST_F(GroupDefinitionTest, CutpointClassesOnTheBoundaries) {
  // Three categories need two cutpoints, so the third label comes without a value. A cutpoint
  // belongs to the class below it: 10 and -4 go to 1, 10.5 and 20 to 2, 20.5 and 25 to 3.
  ScriptedConsole console("1\r7\r3\r10\rLOW\r20\rMID\rHIGH\r");
  Cases({10, 10.5, 25, 20, -4, 20.5}, {-4, 10, 10.5, 20, 20.5, 25});
  GroupEntries entries;
  CutpointGroups(settings, table, entries);
  EXPECT_EQ(Groups(), (std::vector<double>{1, 2, 3, 2, 1, 3}));
  EXPECT_EQ(table.groupCount, 3);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(table.groupValue[k], StoredReal(k));
  ConsoleShowAll();
  EXPECT_EQ(CountOf(console.device.transcript, "How many categories to be defined for DOSE? "), 3);
  EXPECT_NE(console.device.transcript.find("Value for cutpoint   1? 10            Label for category LE cutpoint? LOW"),
            std::string::npos)
      << console.device.transcript;
  EXPECT_NE(console.device.transcript.find("\n" + std::string(38, ' ') + "Label for category GT cutpoint? HIGH\n"),
            std::string::npos);
  Census({1, 2, 3});
  MatchGroupLabels(table, entries);
  EXPECT_EQ(table.groupLabel[1], "LOW");
  EXPECT_EQ(table.groupLabel[2], "MID");
  EXPECT_EQ(table.groupLabel[3], "HIGH");
}

TEST_F(GroupDefinitionTest, AnEmptyCategoryTakesItsLabelAway) {
  ScriptedConsole console("3\r10\rLOW\r20\rMID\rHIGH\r");
  Cases({5, 30, 8}, {5, 8, 30});
  GroupEntries entries;
  CutpointGroups(settings, table, entries);
  Census({1, 3});  // nothing between 10 and 20
  MatchGroupLabels(table, entries);
  EXPECT_EQ(table.groupLabel[1], "LOW");
  // HIGH was entered third and belongs to value 3, which is now the second group; matching by
  // position would give MID.
  EXPECT_EQ(table.groupLabel[2], "HIGH");
}

}  // namespace
