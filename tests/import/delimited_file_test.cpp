// The CSV/TSV reader: fields and quoting, line ends, missing values, text
// levels, the errors it names by line, and what makes a .csv a plain file.
#include "import/delimited_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The text read twice: its values at once, and waiting for the pass (the
// numbers then found 64 bytes at a time) and converted after. Both must
// give the same table, or the same problem.
bool ReadBothWays(const std::string& text, DelimitedOptions options, ImportedTable& table, std::string& problem) {
  // The options are a copy, so the two readings differ in deferValues alone and the caller's
  // options stay as they were.
  options.deferValues = false;
  const bool read = ReadDelimitedText(text, options, table, problem);
  options.deferValues = true;
  ImportedTable deferred;
  std::string deferredProblem;
  EXPECT_EQ(ReadDelimitedText(text, options, deferred, deferredProblem), read) << text;
  EXPECT_EQ(deferredProblem, problem) << text;
  // After a failed reading only the result and the message are compared, not what the tables hold.
  if (!read) return false;
  EXPECT_EQ(deferred.rows, table.rows) << text;
  EXPECT_EQ(deferred.moreRows, table.moreRows) << text;
  EXPECT_EQ(deferred.columns.size(), table.columns.size()) << text;
  // The ASSERT macros cannot be used in a function that returns a value, so a wrong column count
  // does not stop here; the second bound keeps the index inside both tables.
  for (std::size_t c = 0; c < table.columns.size() && c < deferred.columns.size(); ++c) {
    // This has to come before the comparison, since a deferred column gets its values only now.
    CompleteValues(deferred, c);
    const ImportedColumn& x = table.columns[c];
    const ImportedColumn& y = deferred.columns[c];
    EXPECT_EQ(y.text, x.text) << text << " column " << c;
    EXPECT_EQ(y.missing, x.missing) << text << " column " << c;
    EXPECT_EQ(y.numberText, x.numberText) << text << " column " << c;
    EXPECT_EQ(y.labels.size(), x.labels.size()) << text << " column " << c;
    EXPECT_EQ(y.values.size(), x.values.size()) << text << " column " << c;
    for (std::size_t r = 0; r < x.values.size() && r < y.values.size(); ++r) {
      // Comparing bytes is stricter than ==: it tells -0 from 0, so both ways must give the same
      // bits, for missing values as well.
      EXPECT_EQ(std::memcmp(&y.values[r], &x.values[r], sizeof(StoredReal)), 0) << text << " column " << c << " row " << r;
    }
  }
  return true;
}

// Reads a text that is expected to be good. A failure is recorded with its message, but the test
// goes on with whatever the table then holds, so callers assert the size before they index.
ImportedTable Read(const std::string& text, char delimiter = ',', std::vector<std::string> missing = {"NA", "."}) {
  DelimitedOptions options;
  options.delimiter = delimiter;
  options.missingTokens = std::move(missing);
  ImportedTable table;
  std::string problem;
  EXPECT_TRUE(ReadBothWays(text, options, table, problem)) << problem;
  return table;
}

// The counterpart for texts that must be refused; both ways of reading have to give the message
// returned here.
std::string ReadProblem(const std::string& text, char delimiter = ',') {
  DelimitedOptions options;
  options.delimiter = delimiter;
  ImportedTable table;
  std::string problem;
  EXPECT_FALSE(ReadBothWays(text, options, table, problem));
  return problem;
}

// Gives the label texts in their stored order and leaves out the codes.
std::vector<std::string> Labels(const ImportedColumn& column) {
  std::vector<std::string> labels;
  for (const CodeLabel& entry : column.labels) labels.push_back(entry.label);
  return labels;
}

TEST(DelimitedFile, QuotedFieldsHoldDelimitersQuotesAndLineBreaks) {
  struct Case {
    const char* text;
    char delimiter;
    std::vector<std::string> second;  // the levels of column b
  };
  // Each text has three columns with the difficult field in the middle. A delimiter or line break
  // wrongly taken as an end would change the field count or shift the 2 expected in column c.
  const Case cases[] = {
      {"a,b,c\n1,\"Rochester, MN\",2\n", ',', {"Rochester, MN"}},
      {"a,b,c\n1,\"Mayo \"\"North\"\"\",2\n", ',', {"Mayo \"North\""}},
      {"a,b,c\n1,\"two\nlines\",2\n", ',', {"two\nlines"}},
      {"a\tb\tc\n1\t\"x\ty\"\t2\n", '\t', {"x\ty"}},
      {"a\tb\tc\n1\ta, b\t2\n", '\t', {"a, b"}},
      {"a,b,c\n1,  \"padded\"  ,2\n", ',', {"padded"}},
      {"a,b,c\n1,5\" tall,2\n", ',', {"5\" tall"}},  // a quote inside an unquoted field is kept
  };
  for (const Case& c : cases) {
    const ImportedTable table = Read(c.text, c.delimiter);
    ASSERT_EQ(table.columns.size(), 3u) << c.text;
    EXPECT_EQ(table.rows, 1) << c.text;
    EXPECT_EQ(Labels(table.columns[1]), c.second) << c.text;
    EXPECT_FALSE(table.columns[0].text) << c.text;
    EXPECT_EQ(table.columns[2].values[0], StoredReal(2)) << c.text;
  }
}

