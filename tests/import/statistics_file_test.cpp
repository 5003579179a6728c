// The files of the statistics packages, made from R's lung data (see
// tests/data/import/make_import_files.R): names, records, missing values,
// value labels; and the message when the library is missing.
#include "import/statistics_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/import_file.h"

namespace {

// The path starts at VERTAL_SOURCE_DIR, so the files are found whatever the working directory is.
std::string DataPath(const std::string& name) { return std::string(VERTAL_SOURCE_DIR) + "/tests/data/import/" + name; }

// The flags are 0 or 1, so their sum is the number of missing values.
int Missing(const ImportedColumn& column) {
  int n = 0;
  for (std::uint8_t m : column.missing) n += m;
  return n;
}

TEST(StatisticsFile, EveryKindGivesTheSameLungData) {
  struct Case {
    const char* file;
    bool labelled;   // SAS data files keep no value labels
    bool shortened;  // the portable file's names are the short ones
  };
  // The files hold the same data in different formats, so one set of expectations serves them all;
  // the two flags mark where a format keeps less.
  const Case cases[] = {{"lung.dta", true, false},     {"lung.sav", true, false}, {"lung.zsav", true, false},
                        {"lung.por", true, true},      {"lung.xpt", false, false},
                        {"lung.sas7bdat", false, false}};
  // The order matters: the indexes below refer to it, such as 1 for time, 4 for sex, 9 for
  // weight_loss and 10 for site.
  const std::vector<std::string> names = {"inst",     "time",      "status",   "age",         "sex", "ph_ecog",
                                          "ph_karno", "pat_karno", "meal_cal", "weight_loss", "site"};
  const std::vector<std::string> shortNames = {"INST",     "TIME",     "STATUS",   "AGE",      "SEX", "PH_ECOG",
                                               "PH_KARNO", "PAT_KARN", "MEAL_CAL", "WEIGHT_L", "SITE"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ImportedTable table;
    std::string problem;
    const ImportKind kind = ImportKindOf(c.file);
    // The limit of 5001 lies far above the 228 records, so moreRows must stay false.
    ASSERT_TRUE(ReadImportedFile(DataPath(c.file), kind, DefaultMissingTokens(), 5001, table, problem)) << problem;
    ASSERT_EQ(table.columns.size(), names.size());
    EXPECT_EQ(table.rows, 228);
    EXPECT_FALSE(table.moreRows);
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(table.columns[i].name, c.shortened ? shortNames[i] : names[i]);
      EXPECT_EQ(table.columns[i].shortName, shortNames[i]);
    }
    // R's counts of NA: inst 1, ph.ecog 1, weight.loss 14, meal.cal 47.
    EXPECT_EQ(Missing(table.columns[0]), 1);
    EXPECT_EQ(Missing(table.columns[5]), 1);
    EXPECT_EQ(Missing(table.columns[9]), 14);
    EXPECT_EQ(Missing(table.columns[8]), 47);
    // The first record: 3, 306, dead, 74, male, ..., weight.loss NA.
    EXPECT_EQ(table.columns[1].values[0], StoredReal(306));
    // These formats hold numbers rather than text, yet numberText is filled, and a whole number
    // gets no decimals.
    EXPECT_EQ(table.columns[1].numberText[0], "306");
    EXPECT_EQ(table.columns[2].values[0], StoredReal(2));
    EXPECT_EQ(table.columns[4].values[0], StoredReal(2));
    EXPECT_EQ(table.columns[9].missing[0], 1);
    const ImportedColumn& sex = table.columns[4];
    if (c.labelled) {
      // The labels are in the order of their codes, so male with code 2 comes second.
      ASSERT_EQ(sex.labels.size(), 2u);
      EXPECT_EQ(sex.labels[0].label, "female");
      EXPECT_EQ(sex.labels[1].code, StoredReal(2));
      EXPECT_EQ(sex.labels[1].label, "male");
      StoredReal code = 0;
      ASSERT_TRUE(CodeOfLabel(table.columns[2], "dead", code));
      EXPECT_EQ(code, StoredReal(2));
      ASSERT_NE(LabelOfCode(table.columns[10], 4), nullptr);
      EXPECT_EQ(*LabelOfCode(table.columns[10], 4), "Scottsdale, AZ");
    } else {
      // Without labels the column still has its codes: the value 2 checked above holds for these
      // files too.
      EXPECT_TRUE(sex.labels.empty());
    }
  }
}

TEST(StatisticsFile, TheRecordLimitIsTold) {
  ImportedTable table;
  std::string problem;
  // Reading stops at 100 of the 228 records: the columns are cut to that length and moreRows tells
  // that others follow.
  ASSERT_TRUE(ReadStatisticsFile(DataPath("lung.dta"), ImportKind::Stata, 100, table, problem)) << problem;
  EXPECT_EQ(table.rows, 100);
  EXPECT_TRUE(table.moreRows);
  EXPECT_EQ(table.columns[1].values.size(), 100u);
}

TEST(StatisticsFile, AFileOfAnotherKindIsRefused) {
  ImportedTable table;
  std::string problem;
  // The kind passed in decides how the file is read, not its name, so a CSV file given as Stata
  // must fail.
  EXPECT_FALSE(ReadStatisticsFile(DataPath("lung.csv"), ImportKind::Stata, 5001, table, problem));
  // A position of 0 means that the message begins with this text; what follows it is left open.
  EXPECT_EQ(problem.rfind("the file cannot be read as a Stata file", 0), 0u) << problem;
  EXPECT_FALSE(ReadStatisticsFile(DataPath("no such file.sav"), ImportKind::Spss, 5001, table, problem));
  EXPECT_EQ(problem.rfind("the file cannot be read as a SPSS file", 0), 0u) << problem;
}

TEST(StatisticsFile, AMissingLibraryNamesTheDebianPackage) {
  // The library name is shared by all later readings, so it is set back before the messages are
  // checked. An ASSERT between the two calls could leave the test early and make other tests fail.
  UseReadStatLibrary("libreadstat-not-installed.so.1");
  ImportedTable table;
  std::string problem;
  EXPECT_FALSE(ReadStatisticsFile(DataPath("lung.dta"), ImportKind::Stata, 5001, table, problem));
  UseReadStatLibrary("libreadstat.so.1");
  EXPECT_NE(problem.find("libreadstat-not-installed.so.1"), std::string::npos) << problem;
  EXPECT_NE(problem.find("install the Debian package libreadstat1"), std::string::npos) << problem;
}

}  // namespace
