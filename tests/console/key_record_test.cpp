#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "base/program_end.h"
#include "console/key_decoding.h"
#include "console/key_record.h"
#include "support/scratch_directory.h"

namespace {

std::string Encode(const std::deque<int>& keys) {
  KeyScriptEncoder encoder;
  std::string script;
  for (int key : keys) script += KeyScriptBytes(encoder, key);
  return script;
}

// Keys as the console reads them: what the record writes must be read back
// by the script reader as the same keys.
TEST(KeyRecord, TheScriptReaderReadsTheRecordAsTheSameKeys) {
  const struct {
    const char* what;
    std::deque<int> keys;
  } cases[] = {
      {"answers and Enter", {'A', 'B', 13, '1', '.', '5', 13, 13}},
      {"every extended key", {0, PcKey::Home, 0, PcKey::Up, 0, PcKey::PageUp, 0, PcKey::Left, 0, PcKey::Right,
                              0, PcKey::End, 0, PcKey::Down, 0, PcKey::PageDown, 0, PcKey::Ins, 0, PcKey::Del}},
      {"Backspace, Tab and a control key", {'X', 8, 9, 1, 13}},
      {"Esc before [", {27, '[', 'D', 13}},
      {"Esc before O and Enter", {27, 'O', 'D', 27, 13}},
      {"Esc before an extended key", {27, 0, PcKey::Left, 27, 27}},
      {"Esc last", {'N', 27}},
      {"[ after an extended key", {0, PcKey::Del, '[', 'A'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeKeyScript(Encode(c.keys)), c.keys) << c.what;
  }
}

TEST(KeyRecord, EnterIsALineEndSoThatTheRecordReadsOneAnswerALine) {
  EXPECT_EQ(Encode({'L', 'E', 'U', 13, 'Y', 0, PcKey::Left, 13}), "LEU\nY\x1b[D\n");
}

TEST(KeyRecord, TheRecordFileHoldsEveryKeyAsItIsRead) {
  ScratchDirectory scratch;
  const std::string path = scratch.Path() + "/KEYS.TXT";
  std::string problem;
  ASSERT_TRUE(StartKeyRecord(path, problem)) << problem;
  for (int key : {int{'A'}, 13, 0, PcKey::End}) RecordKeyByte(key);
  EXPECT_EQ(ReadBytes(path), "A\n\x1b[F");  // written at once, before the end
  RecordKeyOutsideConsole();
  StopKeyRecord();
  RecordKeyByte('Z');  // no record runs any more
  EXPECT_EQ(ReadBytes(path), "A\n\x1b[F ");
  EXPECT_TRUE(OutputFailures().empty());
}

TEST(KeyRecord, ARecordThatCannotBeCreatedSaysWhy) {
  std::string problem;
  ScratchDirectory scratch;
  EXPECT_FALSE(StartKeyRecord(scratch.Path() + "/no such directory/KEYS.TXT", problem));
  EXPECT_EQ(problem, "No such file or directory");
}

TEST(KeyRecord, AWriteThatFailsIsNotedOnceForTheEnd) {
  ClearOutputFailures();
  std::string problem;
  ASSERT_TRUE(StartKeyRecord("/dev/full", problem)) << problem;
  RecordKeyByte('A');
  RecordKeyByte('B');
  StopKeyRecord();
  ASSERT_EQ(OutputFailures().size(), 1u);
  EXPECT_EQ(OutputFailures()[0], "the key record /dev/full could not be written: No space left on device");
  ClearOutputFailures();
}

}  // namespace
