// The CSV/TSV reader: fields and quoting, line ends, missing values, text
// levels, the errors it names by line, and what makes a .csv a plain file.
#include "import/delimited_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ImportedTable Read(const std::string& text, char delimiter = ',', std::vector<std::string> missing = {"NA", "."}) {
  DelimitedOptions options;
  options.delimiter = delimiter;
  options.missingTokens = std::move(missing);
  ImportedTable table;
  std::string problem;
  EXPECT_TRUE(ReadDelimitedText(text, options, table, problem)) << problem;
  return table;
}

std::string ReadProblem(const std::string& text, char delimiter = ',') {
  DelimitedOptions options;
  options.delimiter = delimiter;
  ImportedTable table;
  std::string problem;
  EXPECT_FALSE(ReadDelimitedText(text, options, table, problem));
  return problem;
}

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
  const char* texts[] = {
      "t,s,g\n1,2,3\n4,5,6\n",     "t,s,g\r\n1,2,3\r\n4,5,6\r\n", "t,s,g\r1,2,3\r4,5,6",
      "t,s,g\n\n1,2,3\n   \n4,5,6", "\xEF\xBB\xBFt,s,g\n1,2,3\n4,5,6\n",
  };
  for (const char* text : texts) {
    const ImportedTable table = Read(text);
    ASSERT_EQ(table.rows, 2) << text;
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
  const std::string data = "a,b,c\n1,,1\n2,NA,1\n3,.,1\n4,\"\",1\n5,7,1\n";
  const Case cases[] = {
      {{"NA", "."}, {1, 1, 1, 1, 0}, false},
      {{"NA"}, {1, 1, 0, 1, 0}, false},  // "." is then 0, as the field rules read it
      {{"-99", "NA", "."}, {1, 1, 1, 1, 0}, false},
  };
  for (const Case& c : cases) {
    const ImportedTable table = Read(data, ',', c.tokens);
    EXPECT_EQ(table.columns[1].missing, c.missing);
    EXPECT_EQ(table.columns[1].text, c.text);
  }
  const ImportedTable coded = Read("a,b,c\n1,-99,1\n2,3,1\n", ',', {"-99"});
  EXPECT_EQ(coded.columns[1].missing, (std::vector<std::uint8_t>{1, 0}));
}

TEST(DelimitedFile, TextColumnsGetTheCodesOfTheirSortedLevels) {
  const ImportedTable table = Read("id,sex,x\n1,male,1\n2,female,2\n3,NA,3\n4,male,4\n5,10,5\n");
  const ImportedColumn& sex = table.columns[1];
  ASSERT_TRUE(sex.text);
  // A number among texts is one more level, sorted by its bytes.
  EXPECT_EQ(Labels(sex), (std::vector<std::string>{"10", "female", "male"}));
  EXPECT_EQ(sex.values, (std::vector<StoredReal>{3, 2, 0, 3, 1}));
  EXPECT_EQ(sex.missing, (std::vector<std::uint8_t>{0, 0, 1, 0, 0}));
  EXPECT_TRUE(sex.numberText.empty());
  StoredReal code = 0;
  ASSERT_TRUE(CodeOfLabel(sex, "FEMALE", code));
  EXPECT_EQ(code, StoredReal(2));
  EXPECT_FALSE(CodeOfLabel(sex, "fem", code));
  ASSERT_NE(LabelOfCode(sex, 3), nullptr);
  EXPECT_EQ(*LabelOfCode(sex, 3), "male");
}

TEST(DelimitedFile, NumbersFollowTheFieldRules) {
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
  ASSERT_TRUE(ReadDelimitedText("a,b,c\n1,2,3\n4,5,6\n7,8,9\n", options, table, problem));
  EXPECT_EQ(table.rows, 2);
  EXPECT_TRUE(table.moreRows);
  ASSERT_TRUE(ReadDelimitedText("a,b,c\n1,2,3\n4,5,6\n", options, table, problem));
  EXPECT_FALSE(table.moreRows);
}

TEST(DelimitedFile, AFirstLineOfNumbersMakesAPlainFile) {
  struct Case {
    const char* text;
    bool numbers;
  };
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
  const Case cases[] = {{"PAT.KARN", 1}, {"pat.karn", 1}, {"Pat.Karno", 1}, {"TIME", 2},
                        {"TIME1", 3},    {"Time", 2},     {"pat.kar", 0},   {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(FindImportedColumn(table, c.name), c.column) << c.name;
}

TEST(ImportedNames, KindsByTheEndingOfTheName) {
  struct Case {
    const char* name;
    ImportKind kind;
  };
  const Case cases[] = {
      {"LUNG.CSV", ImportKind::Comma},     {"a.tsv", ImportKind::Tab},       {"a.TAB", ImportKind::Tab},
      {"a.dta", ImportKind::Stata},        {"A.SAV", ImportKind::Spss},      {"a.zsav", ImportKind::Spss},
      {"a.por", ImportKind::SpssPortable}, {"a.sas7bdat", ImportKind::Sas},  {"a.xpt", ImportKind::SasTransport},
      {"LUNG.DAT", ImportKind::None},      {".csv", ImportKind::None},       {"csv", ImportKind::None},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportKindOf(c.name), c.kind) << c.name;
}

}  // namespace