TEST(DelimitedFile, LineEndsBlankLinesAndByteOrderMark) {
  // In turn: LF, CRLF, CR alone with no end after the last record, empty and blank lines that
  // count as no record, and a UTF-8 byte order mark.
  const char* texts[] = {
      "t,s,g\n1,2,3\n4,5,6\n",     "t,s,g\r\n1,2,3\r\n4,5,6\r\n", "t,s,g\r1,2,3\r4,5,6",
      "t,s,g\n\n1,2,3\n   \n4,5,6", "\xEF\xBB\xBFt,s,g\n1,2,3\n4,5,6\n",
  };
  for (const char* text : texts) {
    const ImportedTable table = Read(text);
    ASSERT_EQ(table.rows, 2) << text;
    // A byte order mark left in the text would show up here, as part of the first name.
    EXPECT_EQ(table.columns[0].name, "t") << text;
    EXPECT_EQ(table.columns[2].values[1], StoredReal(6)) << text;
    EXPECT_EQ(table.columns[0].numberText[1], "4") << text;
  }
}

TEST(DelimitedFile, MissingValuesAreEmptyFieldsAndTheTokens) {
  struct Case {
    std::vector<std::string> tokens;
    std::vector<std::uint8_t> missing;  // of column b, rows 1 to 5
    bool text;
  };
  // Row 4 has a quoted empty field, which counts as missing just like the bare empty one in row 1.
  // Only the 7 in row 5 is a number under every list of tokens.
  const std::string data = "a,b,c\n1,,1\n2,NA,1\n3,.,1\n4,\"\",1\n5,7,1\n";
  const Case cases[] = {
      {{"NA", "."}, {1, 1, 1, 1, 0}, false},
      {{"NA"}, {1, 1, 0, 1, 0}, false},  // "." is then 0, as the field rules read it
      {{"-99", "NA", "."}, {1, 1, 1, 1, 0}, false},
  };
  for (const Case& c : cases) {
    const ImportedTable table = Read(data, ',', c.tokens);
    EXPECT_EQ(table.columns[1].missing, c.missing);
    // Missing tokens do not make a column text: b stays numeric although NA stands in it.
    EXPECT_EQ(table.columns[1].text, c.text);
  }
  // A token that looks like a number is still a token: -99 is marked missing and is not kept as a
  // value.
  const ImportedTable coded = Read("a,b,c\n1,-99,1\n2,3,1\n", ',', {"-99"});
  EXPECT_EQ(coded.columns[1].missing, (std::vector<std::uint8_t>{1, 0}));
}

TEST(DelimitedFile, TextColumnsGetTheCodesOfTheirSortedLevels) {
  const ImportedTable table = Read("id,sex,x\n1,male,1\n2,female,2\n3,NA,3\n4,male,4\n5,10,5\n");
  const ImportedColumn& sex = table.columns[1];
  ASSERT_TRUE(sex.text);
  // A number among texts is one more level, sorted by its bytes.
  EXPECT_EQ(Labels(sex), (std::vector<std::string>{"10", "female", "male"}));
  // Codes count the sorted levels from 1: "10" is 1, female 2, male 3. The NA in row 3 is no
  // level; it gets the value 0 and is told from a code only by its missing flag.
  EXPECT_EQ(sex.values, (std::vector<StoredReal>{3, 2, 0, 3, 1}));
  EXPECT_EQ(sex.missing, (std::vector<std::uint8_t>{0, 0, 1, 0, 0}));
  // Only numeric columns keep the text of their numbers.
  EXPECT_TRUE(sex.numberText.empty());
  StoredReal code = 0;
  // Labels are found in either case, but only whole: "fem" does not find female.
  ASSERT_TRUE(CodeOfLabel(sex, "FEMALE", code));
  EXPECT_EQ(code, StoredReal(2));
  EXPECT_FALSE(CodeOfLabel(sex, "fem", code));
  ASSERT_NE(LabelOfCode(sex, 3), nullptr);
  EXPECT_EQ(*LabelOfCode(sex, 3), "male");
}

