// A whole analysis of the example data as a user types it, in a scratch
// directory holding copies of the example data file and dictionary.
#pragma once

#include <filesystem>
#include <string>

#include "support/dialog_keys.h"
#include "support/golden.h"
#include "support/scratch_directory.h"

// The example data file and its dictionary.
inline const DataSetAnswers kExampleDataSet = [] {
  DataSetAnswers answers;
  answers.dataFile = "LEUKEMIA.DAT\r";
  answers.dictionary = "LEUKEMIA.DIC\r";
  return answers;
}();

// The run options of a first pass on the example data: the roles, MST
// cutpoint 20, the period in weeks and the report to the file REPORT.TXT;
// the case selection and the title are left to the caller.
inline RunOptionAnswers ExampleRoles() {
  RunOptionAnswers answers;
  answers.time = "WEEKS\r";
  answers.response = "RELAPSE\r";
  answers.uncensoredCode = "1\r";
  answers.group = "DRUG\r";
  answers.id = "PATIENT\r";
  answers.cutpoint = "20\r";
  answers.period = "WEEKS\r";
  answers.destination = "F" "REPORT.TXT\r";
  return answers;
}

// The first pass: the data file and its dictionary, the roles, no case
// selection, the run options with the report to the file REPORT.TXT, and
// all categories of DRUG with their labels.
inline const std::string kExampleFirstPass = [] {
  RunOptionAnswers options = ExampleRoles();
  options.selectCases = "N";
  options.title = "6-MP VERSUS PLACEBO\r";
  return Keys(kExampleDataSet) + Keys(options) + "A" "6-MP\r" "PLACEBO\r";
}();

// The run options of a later pass on the same file: every answer the
// default, the report file overwritten.
inline const std::string kExampleLaterOptions = Keys(RunOptionAnswers{.destination = "\r" "REPORT.TXT\r" "Y"});

// A later pass: those run options, and both groups with their labels.
inline const std::string kExampleLaterPass = kExampleLaterOptions + "A" "6-MP\r" "PLACEBO\r";

// The key that closes the survival plot after the report.
inline const std::string kPlotKey = " ";

class ExampleDirectory : public ScratchDirectory {
 public:
  ExampleDirectory() {
    for (const char* name : {"leukemia.dat", "LEUKEMIA.DIC"}) {
      std::filesystem::copy_file(SourcePath(std::string("examples/") + name), std::filesystem::path(Path()) / name);
    }
  }
};
