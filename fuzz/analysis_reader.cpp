// The analysis file reader on any text: it either takes the file or
// refuses it with one line that names the file first; a file it takes is
// answered question by question without a fault, and written out again it
// reads back as the same passes and is written the same way. An answer
// that its question refuses stops the run with one line naming the file.
#include <string>
#include <string_view>

#include "base/program_end.h"
#include "console/answer_source.h"
#include "fuzz_support.h"
#include "run/analysis_file.h"

namespace {

// Every question of a pass's keys, as the dialogs ask them.
void AskEverything(PlannedAnswers& answers) {
  static constexpr std::string_view kKeys[] = {
      "data_file", "dictionary_file", "variables", "save_dictionary", "time_variable", "response_variable",
      "uncensored_code", "group_variable", "id_variable", "restriction", "restriction.variable",
      "restriction.value", "restriction.relation", "title", "mst_cutpoint", "time_period", "report_destination",
      "report_file", "overwrite", "plot_symbols", "axis_max_time", "chosen_times", "group_mode", "recode",
      "cutpoints", "select", "labels"};
  for (std::string_view key : kKeys) {
    for (int entry : {QuestionKind::Whether, QuestionKind::Count, QuestionKind::Value, 1, 2, 7}) {
      answers.Answer({key, entry});
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  AnalysisPlan plan;
  std::string problem;
  if (!ReadAnalysisText(text, "a.toml", plan, problem)) {
    FUZZ_CHECK(problem.starts_with("a.toml: "), "a refusal that does not name the file: " + problem);
    FUZZ_CHECK(problem.find('\n') == std::string::npos, "a refusal of more than one line: " + problem);
    return 0;
  }
  FUZZ_CHECK(!plan.passes.empty(), "a file taken without a pass");
  const std::string written = AnalysisText(plan.passes);
  AnalysisPlan again;
  FUZZ_CHECK(ReadAnalysisText(written, "saved.toml", again, problem), "the written file refused: " + problem);
  FUZZ_CHECK(again.passes.size() == plan.passes.size(), "the written file has other passes");
  FUZZ_CHECK(AnalysisText(again.passes) == written, "the written file reads back as other answers");
  PlannedAnswers answers(plan);
  SetAnswerSource(&answers, false);  // as a run installs it, so that a refusal names the file
  try {
    for (std::size_t pass = 0; pass < plan.passes.size(); ++pass) {
      AskEverything(answers);
      const std::optional<std::string> another = answers.Answer({"pass", QuestionKind::Whether});
      FUZZ_CHECK(another == (pass + 1 < plan.passes.size() ? "Y" : "N"), "the closing question's answer");
    }
  } catch (const ProgramEnd& end) {
    // An answer the question cannot take (a level's text for a file without levels) stops the run on the file.
    FUZZ_CHECK(end.exitCode == ExitCode::AnalysisStop, "a stop with exit code " + std::to_string(end.exitCode));
    FUZZ_CHECK(end.namesFile && end.what.starts_with("a.toml: "), "a stop that does not name the file: " + end.what);
    FUZZ_CHECK(end.what.find('\n') == std::string::npos, "a stop of more than one line: " + end.what);
  }
  SetAnswerSource(nullptr, false);
  return 0;
}
