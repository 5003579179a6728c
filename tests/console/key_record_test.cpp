#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "base/program_end.h"
#include "console/key_decoding.h"
#include "console/key_record.h"
#include "console/output_file.h"
#include "console/output_test_system.h"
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

TEST(KeyRecord, TheRecordReplacesItsFileWhenItStops) {
  ScratchDirectory scratch;
  const std::string path = scratch.Path() + "/KEYS.TXT";
  WriteBytes(path, "an older record");
  ClearOutputFailures();
  StartKeyRecord(path);
  for (int key : {int{'A'}, 13, 0, PcKey::End}) RecordKeyByte(key);
  EXPECT_EQ(ReadBytes(path), "an older record");  // replaced only when whole
  RecordKeyOutsideConsole();
  StopKeyRecord();
  RecordKeyByte('Z');  // no record runs any more
  EXPECT_EQ(ReadBytes(path), "A\n\x1b[F ");
  EXPECT_TRUE(OutputFailures().empty());
}

// The keys are written as they are read, so a signal that ends the session
// still leaves them as the record.
TEST(KeyRecord, ASessionEndedBySignalKeepsItsKeys) {
  ScratchDirectory scratch;
  const std::string path = scratch.Path() + "/KEYS.TXT";
  StartKeyRecord(path);
  for (int key : {int{'N'}, 13}) RecordKeyByte(key);
  SettleUnfinishedOutputFiles();  // what the handler of an ending signal does
  EXPECT_EQ(ReadBytes(path), "N\n");
  StopKeyRecord();
  EXPECT_EQ(ReadBytes(path), "N\n");
  ClearOutputFailures();
}

// A record that cannot be started or written is noted once for the end; the
// file named keeps what it held.
TEST(KeyRecord, ARecordThatFailsIsNotedOnceAndLeavesItsFile) {
  ScratchDirectory scratch;
  const struct {
    const char* name;
    const char* failWrite;  // else the file cannot be made at all
    const char* noted;
  } cases[] = {
      {"/no such directory/KEYS.TXT", "", "No such file or directory"},
      {"/FULL.TXT", "FULL", "No space left on device"},
  };
  for (const auto& c : cases) {
    FaultyOutputSystem system;
    system.failWrite = c.failWrite;
    const std::string path = scratch.Path() + c.name;
    const bool existing = *c.failWrite != '\0';
    if (existing) WriteBytes(path, "kept");
    ClearOutputFailures();
    StartKeyRecord(path);
    RecordKeyByte('A');
    RecordKeyByte('B');
    StopKeyRecord();
    ASSERT_EQ(OutputFailures().size(), 1u) << c.name;
    EXPECT_EQ(OutputFailures()[0], "the key record " + path + " could not be written: " + c.noted);
    if (existing) {
      EXPECT_EQ(ReadBytes(path), "kept");
    }
    EXPECT_EQ(scratch.Entries(), existing ? "FULL.TXT" : "") << c.name;
    ClearOutputFailures();
  }
}

}  // namespace
