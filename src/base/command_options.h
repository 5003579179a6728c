// What the command line asked of this run: one plain record, read by the
// run and the outputs it writes beside the report. Empty file names mean
// the output is not wanted.
#pragma once

#include <string>

struct CommandOptions {
  bool help = false;
  bool version = false;
  bool overwrite = false;   // replace existing files without the overwrite question
  bool privateFiles = false;  // files created readable by their owner only
  std::string recordFile;   // every key read, as a key script
  std::string plotFile;     // each pass's plot, .png or .svg
  std::string jsonFile;     // the result of each pass, one JSON object a line
  std::string csvFile;      // the curves' steps of each pass, as a CSV table
  std::string importFile;   // a file read as it comes, written as plain files
  std::string importTo;     // the name of those plain files, without ending
  std::string missing = "NA,.";  // the values of a CSV or TSV file that mean missing
  std::string missingCode;  // the number --import writes for a missing value
};

extern CommandOptions commandOptions;
