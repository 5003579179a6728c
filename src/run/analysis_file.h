// Analysis files: the answers of a run written down, one TOML key an
// answer, read back so that the same dialogs answer themselves. The top
// level is the first pass and each [[pass]] table a further pass, starting
// from the answers of the pass before. The keys are those of the results'
// settings. The reader checks the file's form (keys, types, names of
// choices); the dialogs check its answers as they would typed ones.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/answer_source.h"

struct ImportedData;

// One answer of the file: text, a number, true or false, a list, or the
// restriction's table.
struct AnswerValue {
  enum class Kind { Text, Number, Flag, List, Table };
  Kind kind = Kind::Text;
  std::string text;    // a text, or a number as written (shortest form)
  bool flag = false;
  std::vector<AnswerValue> items;
  std::map<std::string, AnswerValue, std::less<>> fields;
  std::string origin;  // the file it came from, or "--set"
};

using AnalysisPass = std::map<std::string, AnswerValue, std::less<>>;

struct AnalysisPlan {
  std::string fileName;  // the analysis file, as named
  std::vector<AnalysisPass> passes;
};

// Reads the text of an analysis file named `fileName` into `plan`, each
// pass holding the answers it inherits; false with the stop's line
// (FILE: KEY: why) in `problem`.
bool ReadAnalysisText(std::string_view text, const std::string& fileName, AnalysisPlan& plan, std::string& problem);
// The same from the file itself, the --set answers (KEY=VALUE) put over
// its first pass before the later passes inherit them. An empty `path`
// makes a plan of the --set answers alone.
bool LoadAnalysis(const std::string& path, const std::vector<std::string>& settings, AnalysisPlan& plan,
                  std::string& problem);

// The plan as the run's answer source: each question is answered from the
// current pass, and the closing question moves on to the next pass.
class PlannedAnswers : public AnswerSource {
 public:
  explicit PlannedAnswers(AnalysisPlan plan) : plan_(std::move(plan)) {}
  std::optional<std::string> Answer(const Question& question) override;
  [[noreturn]] void Refuse(const Question& question, const std::string& why) override;
  [[noreturn]] void Missing(const Question& question) override;
  // The data of the passes, whose names and levels the answers may give;
  // null: none read as it comes.
  void ReadDataOf(const ImportedData* imported) { imported_ = imported; }

 private:
  const AnswerValue* Find(std::string_view key) const;
  AnalysisPlan plan_;
  std::size_t pass_ = 0;
  const ImportedData* imported_ = nullptr;
};

// The answers of one pass as logged by the fields, as values of the
// analysis file's keys (those the pass was not asked are absent).
AnalysisPass PassFromAnswers(const AnswerLog& answers);
// An analysis file of the passes: the first at the top level, each later
// one as a [[pass]] table of the answers that changed; every key with a
// comment naming its question as the screen shows it.
std::string AnalysisText(const std::vector<AnalysisPass>& passes);
// Writes AnalysisText(passes) to `path`, replacing it whole or not at all;
// a failure is noted as an output failure of the run.
void SaveAnalysis(const std::string& path, const std::vector<AnalysisPass>& passes);
// A value as JSON, for the results' settings.
std::string AnswerJson(const AnswerValue& value);
// The text of a key of the pass as JSON, or null when it is absent or no.
std::string AnswerJsonOrNull(const AnalysisPass& pass, std::string_view key);
