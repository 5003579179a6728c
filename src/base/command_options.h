// What the command line asked of this run: one plain record, read by the
// run and the outputs it writes beside the report. Empty file names mean
// the output is not wanted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/case_table.h"

// The figure for a paper: a plain setting, filled by the command line (and
// by whatever else names a figure).
struct FigureSettings {
  std::string file;              // each pass's figure, .pdf, .svg or .png; empty for none
  bool confidenceBands = false;  // the pointwise 95% band of each curve
  double widthInches = 7;
  double heightInches = 5;
};

// The exponents (rho, gamma) of one Fleming-Harrington test.
struct ExponentPair {
  double rho = 0;
  double gamma = 0;
};

struct CommandOptions {
  bool help = false;
  bool version = false;
  bool overwrite = false;   // replace existing files without the overwrite question
  bool privateFiles = false;  // files created readable by their owner only
  int maxRecords = MaxCases;  // the records a data file may hold, and the case table's capacity
  bool maxRecordsGiven = false;  // by --max-records, over an analysis file's
  std::string recordFile;   // every key read, as a key script
  std::string plotFile;     // each pass's plot, .png or .svg
  std::string jsonFile;     // the result of each pass, one JSON object a line
  std::string csvFile;      // the curves' steps of each pass, as a CSV table
  std::string importFile;   // a file read as it comes, written as plain files
  std::string importTo;     // the name of those plain files, without ending
  std::string missing = "NA,.";  // the values of a CSV or TSV file that mean missing
  std::string missingCode;  // the number --import writes for a missing value
  std::string analysisFile;            // the answers, from an analysis file
  std::vector<std::string> settings;   // KEY=VALUE answers over the analysis's first pass
  std::string saveAnalysisFile;        // the answers given, written as an analysis file

  // The statistics beyond the report's: in the JSON, and in the report
  // with moreStatistics. Each text option is kept as typed beside its value.
  bool moreStatistics = false;
  std::vector<std::string> fhTexts;             // --fh, once a pair
  std::vector<ExponentPair> flemingHarrington;  // none given: (1, 0)
  std::string trendScoresText;
  std::vector<double> trendScores;  // empty: the group values
  std::string pairwiseTest;         // a test's name; empty: the log-rank
  std::string strataVariable;       // empty: not stratified
  FigureSettings figure;
};

extern CommandOptions commandOptions;

// A record limit as --max-records and an analysis file give it: digits
// only, from MaxCases to LargestCaseCapacity; false, `limit` unchanged,
// for anything else.
bool ParseRecordLimit(std::string_view text, int& limit);
