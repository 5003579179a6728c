// The results of each pass as data beside the report: one JSON object a
// line (--json FILE) and the curves' steps as a CSV table (--csv FILE).
// Both files are replaced by the run's first pass and appended to by the
// later ones. A file that cannot be written is told on the screen at the
// closing question and on standard error at the end; the run goes on.
#pragma once

#include <string>

struct AnalysisResult;
struct PassCounts;

// The pass's JSON object, on one line with its line end. `pass` counts the
// passes of the run that wrote a report, from 1.
std::string PassJson(const AnalysisResult& result, const PassCounts& counts, int pass);
// The CSV header row and the pass's rows, each with its CR LF.
std::string CsvHeader();
std::string PassCsvRows(const AnalysisResult& result, int pass);

// Writes the pass to the files the command line named.
void WriteResultExports(const AnalysisResult& result, const PassCounts& counts);
// A new run: the next pass is the first again.
void ResetResultExports();
