#include <gtest/gtest.h>

#include "base/program_end.h"
#include "base/storage.h"

namespace {

// A step that reserves `count` blocks and then ends the program, the way a
// stop in the middle of a report section does.
void ReserveThenStop(int count) {
  ReservedBlocks blocks;
  for (int k = 0; k < count; ++k) ASSERT_NE(blocks.Reserve<int>(100), nullptr);
  EndProgram(0);
}

TEST(ReservedBlocks, EveryEndGivesTheBlocksBack) {
  const int before = BlocksHeld();
  {
    ReservedBlocks blocks;
    ASSERT_NE(blocks.Reserve<double>(10), nullptr);
    ASSERT_NE(blocks.Reserve<char>(0), nullptr);
    EXPECT_EQ(BlocksHeld(), before + 2);
  }
  EXPECT_EQ(BlocksHeld(), before);

  EXPECT_THROW(ReserveThenStop(3), ProgramEnd);
  EXPECT_EQ(BlocksHeld(), before);

  ReservedBlocks blocks;
  ASSERT_NE(blocks.Reserve<int>(5), nullptr);
  blocks.ReleaseAll();
  EXPECT_EQ(BlocksHeld(), before);
  blocks.ReleaseAll();  // a second time gives nothing back twice
  EXPECT_EQ(BlocksHeld(), before);
}

TEST(ReservedBlocks, AFailedReservationYieldsNoBlockAndKeepsTheOthers) {
  const int before = BlocksHeld();
  ReservedBlocks blocks;
  ASSERT_NE(blocks.Reserve<int>(5), nullptr);
  FailReservationsFrom(1);
  EXPECT_EQ(blocks.Reserve<int>(5), nullptr);
  EXPECT_EQ(blocks.Reserve<int>(5), nullptr);  // the seam keeps failing
  FailReservationsFrom(0);
  EXPECT_EQ(BlocksHeld(), before + 1);
  blocks.ReleaseAll();
  EXPECT_EQ(BlocksHeld(), before);
}

}  // namespace
