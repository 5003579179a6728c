// The results of each pass as data beside the report: one JSON object a
// line (--json FILE) and the curves' steps as a CSV table (--csv FILE).
// Both files are replaced by the run's first pass and appended to by the
// later ones. A file that cannot be written is told on the screen at the
// closing question and on standard error at the end; the run goes on.
#pragma once

struct AnalysisResult;
struct PassCounts;

// Writes the pass to the files the command line named.
void WriteResultExports(const AnalysisResult& result, const PassCounts& counts);
// A new run: the next pass is the first again.
void ResetResultExports();
