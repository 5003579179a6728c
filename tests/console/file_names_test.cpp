/*
 * Checks how typed names are matched to real files: whether a name counts as an existing file, and
 * which spelling on disk it resolves to. Each test creates its files under relative names in a
 * fresh scratch directory, then queries them by relative or absolute path. The case tests need a
 * file system that tells upper from lower case.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "console/file_names.h"
#include "console_test_helpers.h"

namespace {

class FileNamesTest : public ::testing::Test {
 protected:
  ScratchDirectory scratch;
};

TEST_F(FileNamesTest, ExistingFilesAreFoundWhateverTheirAttributes) {
  WriteTextFile("plain.dat", "1 2 3\n");
  WriteTextFile(".hidden.dat", "1\n");
  WriteTextFile("locked.dat", "1\n");
  chmod("locked.dat", 0444);
  WriteTextFile("closed.dat", "1\n");
  // Mode 0 denies reading, so existence must not depend on opening the file.
  chmod("closed.dat", 0);
  EXPECT_TRUE(FileExists("plain.dat"));
  EXPECT_TRUE(FileExists(".hidden.dat"));
  EXPECT_TRUE(FileExists("locked.dat"));
  EXPECT_TRUE(FileExists("closed.dat"));
  EXPECT_TRUE(FileExists(scratch.Path() + "/plain.dat"));
}

TEST_F(FileNamesTest, TypedUpperCaseNamesFindFilesOfAnyCase) {
  std::filesystem::create_directory("Data");
  WriteTextFile("Data/leukemia.dat", "1\n");
  EXPECT_TRUE(FileExists("DATA/LEUKEMIA.DAT"));
  EXPECT_EQ(ResolveFileName("DATA/LEUKEMIA.DAT"), "Data/leukemia.dat");
  EXPECT_EQ(ResolveFileName("DATA/NEW.TXT"), "Data/NEW.TXT");  // a new file keeps the typed name
  // No directory matches OTHER, so the whole name stays as typed.
  EXPECT_EQ(ResolveFileName("OTHER/NEW.TXT"), "OTHER/NEW.TXT");
  EXPECT_EQ(ResolveFileName(scratch.Path() + "/DATA/LEUKEMIA.DAT"), scratch.Path() + "/Data/leukemia.dat");
}

TEST_F(FileNamesTest, AnExactNameWinsOverOneThatDiffersInCase) {
  WriteTextFile("REPORT.TXT", "upper\n");
  WriteTextFile("report.txt", "lower\n");
  EXPECT_EQ(ResolveFileName("REPORT.TXT"), "REPORT.TXT");
  EXPECT_EQ(ResolveFileName("Report.txt"), "REPORT.TXT");  // the same one on every run
}

TEST_F(FileNamesTest, WildcardsDirectoriesAndMissingNamesAreNoFile) {
  // These two files exist, so the refusal comes from the wildcard in the name, not from absence.
  WriteTextFile("a?b", "a file whose name holds a question mark\n");
  WriteTextFile("star*", "1\n");
  std::filesystem::create_directory("folder");
  EXPECT_FALSE(FileExists("a?b"));
  EXPECT_FALSE(FileExists("A?B"));
  EXPECT_FALSE(FileExists("star*"));
  EXPECT_FALSE(FileExists("*"));
  EXPECT_FALSE(FileExists("folder"));
  EXPECT_FALSE(FileExists("FOLDER"));
  EXPECT_FALSE(FileExists("missing.dat"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("folder/missing.dat"));
}

}  // namespace
