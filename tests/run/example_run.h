// A whole analysis of the example data as a user types it, in a scratch
// directory holding copies of the example data file and dictionary.
#pragma once

#include <filesystem>
#include <string>

#include "support/scratch_directory.h"
#include "support/golden.h"

// The first pass: the data file and its dictionary, the roles, no case
// selection, the run options with the report to the file REPORT.TXT, and
// all categories of DRUG with their labels.
inline const std::string kExampleFirstPass =
    "LEUKEMIA.DAT\r" "LEUKEMIA.DIC\r"
    "WEEKS\r" "RELAPSE\r" "1\r" "DRUG\r" "PATIENT\r"
    "N"
    "6-MP VERSUS PLACEBO\r" "20\r" "WEEKS\r"
    "F" "REPORT.TXT\r"
    "\r\r\r\r"
    "A" "6-MP\r" "PLACEBO\r";

// A later pass on the same file: every answer the default, the report
// file overwritten.
inline const std::string kExampleLaterPass =
    "\r\r\r\r\r" "\r" "\r\r\r" "\r" "REPORT.TXT\r" "Y" "\r\r\r\r" "A" "6-MP\r" "PLACEBO\r";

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
