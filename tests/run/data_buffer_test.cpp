// The reader's buffer keeps its last sixteen bytes spare: the one-step
// read of plain decimals loads sixteen bytes at a time and may start a
// load at any byte of the data, so a read of the file must never reach
// into them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "run/data_reading.h"
#include "run/data_test_support.h"
#include "support/scripted_console.h"

TEST(DataBuffer, ReadsOfALargeFileLeaveTheLoadPaddingSpare) {
  TemporaryFiles files;
  std::string text;
  while (text.size() < 3 * DataBufferSize) text += "12.5 7 1\n";
  const std::string path = files.Write("large.dat", text);
  DataFile file;
  ASSERT_TRUE(OpenDataFile(file, path));
  std::memset(file.buffer + DataBufferSize, 'X', LoadPadding);
  DataField field;
  StoredReal value = 0;
  int fields = 0;
  while (ReadFieldValue(file, field, value) != FieldRead::End) {
    ++fields;
    ASSERT_LE(file.filled, DataBufferSize) << "field " << fields;
  }
  EXPECT_EQ(fields, static_cast<int>(text.size() / 9 * 3));
  EXPECT_EQ(std::string(file.buffer + DataBufferSize, LoadPadding), std::string(LoadPadding, 'X'));
}

// A short last read leaves the bytes of the read before it in the buffer
// past the filled part. The block scan must stop at the filled part: a
// stale blank there would end the file's last field early, and the reading
// would go on through stale fields as if they were data. A tail of odd
// length ends in a field without a separator, over a stale blank; the
// tails from 60 to 200 put the last window's end on every byte near the
// filled part's end.
TEST(DataBuffer, TheBlockScanStopsAtTheFilledPartOverStaleBytes) {
  CaseTable table;
  ASSERT_TRUE(ReserveCaseTable(table));
  TemporaryFiles files;
  std::string first;
  while (first.size() < DataBufferSize) first += "1 ";
  for (WindowScan scan : {WindowScan::Wide, WindowScan::Portable}) {
    UseWindowScan(scan);
    for (std::size_t tail = 60; tail <= 200; ++tail) {
      std::string last;
      while (last.size() < tail) last += "2 ";
      last.resize(tail);
      ScriptedConsole console;
      RunSettings settings = PassSettings({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}, 1, 2, 3, 0);
      settings.dataFileName = files.Write("edge.dat", first + last);
      DataPass pass;
      bool read = false;
      ASSERT_NO_THROW(read = ReadCases(settings, table, pass)) << "tail " << tail << ": a stop";
      ASSERT_TRUE(read) << "tail " << tail;
      const int fields = static_cast<int>(DataBufferSize / 2 + (tail + 1) / 2);
      EXPECT_EQ(pass.recordsRead, fields / 10) << "tail " << tail;
      ASSERT_EQ(table.caseCount, fields / 10) << "tail " << tail;
      // The last record is made of the last read's fields alone.
      EXPECT_EQ(table.caseTime[table.caseCount], StoredReal(2)) << "tail " << tail;
    }
  }
  UseWindowScan(WindowScan::Wide);
  ReleaseCaseTable(table);
}