TEST(DelimitedFile, NumbersFollowTheFieldRules) {
  // Covers a missing digit before or after the point, a plus sign, and the exponent with a small
  // or capital E; -2.5E1 is -25.
  const ImportedTable table = Read("a,b,c\n.5,5.,-2.5E1\n+3,1e3,0\n");
  EXPECT_EQ(table.columns[0].values, (std::vector<StoredReal>{StoredReal(0.5), StoredReal(3)}));
  EXPECT_EQ(table.columns[1].values, (std::vector<StoredReal>{StoredReal(5), StoredReal(1000)}));
  EXPECT_EQ(table.columns[2].values[0], StoredReal(-25));
  // The number's own text is kept, to be written out as it stands.
  EXPECT_EQ(table.columns[0].numberText[0], ".5");
}

TEST(DelimitedFile, ProblemsNameTheLine) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {"", "the file has no header line"},
      {"a,b,c\n1,2,3\n1,2\n", "line 3 has 2 fields, the header 3"},
      {"a,b,c\n1,2,3,\n", "line 2 has 4 fields, the header 3"},
      {"a,b,c\n1,\"open,3\n4,5,6\n", "line 2: a quoted field does not end"},
      {"a,b,c\n1,\"x\"y,3\n", "line 2: text after the closing quote of a field"},
      {"a,b,c\n\"two\nlines\",2,3\n1,2\n", "line 4 has 2 fields, the header 3"},
      {"a,b,c\n1,2,1e39\n", "line 2, column c: the number 1e39 lies outside the range of this program's reals"},
      // A record's own form is told before a number of it out of range.
      {"a,b,c\n1e39,2,3,4\n", "line 2 has 4 fields, the header 3"},
      {"a,b,c\n1e39,2\n", "line 2 has 2 fields, the header 3"},
      {"a,b,c\n1e39,\"open,3\n", "line 2: a quoted field does not end"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadProblem(c.text), c.problem) << c.text;
}

TEST(DelimitedFile, ReadingStopsAfterTheRecordsKept) {
  DelimitedOptions options;
  options.maxRows = 2;
  ImportedTable table;
  std::string problem;
  // A third record exists beyond the limit of two, so moreRows is set; with exactly two records
  // below it is not.
  ASSERT_TRUE(ReadBothWays("a,b,c\n1,2,3\n4,5,6\n7,8,9\n", options, table, problem));
  EXPECT_EQ(table.rows, 2);
  EXPECT_TRUE(table.moreRows);
  // The table still holds the earlier reading. It is compared with a fresh one inside
  // ReadBothWays, so anything left over would show.
  ASSERT_TRUE(ReadBothWays("a,b,c\n1,2,3\n4,5,6\n", options, table, problem));
  EXPECT_FALSE(table.moreRows);
}

