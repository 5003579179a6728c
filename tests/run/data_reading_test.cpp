/*
 * Checks how the bytes of a data file become fields, numbers and stored cases. The earlier tests
 * pin single rules with short texts; the later ones run the fast paths, ReadFieldValue and
 * ReadCases, on generated files against a plain reader made of ReadDataField, ApplyPointRules and
 * TextToStoredReal. ReadCases returns false when the file cannot be opened, throws ProgramEnd on
 * bad data or too many records, and otherwise leaves its counts in DataPass and the cases in the
 * table. The table must be reserved before a case is stored, and variables and cases are numbered
 * from 1.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "base/program_end.h"
#include "base/real_types.h"
#include "console/console.h"
#include "run/data_reading.h"
#include "run/data_test_support.h"
#include "support/scripted_console.h"

namespace {

class DataReadingTest : public ::testing::Test {
 protected:
  // Storing a case writes into the reserved arrays. If reserving fails, the fatal assertion in
  // SetUp keeps the test body from running.
  void SetUp() override { ASSERT_TRUE(ReserveCaseTable(table)); }

  std::vector<std::string> FieldsOf(const std::string& content) {
    DataFile file;
    // An EXPECT, because the fatal assertions of the test library can only stand in functions that
    // return void.
    EXPECT_TRUE(OpenDataFile(file, files.Write("fields.dat", content)));
    std::vector<std::string> fields;
    DataField field;
    while (ReadDataField(file, field)) fields.emplace_back(field.Text());
    EXPECT_FALSE(ReadDataField(file, field));  // the end stays the end
    return fields;
  }

  // Reads `content` as a data file of variables A B C (time A, response B,
  // group C); the stop, if the reading stops, is left to the caller.
  bool Read(const std::string& content, DataPass& pass) {
    // Replaces the settings as a whole. A test that needs a restriction therefore fills in the
    // settings itself and calls ReadCases directly.
    settings = PassSettings({"A", "B", "C"}, 1, 2, 3, 0);
    settings.dataFileName = files.Write("cases.dat", content);
    return ReadCases(settings, table, pass);
  }

  TemporaryFiles files;
  RunSettings settings;
  CaseTable table;
};

using Fields = std::vector<std::string>;

TEST_F(DataReadingTest, FieldRules) {
  // A comma straight after a field only ends that field, but a comma that follows another
  // separator ends an empty one. In "1 ,2" the blank ends the 1 and the comma then yields "",
  // while in "1, 2" the blank after the comma is skipped. A line end after a comma adds no field,
  // and a tab is no separator at all.
  const struct {
    const char* name;
    // A std::string can hold a NUL; the row that has one passes its length, 5, because
    // construction from a plain pointer would end after the 1. Literals are split where a digit
    // follows an escape, since the digit would otherwise become part of the escape.
    std::string content;
    Fields fields;
  } cases[] = {
      {"comma after a number", "1,2", {"1", "2"}},
      {"comma and blank", "1, 2", {"1", "2"}},
      {"blank before comma", "1 ,2", {"1", "", "2"}},
      {"two commas", "1,,2", {"1", "", "2"}},
      {"comma first", ",1", {"", "1"}},
      {"comma last", "1,\r\n", {"1"}},
      {"comma after a line end", "1\n,2", {"1", "", "2"}},
      {"tab inside", "1\t2 3", {"1\t2", "3"}},
      {"line breaks and blanks", "  \r\n1\r\n\r\n  2\n", {"1", "2"}},
      {"no final line break", "10 20\n345", {"10", "20", "345"}},
      {"Ctrl-Z ends the file", "1 2\x1a 3 4\n", {"1", "2"}},
      {"Ctrl-Z ends a field", "12\x1a" "34", {"12"}},
      {"other control characters belong to a field", std::string("1\0" "2 \f", 5), {std::string("1\0" "2", 3), "\f"}},
      {"empty file", "", {}},
      {"separators only", " \r\n \n", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldsOf(c.content), c.fields) << c.name;
}

TEST_F(DataReadingTest, AFieldKeepsItsFirst255Characters) {
  std::string kept = "1." + std::string(253, '0');  // 255 characters
  // The surplus characters are skipped up to the next separator and do not start a field of their
  // own, so the 7 is the second field.
  EXPECT_EQ(FieldsOf(kept + "XYZ 7"), (Fields{kept, "7"}));
  // The kept part is converted, so the dropped letters do not make it invalid.
  settings = PassSettings({"A", "B", "C"}, 1, 2, 3, 0);
  ScriptedConsole console;
  DataPass pass;
  settings.dataFileName = files.Write("long.dat", kept + "XYZ 1 1");
  ASSERT_TRUE(ReadCases(settings, table, pass));
  EXPECT_EQ(table.caseCount, 1);
  EXPECT_EQ(table.caseTime[1], StoredReal(1));
}

TEST_F(DataReadingTest, PointRulesAndNumberSyntax) {
  // A point at the very start or end of the field is accepted, so .5 is 0.5, 5. is 5 and a lone
  // point is 0. With a sign before it or an exponent behind it, as in -.5 and 1.e5, the point
  // lacks a digit on one side and the field is refused. Size is treated unevenly: 1e39 is too
  // large and refused, but 1e-60 is too small and becomes 0.
  const struct {
    const char* field;
    bool number;
    double value;
  } cases[] = {
      {".5", true, 0.5},     {"5.", true, 5.0},     {"-5.", true, -5.0},  {"-.5", false, 0},
      {"+.5", false, 0},     {".", true, 0.0},      {".5.", false, 0},    {"12.25", true, 12.25},
      {"+3", true, 3},       {"1E3", true, 1000},   {"2.5e-1", true, 0.25}, {"1e+2", true, 100},
      {"1.e5", false, 0},    {"1e", false, 0},      {"e5", false, 0},     {"1.5.", false, 0},
      {"1.5x", false, 0},    {"0x10", false, 0},    {"inf", false, 0},    {"nan", false, 0},
      {"--1", false, 0},     {"1\t2", false, 0},    {"1e39", false, 0},   {"-1e39", false, 0},
      {"1e-60", true, 0.0},
  };
  for (const auto& c : cases) {
    DataFile file;
    ASSERT_TRUE(OpenDataFile(file, files.Write("one.dat", std::string(c.field) + "\n")));
    DataField field;
    ASSERT_TRUE(ReadDataField(file, field)) << c.field;
    StoredReal value = 0;
    EXPECT_EQ(TextToStoredReal(ApplyPointRules(field), value), c.number) << c.field;
    // A refused field has no value to compare.
    if (c.number) {
      EXPECT_EQ(value, StoredReal(c.value)) << c.field;
    }
  }
}

TEST_F(DataReadingTest, ConversionRoundsToTheStoredReal) {
  ScriptedConsole console;
  DataPass pass;
  // 0.1 is not a binary fraction: it must be the nearest StoredReal, as
  // the number fields convert it too. 16777217 is the first integer that
  // a single cannot hold; the 48-bit real holds it exactly.
  ASSERT_TRUE(Read("0.1 1 16777217\n", pass));
  StoredReal tenth = 0, large = 0;
  ASSERT_TRUE(TextToStoredReal("0.1", tenth));
  ASSERT_TRUE(TextToStoredReal("16777217", large));
  EXPECT_EQ(table.caseTime[1], tenth);
  EXPECT_EQ(table.caseGroup[1], large);
  // In single precision 16777217 lies half-way between 16777216 and 16777218, and the tie goes to
  // the even significand, 16777216.
  EXPECT_EQ(ToLongDouble(table.caseGroup[1]), RealBits == 87 ? 16777216.0L : 16777217.0L);
}

TEST_F(DataReadingTest, AQuotientHalfWayBetweenTwoStoredRealsIsNotRoundedTwice) {
  // The nearest double to this decimal lies exactly half-way between two
  // 48-bit reals, and rounding it again to even goes the wrong way.
  const char* text = "77.76498467201600";
  ScriptedConsole console;
  DataPass pass;
  ASSERT_TRUE(Read(std::string(text) + " 1 1", pass));
  StoredReal expected = 0;
  ASSERT_TRUE(TextToStoredReal(text, expected));
  EXPECT_EQ(table.caseTime[1], expected);
  // The inequality proves that the example does its job: going through a double gives another
  // 48-bit real than the direct conversion, so a reader that rounded twice would fail the
  // comparison above.
  if (RealBits == 48) {
    EXPECT_NE(table.caseTime[1], StoredReal(77.76498467201600));
    EXPECT_EQ(static_cast<double>(ToLongDouble(table.caseTime[1])), 77.7649846720742);  // 0x405370F582452000
  }
}

TEST_F(DataReadingTest, RecordsAreTakenVariableCountFieldsAtATime) {
  ScriptedConsole console;
  DataPass pass;
  // Seven numbers with three variables: two records, the seventh ignored.
  ConsoleGoto(1, 7);  // where the dialogs left the cursor
  // Line ends do not divide records: the second one, 6 0 1, runs over a line break, and the 7
  // begins a third that is never completed.
  ASSERT_TRUE(Read("5 1 2 6\n0 1\n7", pass));
  EXPECT_EQ(pass.recordsRead, 2);
  EXPECT_EQ(table.caseCount, 2);
  EXPECT_EQ(table.caseTime[1], StoredReal(5));
  EXPECT_EQ(table.caseCensored[1], 0);
  EXPECT_EQ(table.caseGroup[1], StoredReal(2));
  EXPECT_EQ(table.caseTime[2], StoredReal(6));
  EXPECT_EQ(table.caseCensored[2], 1);  // a response of 0 is not the code 1
  EXPECT_EQ(table.caseGroup[2], StoredReal(1));
  // The counter starts in column 65, with the record number right-aligned in four places after a
  // blank.
  EXPECT_EQ(Row(1), std::string(64, ' ') + "RECORD #    2");
  // The closing line is written where the cursor stood, in row 7, and leaves the cursor in the row
  // below.
  EXPECT_EQ(Row(7), "2 records read.");
  EXPECT_EQ(ConsoleRow(), 8);
}

TEST_F(DataReadingTest, StoreCaseTakesTheRolesAndRefusesTimesOfZeroOrLess) {
  // The numbers after the names are the time, response, group and identification variables, here
  // 2, 3, 4 and 1, so no role matches the order of the fields by accident.
  settings = PassSettings({"ID", "T", "R", "G"}, 2, 3, 4, 1);
  // Only a response equal to this code is uncensored. The default-looking 1 in the second record
  // and the 9.5 in the last are therefore both censored, which also shows that responses are not
  // rounded before the comparison.
  settings.uncensoredCode = 9;
  DataPass pass;
  struct Record {
    double id, time, response, group;
  };
  const Record records[] = {{5, 11, 9, 2}, {0, 12, 1, 3}, {4, 0, 9, 1}, {5, -3, 9, 1}, {9.5, 13, 9.5, 6}};
  for (const Record& r : records) {
    pass.recordFields[1] = r.id;
    pass.recordFields[2] = r.time;
    pass.recordFields[3] = r.response;
    pass.recordFields[4] = r.group;
    StoreCase(settings, table, pass);
  }
  EXPECT_EQ(table.caseCount, 3);
  EXPECT_EQ(pass.invalidTimes, 2);
  // The invalid cases were overwritten by the next valid one.
  const Record kept[] = {records[0], records[1], records[4]};
  const int censored[] = {0, 1, 1};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(table.caseTime[i], StoredReal(kept[i - 1].time)) << i;
    EXPECT_EQ(table.caseCensored[i], censored[i - 1]) << i;
    EXPECT_EQ(table.caseGroup[i], StoredReal(kept[i - 1].group)) << i;
    EXPECT_EQ(table.caseId[i], StoredReal(kept[i - 1].id)) << i;
  }
}

TEST_F(DataReadingTest, WithoutAnIdentificationVariableCaseIdIsNotWritten) {
  settings = PassSettings({"T", "R", "G"}, 1, 2, 3, 0);
  DataPass pass;
  // The time has to be above 0, or the case would not be stored and the test would prove nothing.
  pass.recordFields[1] = 4;
  table.caseId[1] = StoredReal(-7);  // what the reserved block held
  StoreCase(settings, table, pass);
  EXPECT_EQ(table.caseId[1], StoredReal(-7));
  EXPECT_EQ(table.caseTime[1], StoredReal(4));
}

TEST_F(DataReadingTest, InvalidTimesAreCountedAmongTheRecords) {
  ScriptedConsole console;
  DataPass pass;
  ASSERT_TRUE(Read("0 1 1  4 1 1  -2 0 1  3 0 1", pass));
  // Invalid records stay in this count: 4 read are 2 invalid and 2 stored, and the record with
  // time 3 becomes case 2.
  EXPECT_EQ(pass.recordsRead, 4);
  EXPECT_EQ(pass.invalidTimes, 2);
  EXPECT_EQ(table.caseCount, 2);
  EXPECT_EQ(table.caseTime[2], StoredReal(3));
}

TEST_F(DataReadingTest, TheSixRelationsCompareExactly) {
  const struct {
    Relation relation;
    bool below, equal, above;
  } cases[] = {{Relation::Equal, false, true, false}, {Relation::NotEqual, true, false, true},
               {Relation::AtLeast, false, true, true}, {Relation::AtMost, true, true, false},
               {Relation::Less, true, false, false},   {Relation::Greater, false, false, true}};
  for (const auto& c : cases) {
    settings = PassSettings({"A", "B", "C"}, 1, 2, 3, 0);
    settings.restrictCases = true;
    settings.restrictionVariable = 3;
    settings.relationOperator = c.relation;
    settings.restrictionValue = 2.5;
    DataPass pass;
    // Singles between 2 and 4 lie about 0.00000024 apart, so a difference of 0.0000003 from 2.5
    // still rounds to a different number and not to 2.5 itself.
    const char* values[] = {"2.4999997", "2.5", "2.5000003"};  // neighbours in both builds
    bool expected[] = {c.below, c.equal, c.above};
    for (int k = 0; k < 3; ++k) {
      // The table is not emptied between the steps, so the growth of caseCount is checked and not
      // its value.
      int before = table.caseCount;
      ASSERT_TRUE(TextToStoredReal(values[k], pass.recordFields[3]));
      // A valid time, so that the selection alone decides whether the case is stored.
      pass.recordFields[1] = 1;
      EXPECT_EQ(RecordSelected(settings, pass), expected[k]) << static_cast<int>(c.relation) << " " << values[k];
      if (RecordSelected(settings, pass)) StoreCase(settings, table, pass);
      EXPECT_EQ(table.caseCount - before, expected[k] ? 1 : 0);
    }
  }
}

TEST_F(DataReadingTest, RestrictionSelectsBeforeTheTimeIsTested) {
  ScriptedConsole console;
  DataPass pass;
  settings = PassSettings({"A", "B", "C"}, 1, 2, 3, 0);
  settings.restrictCases = true;
  settings.restrictionVariable = 3;
  settings.relationOperator = Relation::AtLeast;
  settings.restrictionValue = 2;
  // The first, second and fifth records have a group of at least 2. Of these the second has time 0
  // and is counted as invalid, which leaves two cases; the fourth also has time 0 but is excluded
  // before its time is looked at.
  settings.dataFileName = files.Write("r.dat", "5 1 2  0 1 2  6 1 1  0 1 1  7 0 3");
  ASSERT_TRUE(ReadCases(settings, table, pass));
  EXPECT_EQ(pass.recordsRead, 5);
  EXPECT_EQ(pass.invalidTimes, 1);  // the excluded record of time 0 is not counted
  EXPECT_EQ(table.caseCount, 2);
}

// Makes records whose time is their own number, starting at 1. None is invalid, and the time of
// the last case equals the count, so a lost or shifted record would show.
std::string Records(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += std::to_string(i) + " 1 " + std::to_string(i % 3) + "\n";
  return text;
}

// The default limit, and one raised past what 16 bits count.
constexpr int RecordLimits[] = {MaxCases, 33000};

TEST_F(DataReadingTest, AsManyRecordsAsTheTableHoldsAreAccepted) {
  for (int limit : RecordLimits) {
    // SetUp reserved the table with the default limit; reserving it again sets the limit that the
    // reader then enforces.
    ASSERT_TRUE(ReserveCaseTable(table, false, limit));
    ScriptedConsole console;
    DataPass pass;
    // Two more fields follow the last allowed record without completing another, and the limit
    // must not react to them.
    ASSERT_TRUE(Read(Records(limit) + "1 1", pass));  // and an incomplete record
    EXPECT_EQ(pass.recordsRead, limit);
    EXPECT_EQ(table.caseCount, limit);
    EXPECT_EQ(table.caseTime[limit], StoredReal(limit));
    EXPECT_EQ(console.device.bells, 0);
  }
}

// Past the default limit the display, drawn now and then, still ends on
// the last record read.
TEST_F(DataReadingTest, TheProgressDisplayEndsOnTheLastRecordRead) {
  // Without a cursor move beforehand the closing line lands in row 1, in front of the counter. 18
  // characters and 46 blanks, or 19 and 45, make 64, so the counter starts in column 65 in both
  // rows; five digits extend it to the right.
  const struct {
    int records;
    std::string row;
  } cases[] = {
      {4321, "4321 records read." + std::string(46, ' ') + "RECORD # 4321"},
      {12345, "12345 records read." + std::string(45, ' ') + "RECORD # 12345"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ReserveCaseTable(table, false, c.records));
    ScriptedConsole console;
    DataPass pass;
    ASSERT_TRUE(Read(Records(c.records), pass));
    EXPECT_EQ(Row(1), c.row);
  }
}

// Up to the default limit every record is shown; past it only every
// RecordClockEvery-th record reads the clock, and it is drawn when
// RecordDisplayInterval has passed since the last drawing.
std::int64_t fakeNow = 0;
int clockReads = 0;
// Returns the time the test has set and counts its calls, so a test can see whether the clock was
// read as well as what came of it.
std::int64_t FakeClock() {
  ++clockReads;
  return fakeNow;
}

TEST(RecordDisplay, PastTheDefaultLimitItIsDrawnAtMostOnceAnInterval) {
  // Carries the time of the last drawing from call to call. After the drawing at 1000, a record at
  // 1000 + RecordDisplayInterval - 1 is too early and one at 1000 + RecordDisplayInterval is due,
  // so the full interval is enough.
  std::int64_t shownAt = 0;
  clockReads = 0;
  fakeNow = 1000;
  for (int record = 1; record <= MaxCases; ++record) ASSERT_TRUE(RecordDisplayDue(record, FakeClock, shownAt));
  EXPECT_EQ(clockReads, 0);
  // The steps depend on their order, because each one starts from the drawing time that the steps
  // before it left.
  const struct {
    int record;
    std::int64_t now;
    bool due;
  } steps[] = {
      {MaxCases + 1, 1000, false},                                       // not a record that reads the clock
      {5 * RecordClockEvery, 1000, true},                                // the first past the limit
      {6 * RecordClockEvery, 1000 + RecordDisplayInterval - 1, false},  // too soon
      {6 * RecordClockEvery + 1, 5000, false},                          // not a record that reads the clock
      {7 * RecordClockEvery, 1000 + RecordDisplayInterval, true},
      {8 * RecordClockEvery, 1000 + RecordDisplayInterval, false},
  };
  int reads = 0;
  for (const auto& step : steps) {
    fakeNow = step.now;
    EXPECT_EQ(RecordDisplayDue(step.record, FakeClock, shownAt), step.due) << step.record;
    // A multiple of RecordClockEvery reads the clock whether or not a drawing follows, so refused
    // steps count here too.
    if (step.record % RecordClockEvery == 0) ++reads;
  }
  EXPECT_EQ(clockReads, reads);
}

TEST_F(DataReadingTest, TheRecordAfterTheLimitStopsEvenWhenExcluded) {
  for (int limit : RecordLimits) {
    ASSERT_TRUE(ReserveCaseTable(table, false, limit));
    // One record more than the table holds, and complete, since only complete records count
    // towards the limit.
    const std::string records = Records(limit + 1);
    for (bool restricted : {false, true}) {
      ScriptedConsole console;
      DataPass pass;
      settings = PassSettings({"A", "B", "C"}, 1, 2, 3, 0);
      settings.restrictCases = restricted;
      settings.restrictionVariable = 1;
      settings.relationOperator = Relation::Equal;
      settings.restrictionValue = -1;  // no record is selected
      settings.dataFileName = files.Write("big.dat", records);
      try {
        ReadCases(settings, table, pass);
        ADD_FAILURE() << "no stop";
      } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.exitCode, ExitCode::DataStop);
        EXPECT_EQ(end.what, settings.dataFileName + " has more than " + std::to_string(limit) + " records (record " +
                                std::to_string(limit + 1) + " was read)");
      }
      EXPECT_EQ(Row(25), "Program not executable. Number of cases LT " + std::to_string(limit));
      EXPECT_EQ(console.device.bells, 1);
      // Without a restriction the table was full when the stop came; with it no case was stored,
      // yet the stop comes at the same record. The limit is therefore on the records read and not
      // on the cases kept.
      EXPECT_EQ(table.caseCount, restricted ? 0 : limit);
    }
  }
}

TEST_F(DataReadingTest, AFieldThatIsNotANumberStopsWithItsRecordAndVariable) {
  // An empty field counts as one that is not a number: in "2 ,1 1" the blank ends the 2 and the
  // comma gives an empty B. In the last row the tab joins 2 and 3 into a single field, and it
  // stops the reading although its record would never have been completed.
  const struct {
    std::string content;
    const char* message;
    const char* where;  // of the line for standard error
  } cases[] = {
      {"1 1 1\n2 1 x\n", "ERROR DETECTED IN RECORD    2 VARIABLE          C", "record 2, variable 3 (C)"},
      {"1 1 1\n2 ,1 1\n", "ERROR DETECTED IN RECORD    2 VARIABLE          B", "record 2, variable 2 (B)"},
      {"1 1 1e39\n", "ERROR DETECTED IN RECORD    1 VARIABLE          C", "record 1, variable 3 (C)"},
      {"-.5 1 1\n", "ERROR DETECTED IN RECORD    1 VARIABLE          A", "record 1, variable 1 (A)"},
      // in the last, incomplete record
      {"1 1 1 2\t3\n", "ERROR DETECTED IN RECORD    2 VARIABLE          A", "record 2, variable 1 (A)"},
  };
  for (const auto& c : cases) {
    ScriptedConsole console;
    DataPass pass;
    try {
      Read(c.content, pass);
      ADD_FAILURE() << c.content << ": no stop";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exitCode, ExitCode::DataStop) << c.content;
      // Start and end are compared separately because the text of the field itself stands between
      // them.
      EXPECT_TRUE(end.what.starts_with(std::string(c.where) + " of " + settings.dataFileName + ": the field \""))
          << end.what;
      EXPECT_TRUE(end.what.ends_with("\" is not a number")) << end.what;
    }
    EXPECT_EQ(Row(12), c.message) << c.content;
    EXPECT_EQ(Row(13), "");
    EXPECT_EQ(Row(14), "This field shoud be numerical");
    EXPECT_EQ(Row(1), "");  // the screen was cleared
    EXPECT_EQ(console.device.bells, 1);
  }
}

TEST_F(DataReadingTest, AMissingOrUnreadableFileIsReportedAndNothingIsRead) {
  const std::string missing = files.PathOf("gone.dat");
  const std::string directory = files.PathOf("");
  // A missing file and a directory are treated alike: a notice that names the file and a false
  // result, with no ProgramEnd, so the caller can go on.
  for (const std::string& name : {missing, directory}) {
    ScriptedConsole console("x");
    DataPass pass;
    settings = PassSettings({"A", "B", "C"}, 1, 2, 3, 0);
    settings.dataFileName = name;
    EXPECT_FALSE(ReadCases(settings, table, pass)) << name;
    EXPECT_EQ(table.caseCount, 0);
    EXPECT_NE(console.device.transcript.find("Can't open the data file " + name + "."), std::string::npos)
        << console.device.transcript;
    EXPECT_EQ(console.device.KeysLeft(), 0u);  // the notice waited for its key
  }
}

TEST_F(DataReadingTest, APipeIsRefusedInsteadOfWaitedFor) {
  const std::string pipe = files.PathOf("pipe.dat");
  // Opening a pipe for reading normally blocks until a writer opens it too. There is no writer
  // here, so a plain open would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  DataFile file;
  EXPECT_FALSE(OpenDataFile(file, pipe));
}

TEST_F(DataReadingTest, FileNamesAreFoundWithoutRegardToCase) {
  ScriptedConsole console;
  DataPass pass;
  settings = PassSettings({"A", "B", "C"}, 1, 2, 3, 0);
  // Written in lower case but asked for in upper case below, so on a file system that
  // distinguishes case the reader has to search for the matching name.
  files.Write("mixed.dat", "3 1 1");
  settings.dataFileName = files.PathOf("MIXED.DAT");
  ASSERT_TRUE(ReadCases(settings, table, pass));
  EXPECT_EQ(table.caseCount, 1);
}

}  // namespace

namespace {

// Random texts of the forms a data file holds, and of forms near them.
std::string RandomFields(unsigned seed, std::size_t bytes) {
  // One to four of these are joined without a separator, which gives valid numbers such as 12.5 as
  // well as near misses such as "1-" or "5e40x".
  static const char* pieces[] = {"0", "1", "5", "9", "12", "07", "123456", "16777216", "16777217", "99999999",
                                 "123456789", ".", "-", "+", "e", "E-3", "e40", "x", "\t", "00000000001"};
  static const char* stops[] = {" ", " ", " ", ",", "\r\n", "\n", "  ", " ,"};
  std::string text;
  unsigned state = seed;
  // Depends on nothing but the seed, so a failure reported with its seed can be repeated. The low
  // bits of such a generator repeat after short periods, so they are shifted out before the
  // remainder is taken.
  auto next = [&state](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % n;
  };
  while (text.size() < bytes) {
    int count = 1 + static_cast<int>(next(4));
    for (int k = 0; k < count; ++k) text += pieces[next(sizeof pieces / sizeof *pieces)];
    text += stops[next(sizeof stops / sizeof *stops)];
  }
  // Every other file ends at a Ctrl-Z well inside it, also inside a field.
  if (seed % 2 == 0) text.insert(bytes - 500 - seed, 1, '\x1a');
  return text;
}

}  // namespace

// The reader takes plain decimals in one step; it must give, field for
// field, what the field rules and TextToStoredReal give, also across the
// buffer's edges.
TEST_F(DataReadingTest, ReadFieldValueAgreesWithTheFieldRulesAndTextToStoredReal) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    // Several buffers long, so the reader has to refill in the course of the file and fields can
    // straddle an edge.
    const std::string path = files.Write("random.dat", RandomFields(seed, 3 * DataBufferSize + 1000));
    // Two separate files on the same path, each with its own position, advanced by one field per
    // round so that the first disagreement is found at its field.
    DataFile fast, reference;
    ASSERT_TRUE(OpenDataFile(fast, path));
    ASSERT_TRUE(OpenDataFile(reference, path));
    DataField fastField, referenceField;
    int fields = 0, numbers = 0;
    for (;;) {
      StoredReal fastValue = 0, referenceValue = 0;
      const FieldRead read = ReadFieldValue(fast, fastField, fastValue);
      const bool found = ReadDataField(reference, referenceField);
      ASSERT_EQ(read != FieldRead::End, found) << "seed " << seed << " field " << fields;
      if (!found) break;
      ++fields;
      // Taken before ApplyPointRules is given the field, so a failure message shows the field as
      // it was read.
      const std::string text(referenceField.Text());
      const bool number = TextToStoredReal(ApplyPointRules(referenceField), referenceValue);
      ASSERT_EQ(read == FieldRead::Number, number) << "seed " << seed << " field " << fields << " '" << text << "'";
      if (number) {
        ++numbers;
        ASSERT_EQ(fastValue, referenceValue) << text;
        // Zero and minus zero compare equal, so the sign needs a check of its own.
        ASSERT_EQ(std::signbit(ToLongDouble(fastValue)), std::signbit(ToLongDouble(referenceValue))) << text;
      }
    }
    // Guards against an empty proof: agreement means little unless the file held many numbers and
    // also many fields that are not.
    EXPECT_GT(numbers, 1000) << seed;
    EXPECT_GT(fields - numbers, 100) << seed;
  }
}

namespace {

// Data files of plain decimals in every form the field rules take, with
// now and then a field of another form (an exponent, a long run of
// digits) and, in most files, one field that is not a number.
// The stop, when there is one, is the field `stopKind` of a list of forms.
constexpr int StopKinds = 15;
std::string RandomRecords(std::mt19937& random, std::size_t bytes, bool withStop, int stopKind) {
  static const char* others[] = {"1e5", "-2.5E-3", "12345678901234567890123456789012345678",
                                 "00000000000000000000000000000000000000000000.5",
                                 "+7", ".", "5.", ".25", "-0", "16777217", "0.1000000000000000055511151231257827"};
  // 39 nines lie beyond both reals; a comma after a separator is an empty field.
  static const char* notNumbers[StopKinds] = {
      "x", "1.2.3", "-.5", "5-", "+", "--5", "2\t3", ".-", "1e", "1e99", "\xe9", ",", "7 ,",
      "999999999999999999999999999999999999999", "1..2"};
  static const char* stops[] = {" ", " ", " ", ",", "\r\n", "\n", "   ", "\r\n\r\n", ", "};
  std::uniform_int_distribution<int> digit(0, 9), length(1, 9), percent(0, 99);
  std::string text;
  // Places the bad field in the second half, so complete records come before it. Without a stop
  // the position is bytes + 1, which the text cannot reach inside the loop.
  const std::size_t stopAt = withStop ? bytes / 2 + random() % (bytes / 2) : bytes + 1;
  bool stopped = false;
  while (text.size() < bytes) {
    const int kind = percent(random);
    if (!stopped && text.size() >= stopAt) {
      text += notNumbers[stopKind % StopKinds];
      stopped = true;
    } else if (kind < 4) {
      text += others[random() % std::size(others)];
    } else {
      // Close to half of the plain numbers are negative, which gives plenty of invalid times and
      // of records that the restriction excludes.
      if (kind < 50) text += '-';
      else if (kind < 53) text += '+';
      for (int k = length(random); k > 0; --k) text += static_cast<char>('0' + digit(random));
      // Two thirds of the plain numbers get a point. The number of digits behind it, length - 1,
      // may be 0, which leaves forms such as "12." that the rules accept; at least one digit
      // always stands before the point.
      if (kind % 3 != 0) {
        text += '.';
        for (int k = length(random) - 1; k > 0; --k) text += static_cast<char>('0' + digit(random));
      }
    }
    text += stops[random() % std::size(stops)];
  }
  // Cuts off the last 200 characters in about one file of ten, and the bad field may be among
  // them. Whether a stop is due is therefore taken from the reference reader and not from
  // withStop.
  if (percent(random) < 10) text.insert(text.size() - 200, 1, '\x1a');
  return text;
}

// The records as the general reader gives them: the field rules and
// TextToStoredReal for every field. `stop` is the record and variable of
// the first field that is not a number, or 0.
struct ReferenceRead {
  std::vector<std::vector<StoredReal>> records;
  int stopRecord = 0;
  int stopVariable = 0;
};

ReferenceRead ReadByTheFieldRules(const std::string& path, int variableCount) {
  ReferenceRead result;
  DataFile file;
  EXPECT_TRUE(OpenDataFile(file, path));
  DataField field;
  std::vector<StoredReal> record;
  while (ReadDataField(file, field)) {
    StoredReal value = 0;
    if (!TextToStoredReal(ApplyPointRules(field), value)) {
      // Both are one more than what is complete so far. With three variables, seven good fields
      // and then a bad one leave two full records and one collected value, so the stop is at
      // record 3, variable 2.
      result.stopRecord = static_cast<int>(result.records.size()) + 1;
      result.stopVariable = static_cast<int>(record.size()) + 1;
      break;
    }
    record.push_back(value);
    // Only full records are kept; the values of an incomplete last record are dropped when the
    // file ends.
    if (static_cast<int>(record.size()) == variableCount) {
      result.records.push_back(record);
      record.clear();
    }
  }
  return result;
}

}  // namespace

// The reader checks every field by blocks of bytes and converts only the
// fields of the roles and the restriction; it must keep, stop and store
// exactly what the field rules give, with either scan of the blocks.
TEST_F(DataReadingTest, ReadCasesAgreesWithTheGeneralReaderOnRandomFiles) {
  // A fixed seed repeats the same files in each run with the same library. Another library may
  // give others, because the standard fixes the output of the engine but not that of the
  // distributions.
  std::mt19937 random(1988);
  for (WindowScan scan : {WindowScan::Wide, WindowScan::Portable}) {
    UseWindowScan(scan);
    // Rounds 0 to 29 take each kind of bad field twice, once with an identification variable and
    // once without, because round / 2 picks the kind and an even round sets the variable. The last
    // four rounds have no bad field.
    for (int round = 0; round < 2 * StopKinds + 4; ++round) {
      const int variableCount = 3 + static_cast<int>(random() % 18);
      const bool withStop = round < 2 * StopKinds;
      const std::string path = files.Write(
          "random.dat", RandomRecords(random, 2 * DataBufferSize + random() % 5000, withStop, round / 2));
      ScriptedConsole console;
      std::vector<std::string> names;
      for (int v = 1; v <= variableCount; ++v) names.push_back("V" + std::to_string(v));
      settings = PassSettings({"A", "B", "C"}, 1, 2, 3, 0);
      settings.variableCount = static_cast<std::int16_t>(variableCount);
      for (int v = 1; v <= variableCount; ++v) settings.variableName[v] = names[v - 1];
      // Each role is drawn on its own, so one variable may serve as time, group and restriction at
      // once. Most variables of a wide record have no role, and their fields must still be checked
      // for being numbers.
      auto role = [&] { return static_cast<std::int16_t>(1 + random() % variableCount); };
      settings.timeVariable = role();
      settings.responseVariable = role();
      settings.groupVariable = role();
      settings.idVariable = round % 2 == 0 ? role() : std::int16_t{0};
      settings.restrictCases = round % 3 == 0;
      settings.restrictionVariable = role();
      settings.relationOperator = Relation::AtLeast;
      settings.restrictionValue = 0;
      settings.uncensoredCode = 1;
      settings.dataFileName = path;
      const ReferenceRead expected = ReadByTheFieldRules(path, variableCount);
      DataPass pass;
      const std::string where = "round " + std::to_string(round) + (scan == WindowScan::Wide ? " wide" : " portable");
      if (expected.stopRecord != 0) {
        ASSERT_THROW(ReadCases(settings, table, pass), ProgramEnd) << where;
        // The record number is right-aligned in 4 places and the name in 10: record 137 gets one
        // extra blank and V5 gets eight.
        EXPECT_EQ(Row(12), "ERROR DETECTED IN RECORD " + std::string(4 - std::to_string(expected.stopRecord).size(), ' ') +
                               std::to_string(expected.stopRecord) + " VARIABLE " +
                               std::string(10 - names[expected.stopVariable - 1].size(), ' ') +
                               names[expected.stopVariable - 1])
            << where;
      } else {
        ASSERT_TRUE(ReadCases(settings, table, pass)) << where;
      }
      // Holds after a stop as well: the records completed before the bad field are counted, and
      // their cases are in the table.
      ASSERT_EQ(pass.recordsRead, static_cast<int>(expected.records.size())) << where;
      int cases = 0, invalid = 0;
      for (const auto& record : expected.records) {
        const StoredReal time = record[settings.timeVariable - 1];
        // Follows the reader's order, with the restriction before the time, so an excluded record
        // with a negative time is not counted as invalid.
        if (settings.restrictCases && !(record[settings.restrictionVariable - 1] >= StoredReal(0))) continue;
        if (time <= StoredReal(0)) {
          ++invalid;
          continue;
        }
        ++cases;
        ASSERT_EQ(table.caseTime[cases], time) << where << " case " << cases;
        ASSERT_EQ(table.caseGroup[cases], record[settings.groupVariable - 1]) << where << " case " << cases;
        ASSERT_EQ(table.caseCensored[cases], record[settings.responseVariable - 1] == StoredReal(1) ? 0 : 1)
            << where << " case " << cases;
        if (settings.idVariable != 0) {
          ASSERT_EQ(table.caseId[cases], record[settings.idVariable - 1]) << where << " case " << cases;
        }
      }
      EXPECT_EQ(table.caseCount, cases) << where;
      EXPECT_EQ(pass.invalidTimes, invalid) << where;
      EXPECT_GT(expected.records.size(), 100u) << where;
    }
  }
  // The chosen scan stays in force beyond this test, so it is set to Wide for whatever runs next.
  UseWindowScan(WindowScan::Wide);
}

TEST(WindowScan, BothScansClassifyEveryByteAlike) {
  std::mt19937 random(5);
  // Holds the separators, the characters of numbers and some bytes that are neither, among them
  // two above 127, which are negative where char is signed.
  const std::string alphabet = " ,\r\n0123456789.+-eE\t\x1a/x\x80\xff";
  for (int round = 0; round < 20000; ++round) {
    char bytes[WindowBytes];
    // Even rounds draw from the alphabet, so a window is full of the bytes that matter; odd rounds
    // draw from all 256 values, where those would be rare.
    for (char& b : bytes) {
      b = round % 2 == 0 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
    }
    // Equal results show only that the two scans agree. That they follow the field rules is shown
    // by the random files above, which are read with each scan in turn.
    const WindowClasses wide = ClassifyWindowWide(bytes), portable = ClassifyWindowPortable(bytes);
    ASSERT_EQ(wide.separators, portable.separators) << round;
    ASSERT_EQ(wide.commas, portable.commas) << round;
    ASSERT_EQ(wide.digits, portable.digits) << round;
    ASSERT_EQ(wide.points, portable.points) << round;
    ASSERT_EQ(wide.signs, portable.signs) << round;
    ASSERT_EQ(wide.others, portable.others) << round;
  }
}
