/*
 * Checks a case table held as an object of its own: reserving, clearing, its capacity, the
 * optional strata column and the group positions. Blocks are counted with BlocksHeld and made to
 * fail with FailReservationsFrom, which shows both how far a reservation got and whether it gave
 * everything back. Each test starts with a table reserved without strata, which holds four blocks.
 */
#include "base/case_table.h"

#include <gtest/gtest.h>

#include "base/storage.h"

namespace {

class CaseTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ReserveCaseTable(table)); }
  // The seam is shared by the whole program, so it is reset even when a test stops early.
  void TearDown() override { FailReservationsFrom(0); }
  CaseTable table;
};

TEST_F(CaseTableTest, ClearingEmptiesEveryColumnToItsLastEntry) {
  table.caseTime[1] = 5;
  table.caseTime[MaxCases] = 9;
  table.caseCensored[MaxCases] = 1;
  table.caseId[4] = 4;
  table.caseGroup[5] = 2;
  table.caseCount = 17;
  table.groupCount = 2;
  ClearCaseTable(table);
  EXPECT_EQ(table.caseTime[1], StoredReal(0));
  EXPECT_EQ(table.caseTime[MaxCases], StoredReal(0));
  EXPECT_EQ(table.caseCensored[MaxCases], 0);
  EXPECT_EQ(table.caseId[4], StoredReal(0));
  EXPECT_EQ(table.caseGroup[5], StoredReal(0));
  EXPECT_EQ(table.caseCount, 0);
  EXPECT_EQ(table.groupCount, 0);
}

TEST_F(CaseTableTest, AReservedTableHoldsNoCaseAndOnlyZeros) {
  table.caseCount = 3;
  table.groupCount = 1;
  table.caseId[MaxCases] = 7;
  // Reserved again over a table in use, so the counts and the 7 in the last entry must not
  // survive.
  ASSERT_TRUE(ReserveCaseTable(table));
  EXPECT_EQ(table.caseCount, 0);
  EXPECT_EQ(table.groupCount, 0);
  for (int i : {1, 2500, MaxCases}) {
    EXPECT_EQ(table.caseId[i], StoredReal(0)) << i;
    EXPECT_EQ(table.caseTime[i], StoredReal(0)) << i;
    EXPECT_EQ(table.caseGroup[i], StoredReal(0)) << i;
    EXPECT_EQ(table.caseCensored[i], 0) << i;
  }
}

// A table reserved for more than the default holds and clears every entry
// up to its capacity, whatever capacity it held before.
TEST_F(CaseTableTest, ATableHoldsTheCapacityItWasReservedFor) {
  // The capacity changes both ways between rounds. 70000 and 40000 both exceed what a signed
  // 16-bit integer holds, so the group size and GroupLast need a wider type.
  for (int capacity : {70000, MaxCases, 40000}) {
    // The second argument asks for the strata column, which is written below.
    ASSERT_TRUE(ReserveCaseTable(table, true, capacity)) << capacity;
    EXPECT_EQ(table.capacity, capacity);
    table.caseTime[capacity] = 3;
    table.caseStratum[capacity] = 4;
    table.caseCensored[capacity] = 1;
    table.caseCount = capacity;
    table.groupCount = 1;
    table.groupSize[1] = capacity;
    EXPECT_EQ(table.GroupLast(1), capacity);
    ClearCaseTable(table);
    EXPECT_EQ(table.caseTime[capacity], StoredReal(0)) << capacity;
    EXPECT_EQ(table.caseStratum[capacity], StoredReal(0)) << capacity;
    EXPECT_EQ(table.caseCensored[capacity], 0) << capacity;
    EXPECT_EQ(table.caseCount, 0);
  }
}

TEST_F(CaseTableTest, ReservationStopsAtTheFirstBlockThatFails) {
  // Taken while the table from SetUp is still reserved, so it includes that table's four blocks.
  const int held = BlocksHeld();
  ReleaseCaseTable(table);
  EXPECT_EQ(BlocksHeld(), held - 4);
  for (int failing = 1; failing <= 4; ++failing) {
    FailReservationsFrom(failing);
    EXPECT_FALSE(ReserveCaseTable(table)) << failing;
    // The columns before the failing one were had, the rest were not asked for.
    EXPECT_EQ(table.caseId.block, nullptr) << failing;
    EXPECT_EQ(table.caseGroup.block != nullptr, failing > 1) << failing;
    // Only the blocks before the failing one are held: with the third failing, two more than after
    // the release.
    EXPECT_EQ(BlocksHeld(), held - 4 + failing - 1) << failing;
    FailReservationsFrom(0);
    ReleaseCaseTable(table);
  }
  EXPECT_TRUE(ReserveCaseTable(table));
  // A table reserved again gives its blocks back first.
  EXPECT_TRUE(ReserveCaseTable(table));
  // Two reservations in a row end at the count of one table, so the second left no block of the
  // first behind.
  EXPECT_EQ(BlocksHeld(), held);
}

// A stratified run needs a fifth column: it is had only then, and a
// failure to have it fails the reservation.
TEST_F(CaseTableTest, TheStrataColumnIsReservedOnlyForAStratifiedRun) {
  ReleaseCaseTable(table);
  const int before = BlocksHeld();
  for (bool withStrata : {false, true}) {
    ASSERT_TRUE(ReserveCaseTable(table, withStrata)) << withStrata;
    EXPECT_EQ(BlocksHeld(), before + (withStrata ? 5 : 4)) << withStrata;
    EXPECT_EQ(table.caseStratum.block != nullptr, withStrata) << withStrata;
    if (withStrata) {
      EXPECT_EQ(table.caseStratum[MaxCases], StoredReal(0));
    }
    ReleaseCaseTable(table);
    // Without strata only four blocks are asked for and the fifth is never reached, so the
    // reservation succeeds; with strata the fifth is the strata column and fails it.
    FailReservationsFrom(5);
    EXPECT_EQ(ReserveCaseTable(table, withStrata), !withStrata) << withStrata;
    // Needed after the successful round too: four reservations leave the count at 1, and the next
    // one would fail.
    FailReservationsFrom(0);
    ReleaseCaseTable(table);
  }
}

// The positions are running sums over the table's own sizes: group 3 starts at 4 + 1 + 1 = 6 and
// ends at 6 + 5 - 1 = 10.
TEST_F(CaseTableTest, GroupPositionsFollowTheSizes) {
  table.groupCount = 3;
  table.groupSize[1] = 4;
  table.groupSize[2] = 1;
  table.groupSize[3] = 5;
  EXPECT_EQ(table.GroupFirst(1), 1);
  EXPECT_EQ(table.GroupLast(1), 4);
  EXPECT_EQ(table.GroupFirst(2), 5);
  EXPECT_EQ(table.GroupLast(2), 5);
  EXPECT_EQ(table.GroupFirst(3), 6);
  EXPECT_EQ(table.GroupLast(3), 10);
}

}  // namespace