// Records of plain decimals, found 64 bytes at a time, with every field
// end, CR and LF falling on each byte of a window, and each thing that
// stops a window somewhere in them.
TEST(DelimitedFile, LongRunsOfNumbersGiveWhatFieldByFieldReadingGives) {
  std::string records;
  // Record 10 is "10,370.0,-222" with LF: 370 is 10 * 37, and the third field has 10 % 8 + 1 = 3
  // digits, each '1' + 10 % 9. The changing lengths and the three line ends taken in turn move the
  // field ends through the windows.
  for (int i = 1; i <= 200; ++i) {
    records += std::to_string(i) + ',' + std::to_string(i * 37 % 1000) + '.' + std::to_string(i % 10) + ",-" +
               std::string(static_cast<std::size_t>(i % 8 + 1), static_cast<char>('1' + i % 9)) +
               (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
  }
  const std::string header = "a,b,c\n";
  struct Case {
    std::string tail;    // after the records
    const char* problem;  // "" when the text is read
  };
  const Case cases[] = {
      {"", ""},
      {"201,5,6", ""},                                   // no line end at the end
      {"201,5\n", "line 202 has 2 fields, the header 3"},
      {"201,5,6,7\n", "line 202 has 4 fields, the header 3"},
      {"201,1e39,6\n", "line 202, column b: the number 1e39 lies outside the range of this program's reals"},
      {"201,x,6\n202,7,8\n", ""},                        // b becomes text after 200 numbers
      {"201,-99,6\n202,NA,8\n", ""},                     // missing, by the tokens below
      {"201,\"5\",6\n\n202, 7 ,8\n203,123456789,.5\n204,+1.25,9.\n", ""},
  };
  for (const Case& c : cases) {
    DelimitedOptions options;
    // The token -99 also occurs within the records: in record 17 the third field is two nines
    // after the minus, so a missing value falls inside a long run of numbers too.
    options.missingTokens = {"NA", "-99"};
    ImportedTable table;
    std::string problem;
    const bool read = ReadBothWays(header + records + c.tail, options, table, problem);
    EXPECT_EQ(read, *c.problem == '\0') << c.tail;
    EXPECT_EQ(problem, c.problem) << c.tail;
    if (read) {
      // A tail adds between no record and four, so only the 200 common ones are required here.
      EXPECT_GE(table.rows, 200) << c.tail;
    }
  }
  // The records kept stop in the middle of a window.
  for (int kept : {1, 63, 150}) {
    DelimitedOptions options;
    options.maxRows = kept;
    ImportedTable table;
    std::string problem;
    ASSERT_TRUE(ReadBothWays(header + records, options, table, problem)) << problem;
    EXPECT_EQ(table.rows, kept);
    EXPECT_TRUE(table.moreRows);
  }
}

TEST(DelimitedFile, AFirstLineOfNumbersMakesAPlainFile) {
  struct Case {
    const char* text;
    bool numbers;
  };
  // Commas or spaces may separate the numbers, and empty lines before them are passed over. A
  // single field that is no plain number, a tab, a quote or an empty text makes the answer false.
  const Case cases[] = {
      {"1,2,3\n", true},         {"1 2 3\n", true},        {"\n\n 10.5, 2 ,3\r\n", true},
      {".5 5.\n", true},         {"time,status\n", false}, {"1,2,NA\n", false},
      {"", false},               {"1\t2\n", false},        {"\"1\",2\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstLineIsNumbers(c.text), c.numbers) << c.text;
}

TEST(ImportedNames, ShortNamesAreUniqueUpperCaseAndAtMostEight) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> shortNames;
  };
  // Names are cut to eight characters and a clash is settled by a digit, which replaces the last
  // character where there is no room: the second WEIGHT.L becomes WEIGHT.1. The digit must itself
  // be free: with A and A1 taken, the second "a" becomes A2.
  const Case cases[] = {
      {{"time", "status", "ph.ecog"}, {"TIME", "STATUS", "PH.ECOG"}},
      {{"pat.karno", "meal.cal"}, {"PAT.KARN", "MEAL.CAL"}},
      {{"time", "TIME", "Time"}, {"TIME", "TIME1", "TIME2"}},
      {{"weight.loss.kg", "weight.loss.lb"}, {"WEIGHT.L", "WEIGHT.1"}},
      // A name that fits keeps its form against an earlier long one cut to it.
      {{"abcdefghij", "ABCDEFGH"}, {"ABCDEFG1", "ABCDEFGH"}},
      {{"", "wt loss", "x"}, {"V1", "WT_LOSS", "X"}},
      {{"a", "a1", "a"}, {"A", "A1", "A2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortNames(c.names), c.shortNames);
}

TEST(ImportedNames, EitherNameFindsAColumnInEitherCase) {
  ImportedTable table = Read("pat.karno,time,Time\n1,2,3\n");
  struct Case {
    const char* name;
    int column;
  };
  // Columns count from 1, and 0 means not found. The short names are PAT.KARN, TIME and TIME1, so
  // "Time" gives column 2 although column 3 is spelled exactly so; TIME1 reaches that one. Part of
  // a name finds nothing.
  const Case cases[] = {{"PAT.KARN", 1}, {"pat.karn", 1}, {"Pat.Karno", 1}, {"TIME", 2},
                        {"TIME1", 3},    {"Time", 2},     {"pat.kar", 0},   {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(FindImportedColumn(table, c.name), c.column) << c.name;
}

TEST(ImportedNames, KindsByTheEndingOfTheName) {
  struct Case {
    const char* name;
    ImportKind kind;
  };
  // The ending counts in either case, but it needs a name before it: ".csv" alone is no import
  // file, nor is "csv" without the dot.
  const Case cases[] = {
      {"LUNG.CSV", ImportKind::Comma},     {"a.tsv", ImportKind::Tab},       {"a.TAB", ImportKind::Tab},
      {"a.dta", ImportKind::Stata},        {"A.SAV", ImportKind::Spss},      {"a.zsav", ImportKind::Spss},
      {"a.por", ImportKind::SpssPortable}, {"a.sas7bdat", ImportKind::Sas},  {"a.xpt", ImportKind::SasTransport},
      {"LUNG.DAT", ImportKind::None},      {".csv", ImportKind::None},       {"csv", ImportKind::None},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportKindOf(c.name), c.kind) << c.name;
}

}  // namespace
