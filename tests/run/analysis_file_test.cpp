/*
 * Checks how analysis text and --set settings become a plan, what the plan answers to each
 * question, and how logged answers are written back as text. Most tests fill an AnalysisPlan
 * through ReadAnalysisText or LoadAnalysis and put Questions to a PlannedAnswers over it.
 * PassFromAnswers and AnalysisText run the other way, from an answer log to a pass to text, and
 * the round trips hold the two directions against each other. PlannedAnswers keeps a place among
 * the passes that the "pass" question moves on, so what comes back depends on the order of the
 * questions.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/program_end.h"
#include "console/answer_source.h"
#include "run/analysis_file.h"

namespace {

// The plan of `text`, which must read.
AnalysisPlan Plan(const std::string& text) {
  AnalysisPlan plan;
  std::string problem;
  // A fatal ASSERT_TRUE compiles only in a function returning void, so a text that does not read
  // is noted here and the test goes on with whatever the plan holds.
  EXPECT_TRUE(ReadAnalysisText(text, "a.toml", plan, problem)) << problem;
  return plan;
}

TEST(AnalysisFile, AFaultOfFormIsOneLineNamingTheFileAndTheKey) {
  const struct {
    const char* text;
    const char* problem;
  } cases[] = {
      {"titel = \"X\"", "a.toml: titel: unknown key"},
      {"title = 3", "a.toml: title: not a text in quotes"},
      {"mst_cutpoint = \"20\"", "a.toml: mst_cutpoint: not a number"},
      {"mst_cutpoint = inf", "a.toml: mst_cutpoint: not a number"},
      {"overwrite = \"yes\"", "a.toml: overwrite: neither true nor false"},
      {"dictionary_file = true", "a.toml: dictionary_file: neither a text in quotes nor false"},
      {"variables = [\"A\", 2]", "a.toml: variables: not a list of texts in quotes"},
      {"chosen_times = [1, \"2\"]", "a.toml: chosen_times: neither a list of numbers nor false"},
      {"report_destination = \"disk\"", "a.toml: report_destination: \"disk\" is none of screen printer file"},
      {"group_mode = \"All\"", "a.toml: group_mode: \"All\" is none of recode cutpoint select all"},
      {"restriction = {variable = \"A\", relation = \">=\"}", "a.toml: restriction: the restriction's value is not a number"},
      {"restriction = {variable = \"A\", relation = \"!=\", value = 1}",
       "a.toml: restriction: the restriction's relation is none of = <> >= <= < >"},
      {"restriction = {variable = \"A\", relation = \"=\", value = 1, extra = 2}",
       "a.toml: restriction: unknown key extra in the restriction"},
      {"restriction = true", "a.toml: restriction: neither a table {variable, relation, value} nor false"},
      {"cases_used = 1.5", "a.toml: cases_used: not a whole number"},
      {"pass = 1", "a.toml: pass: not a list of [[pass]] tables"},
      {"[[pass]]\ndata_file = \"B.DAT\"",
       "a.toml: pass.data_file: a later pass analyses the same data file; a new data file is a new run"},
      {"[[pass]]\nvariables = [\"A\", \"B\", \"C\"]",
       "a.toml: pass.variables: a later pass analyses the same data file; a new data file is a new run"},
      {"[[pass]]\ntitel = \"X\"", "a.toml: pass.titel: unknown key"},
      // The parser words its own errors; the file and the line are told with them.
      {"title = \"A\"\ntitle = \"B\"",
       "a.toml: line 2: Error while parsing key-value pair: cannot redefine existing string 'title'"},
      {"title = ", "a.toml: line 1: Error while parsing key-value pair: encountered end-of-file"},
      {"title = tru\ne", "a.toml: line 1: Error while parsing boolean: expected 'true', saw 'tru\\x0a'"},
      // No answer holds a character beyond ASCII, and bare ones trip the parser.
      {"# \xC3\xA9 in a comment line\ntitle = \"\xC3\xA9\"", "a.toml: line 2: a character beyond ASCII outside a comment line"},
      {"title = \xD2\x92", "a.toml: line 1: a character beyond ASCII outside a comment line"},
      // A line starting with # inside a multi-line text is no comment line.
      {"title = \"\"\"A\n# \xEF\xBB\xBB \\\n\"\"\"", "a.toml: line 2: a character beyond ASCII in a file with a multi-line text"},
      {"title = '''A\n# \xC3\xA9\n'''", "a.toml: line 2: a character beyond ASCII in a file with a multi-line text"},
  };
  for (const auto& c : cases) {
    AnalysisPlan plan;
    std::string problem;
    EXPECT_FALSE(ReadAnalysisText(c.text, "a.toml", plan, problem)) << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

TEST(AnalysisFile, SetAnswersGoOverTheFirstPassBeforeTheLaterOnesInherit) {
  // Unquoted text is taken as it stands and quoted text loses its quotes. A word from a fixed list
  // is answered by its letter, so select becomes S. dictionary_file=false gives an empty answer,
  // which is an answer all the same and not a missing one.
  const struct {
    std::vector<std::string> settings;
    const char* key;
    const char* answer;   // the first pass's answer to the key's value question
    const char* problem;  // instead, when the settings are refused
  } cases[] = {
      {{"data_file=b.dat"}, "data_file", "b.dat", ""},
      {{"title=2024"}, "title", "2024", ""},  // a text is a text, digits and all
      {{"title=\"QUOTED\""}, "title", "QUOTED", ""},
      {{"mst_cutpoint=30"}, "mst_cutpoint", "30", ""},
      {{"mst_cutpoint=0.1"}, "mst_cutpoint", "0.1", ""},
      {{"dictionary_file=false"}, "dictionary_file", "", ""},
      {{"group_mode=select"}, "group_mode", "S", ""},
      {{"title=A", "title=B"}, "title", "B", ""},  // the last one counts
      {{"titel=A"}, "", "", "--set: titel: unknown key"},
      {{"title"}, "", "", "--set: title: not KEY=VALUE"},
      {{"mst_cutpoint=ten"}, "", "", "--set: mst_cutpoint: \"ten\" is not a value"},
      {{"group_mode=some"}, "", "", "--set: group_mode: \"some\" is none of recode cutpoint select all"},
  };
  for (const auto& c : cases) {
    AnalysisPlan plan;
    std::string problem;
    const bool read = LoadAnalysis("", c.settings, plan, problem);
    EXPECT_EQ(problem, c.problem) << c.settings.back();
    // A refused case has no key to ask for; its message has been compared already.
    if (!read) continue;
    PlannedAnswers answers(plan);
    EXPECT_EQ(answers.Answer({c.key}), std::optional<std::string>(c.answer)) << c.settings.back();
  }
}

TEST(AnalysisFile, ALaterPassStartsFromTheAnswersBeforeIt) {
  // The top keys make the first pass and each [[pass]] table one more, three in all. The second
  // changes the cutpoint from 20 to 10 and the third inherits that 10, not the first pass's 20,
  // since a pass starts from the one just before it.
  const AnalysisPlan plan = Plan(
      "title = \"FIRST\"\nmst_cutpoint = 20\nrestriction = {variable = \"AGE\", relation = \">=\", value = 50}\n"
      "[[pass]]\nmst_cutpoint = 10\n"
      "[[pass]]\nrestriction = false\n");
  ASSERT_EQ(plan.passes.size(), 3u);
  PlannedAnswers answers(plan);
  // One row for each pass: title, cutpoint, whether there is a restriction, its variable and its
  // relation. The relation is answered by its place in = <> >= <= < >, so >= is 3. With
  // restriction = false the answer is N and the parts have no answer at all.
  const std::vector<std::vector<std::optional<std::string>>> expected = {
      {"FIRST", "20", "Y", "AGE", "3"},
      {"FIRST", "10", "Y", "AGE", "3"},
      {"FIRST", "10", "N", std::nullopt, std::nullopt},
  };
  for (std::size_t p = 0; p < expected.size(); ++p) {
    // These must be asked before the pass question that ends the loop body, because a Y there
    // moves the answers on to the next pass.
    EXPECT_EQ(answers.Answer({"title"}), expected[p][0]) << p;
    EXPECT_EQ(answers.Answer({"mst_cutpoint"}), expected[p][1]) << p;
    EXPECT_EQ(answers.Answer({"restriction", QuestionKind::Whether}), expected[p][2]) << p;
    EXPECT_EQ(answers.Answer({"restriction.variable"}), expected[p][3]) << p;
    EXPECT_EQ(answers.Answer({"restriction.relation"}), expected[p][4]) << p;
    // The closing question moves on while there is a pass to move to.
    EXPECT_EQ(answers.Answer({"pass", QuestionKind::Whether}), p + 1 < expected.size() ? "Y" : "N") << p;
  }
}

TEST(AnalysisFile, EachQuestionGetsItsAnswerAsItWouldBeTyped) {
  const AnalysisPlan plan = Plan(
      "variables = [\"ID\", \"TIME\", \"STATUS\"]\ndictionary_file = \"D.DIC\"\nsave_dictionary = \"d.dic\"\n"
      "plot_symbols = false\noverwrite = true\naxis_max_time = 60\nchosen_times = false\n"
      "report_destination = \"printer\"\ncutpoints = [10, 20]\nid_variable = \"\"\nuncensored_code = 1e30\n");
  PlannedAnswers answers(plan);
  // A list answers its count and its entries, numbered from 1; entry 4 of three variables has no
  // answer. D.DIC and d.dic differ in case alone and count as one file, so the dictionary is
  // answered as empty. An empty id_variable is an answer, while the title, which the text leaves
  // out, has none.
  const struct {
    Question question;
    std::optional<std::string> answer;
  } cases[] = {
      {{"variables", QuestionKind::Count}, "3"},
      {{"variables", 2}, "TIME"},
      {{"variables", 4}, std::nullopt},
      {{"dictionary_file"}, ""},  // the dictionary the run saves is not read
      {{"save_dictionary", QuestionKind::Whether}, "Y"},
      {{"plot_symbols"}, "Y"},  // "Switch off symbols?" Y: no symbols
      {{"overwrite"}, "Y"},
      {{"axis_max_time", QuestionKind::Whether}, "N"},  // "Automatic scaling?" N: the maximum follows
      {{"axis_max_time"}, "60"},
      {{"chosen_times", QuestionKind::Whether}, "Y"},  // "Print all time values?" Y
      {{"report_destination"}, "P"},
      {{"cutpoints", QuestionKind::Count}, "3"},  // the categories, one more than the cutpoints
      {{"cutpoints", 2}, "20"},
      {{"id_variable"}, ""},
      {{"uncensored_code"}, "1e+30"},
      {{"title"}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(answers.Answer(c.question), c.answer) << c.question.key << " " << c.question.entry;
  }
}

TEST(AnalysisFile, ARefusalNamesTheFileTheAnswerCameFrom) {
  AnalysisPlan plan;
  std::string problem;
  // This answer comes from a setting, so its refusal starts with --set; the questions without an
  // answer are laid to the plan's file.
  ASSERT_TRUE(LoadAnalysis("", {"time_variable=TIMEX"}, plan, problem)) << problem;
  // No file was read, so the name those messages carry is put in by hand.
  plan.fileName = "a.toml";
  PlannedAnswers answers(plan);
  const struct {
    bool missing;
    Question question;
    const char* line;
  } cases[] = {
      {false, {"time_variable"}, "--set: time_variable: no variable TIMEX"},
      {true, {"group_mode"},
       "a.toml: group_mode: not answered, and the question (Enter choice: (R)ecode, (C)utpoint, (S)elect or (A)ll "
       "categories?) has no default"},
      {true, {"labels", 3}, "a.toml: labels[3]: not answered, and the question (Label for category ... Label is? / "
                            "Label for category?) has no default"},
  };
  for (const auto& c : cases) {
    try {
      // Missing has to throw. Were it to return, Refuse would throw next with the text about
      // TIMEX, and the comparison with c.line would fail.
      if (c.missing) answers.Missing(c.question);
      answers.Refuse(c.question, "no variable TIMEX");
      ADD_FAILURE() << "the run went on";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exitCode, ExitCode::AnalysisStop);
      EXPECT_TRUE(end.namesFile);
      EXPECT_EQ(end.what, c.line);
    }
  }
}

// A pass's answers as the fields log them.
AnswerLog FirstPassLog() {
  // The log keeps what was typed, so some values differ from what a plan answers: 007 comes back
  // as 7 and -2.5E1 as -25. The count bounds a list, so the fourth variable, past a count of 3, is
  // dropped. The count logged for cutpoints is that of the categories: 3 stands for the two
  // cutpoints 10 and 20 and for three labels.
  return {{{"data_file", 0}, "H.DAT"},
          {{"dictionary_file", 0}, ""},
          {{"variables", QuestionKind::Count}, "3"},
          {{"variables", 1}, "TIME"},
          {{"variables", 2}, "STATUS"},
          {{"variables", 3}, "X \"Q\" \\"},
          {{"variables", 4}, "LEFT FROM A LONGER LIST"},
          {{"save_dictionary", QuestionKind::Whether}, "N"},
          {{"time_variable", 0}, "TIME"},
          {{"uncensored_code", 0}, "007"},
          {{"restriction", QuestionKind::Whether}, "Y"},
          {{"restriction.variable", 0}, "X"},
          {{"restriction.value", 0}, "-2.5E1"},
          {{"restriction.relation", 0}, "4"},
          {{"title", 0}, "A \"TITLE\""},
          {{"report_destination", 0}, "F"},
          {{"report_file", 0}, "R.TXT"},
          {{"overwrite", 0}, "Y"},
          {{"plot_symbols", 0}, "Y"},
          {{"axis_max_time", QuestionKind::Whether}, "N"},
          {{"axis_max_time", 0}, "40"},
          {{"chosen_times", QuestionKind::Whether}, "N"},
          {{"chosen_times", QuestionKind::Count}, "2"},
          {{"chosen_times", 1}, "0.5"},
          {{"chosen_times", 2}, "12"},
          {{"group_mode", 0}, "C"},
          {{"cutpoints", QuestionKind::Count}, "3"},
          {{"cutpoints", 1}, "10"},
          {{"cutpoints", 2}, "20"},
          {{"labels", 1}, "LOW"},
          {{"labels", 2}, "MID"},
          {{"labels", 3}, "HIGH"}};
}

TEST(AnalysisFile, SavedAnswersReadBackAsTheSamePasses) {
  AnswerLog second = FirstPassLog();
  // A later pass may not name a data file; the reader refuses pass.data_file.
  second.erase({"data_file", 0});
  // The parts of the restriction stay in the log, but the N decides: the pass read back has none.
  second[{"restriction", QuestionKind::Whether}] = "N";
  second[{"chosen_times", QuestionKind::Whether}] = "Y";
  second[{"group_mode", 0}] = "R";
  second[{"recode", 1}] = "1";
  second[{"recode", 2}] = "1";
  const std::vector<AnalysisPass> passes = {PassFromAnswers(FirstPassLog()), PassFromAnswers(second)};
  const std::string text = AnalysisText(passes);
  AnalysisPlan plan;
  std::string problem;
  ASSERT_TRUE(ReadAnalysisText(text, "saved.toml", plan, problem)) << problem << "\n" << text;
  ASSERT_EQ(plan.passes.size(), 2u);
  // Read back, the second pass holds what it inherits as well; written again, it names the same changes.
  EXPECT_EQ(AnalysisText(plan.passes), text);
  PlannedAnswers answers(plan);
  EXPECT_EQ(answers.Answer({"variables", QuestionKind::Count}), "3");
  EXPECT_EQ(answers.Answer({"variables", 3}), "X \"Q\" \\");
  EXPECT_EQ(answers.Answer({"uncensored_code"}), "7");
  EXPECT_EQ(answers.Answer({"restriction.value"}), "-25");
  EXPECT_EQ(answers.Answer({"restriction.relation"}), "4");
  EXPECT_EQ(answers.Answer({"plot_symbols"}), "Y");
  EXPECT_EQ(answers.Answer({"cutpoints", QuestionKind::Count}), "3");
  // The answers up to here are the first pass's. This Y moves on to the second, and the questions
  // below get its changes: no restriction, all times, and recoding in place of cutpoints.
  EXPECT_EQ(answers.Answer({"pass", QuestionKind::Whether}), "Y");
  EXPECT_EQ(answers.Answer({"restriction", QuestionKind::Whether}), "N");
  EXPECT_EQ(answers.Answer({"chosen_times", QuestionKind::Whether}), "Y");
  EXPECT_EQ(answers.Answer({"group_mode"}), "R");
  EXPECT_EQ(answers.Answer({"recode", 2}), "1");
  // Each key follows a comment naming its question.
  EXPECT_NE(text.find("# Name for Time variable ?\ntime_variable = \"TIME\"\n"), std::string::npos) << text;
}

// A real too large for a 64-bit integer must not be written as one: the file would not read back.
TEST(AnalysisFile, EveryNumberWrittenReadsBackAsTheSameAnswer) {
  // A signed 64-bit integer ends near 9.22e18 on either side of zero, so 1e19,
  // 10000000000164565683.5 and -9.3e18 lie beyond it, while -25 fits. 1.5e-300 and 1e300 try very
  // small and very large exponents.
  for (const char* number : {"0.1", "-25", "1e19", "10000000000164565683.5", "-9.3e18", "1.5e-300", "1e300"}) {
    const AnalysisPlan plan = Plan(std::string("mst_cutpoint = ") + number + "\nchosen_times = [" + number + "]\n");
    const std::string text = AnalysisText(plan.passes);
    AnalysisPlan again;
    std::string problem;
    ASSERT_TRUE(ReadAnalysisText(text, "saved.toml", again, problem)) << number << ": " << problem << "\n" << text;
    PlannedAnswers before(plan), after(again);
    // The answers are compared as text, as they would be typed, so a change in the digits shows
    // even where the values are close.
    EXPECT_EQ(after.Answer({"mst_cutpoint"}), before.Answer({"mst_cutpoint"})) << number;
    EXPECT_EQ(after.Answer({"chosen_times", 1}), before.Answer({"chosen_times", 1})) << number;
    EXPECT_EQ(AnalysisText(again.passes), text) << number;
  }
}

TEST(AnalysisFile, TheResultsSettingsGetTheAnswersAsJson) {
  const AnalysisPass pass = PassFromAnswers(FirstPassLog());
  // The pass answers N to saving the dictionary and never came to the recode question; both give
  // null. Relation 4 is told as its sign <=, the value as the number -25, and the quotes in the
  // title are escaped.
  const struct {
    const char* key;
    const char* json;
  } cases[] = {
      {"save_dictionary", "null"},
      {"restriction", "{\"variable\":\"X\",\"relation\":\"<=\",\"value\":-25}"},
      {"cutpoints", "[10, 20]"},
      {"labels", "[\"LOW\", \"MID\", \"HIGH\"]"},
      {"title", "\"A \\\"TITLE\\\"\""},
      {"recode", "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(AnswerJsonOrNull(pass, c.key), c.json) << c.key;
}

}  // namespace
