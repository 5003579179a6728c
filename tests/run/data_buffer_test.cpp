// The reader's buffer keeps its last sixteen bytes spare: the one-step
// read of plain decimals loads sixteen bytes at a time and may start a
// load at any byte of the data, so a read of the file must never reach
// into them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "run/data_reading.h"
#include "run/data_test_support.h"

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
