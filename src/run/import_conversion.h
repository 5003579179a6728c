// `--import FILE --to NAME`: a file read as it comes, written as the
// plain files that every version of the program reads: NAME.DAT (one
// record a line, every value in full, text levels as their codes),
// NAME.DIC (the dictionary of the short names) and NAME.codes.csv (the
// codes of the text levels and value labels: variable, code, label).
#pragma once

#include <string>
#include <vector>

#include "base/case_table.h"

struct ImportConversion {
  std::string file;
  std::string to;
  std::vector<std::string> missingTokens;  // of a CSV or TSV file
  // The number written for a missing value; empty: a record with a
  // missing value is left out (and counted).
  std::string missingCode;
  bool overwrite = false;
  int maxRecords = MaxCases;  // the most records the file may hold
};

struct ConversionOutcome {
  int exitCode = 0;
  std::string report;   // for standard output: what was written, the names made short
  std::string problem;  // for standard error when the conversion failed
};

ConversionOutcome ConvertImportedFile(const ImportConversion& conversion);

// "NA,." as a token list; an empty text is no token.
std::vector<std::string> SplitMissingTokens(const std::string& text);
