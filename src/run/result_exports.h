// The results of each pass as data beside the report: one JSON object a
// line (--json FILE) and the curves' steps as a CSV table (--csv FILE).
// Both files are replaced by the run's first pass and appended to by the
// later ones. A file that cannot be written is told on the screen at the
// closing question and on standard error at the end; the run goes on.
#pragma once

#include <string>

struct AnalysisResult;
struct PassCounts;

// What the run has exported so far: each file is written whole with every
// pass, so it holds all the run's passes. A new run starts from none.
struct ResultExports {
  int passes = 0;  // the passes exported, from 1
  std::string json;
  std::string csv;
};

// Writes the pass to the files the command line named.
void WriteResultExports(ResultExports& exports, const AnalysisResult& result, const PassCounts& counts);
