/*
 * Turns one finished pass into a line of JSON and a block of CSV rows, and writes them to the
 * files named by the command options. WriteResultExports numbers the pass, builds the text and
 * hands it to WriteExport, which adds it to the run's text in ResultExports and writes the file
 * again from the start. The JSON is built bottom up: small functions return finished JSON text,
 * and JsonObject and Array join it without looking inside. The same ResultExports must be passed
 * for each pass of a run, as it holds the pass count and the earlier passes' text.
 */
#include "run/result_exports.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "base/run_settings.h"
#include "base/build_settings.h"
#include "base/command_options.h"
#include "base/program_end.h"
#include "console/answer_source.h"
#include "console/output_file.h"
#include "console/output_system.h"
#include "estimation/analysis_result.h"
#include "run/analysis_file.h"
#include "report/front_page.h"

namespace {

// ---- Text forms --------------------------------------------------------

// The shortest decimal that reads back as the same value in its own type:
// the stored number unrounded, without the digits of a wider type it is
// held in. JSON has no form for a value that is not finite.
std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  // The shortest form of a double takes at most 24 characters, so the conversion cannot run out of
  // room. to_chars writes no terminating zero, hence the string is built from the start and the
  // returned end.
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Chosen for a real type whose RealTraits offers ShortestText. A plain double still takes the
// overload above, since a non-template wins when both match equally well.
template <typename Real>
std::string Number(Real value)
  requires requires { RealTraits<Real>::ShortestText(value); }
{
  if (!std::isfinite(static_cast<double>(value))) return "null";
  return RealTraits<Real>::ShortestText(value);
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      // The cast below matters where char is signed: byte 0xE9 would be -23 there, count as less
      // than 0x20 and be escaped as a control character.
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      quoted += escaped;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// Variables are numbered from 1; index 0 stands for no variable chosen and gives a bare null, not
// a quoted name.
std::string VariableName(const RunSettings& settings, int index) {
  return index == 0 ? "null" : Quoted(settings.variableName[index]);
}

// File leaves the switch and shares the final return, which also gives every path a value.
std::string_view DestinationText(ReportDestination destination) {
  switch (destination) {
    case ReportDestination::Screen: return "screen";
    case ReportDestination::Printer: return "printer";
    case ReportDestination::File: break;
  }
  return "file";
}

// Builds one object: `Add` appends a member whose value is JSON already.
class JsonObject {
 public:
  // Only the name is quoted here; `json` goes in as it stands, so text values must pass through
  // Quoted first. Names are not checked for duplicates, and members keep the order in which they
  // were added.
  JsonObject& Add(std::string_view name, const std::string& json) {
    text_ += (text_.empty() ? "{" : ",") + Quoted(name) + ":" + json;
    return *this;
  }
  // The closing brace is put on the returned copy, not on text_, so an object can be read and
  // still be added to. With no members, text_ lacks even its opening brace, hence the separate
  // "{}".
  std::string Text() const { return text_.empty() ? "{}" : text_ + "}"; }

 private:
  std::string text_;
};

// Joins the converted items in order; an empty vector gives "[]". `convert` must return finished
// JSON as a std::string.
template <typename Item, typename Convert>
std::string Array(const std::vector<Item>& items, Convert convert) {
  std::string text = "[";
  // Before the first item the text is just "[", size 1, so no comma is written; after that it is
  // longer and each item gets one.
  for (const Item& item : items) text += (text.size() > 1 ? "," : "") + convert(item);
  return text + "]";
}

std::string Bool(bool value) { return value ? "true" : "false"; }

// ---- The pass's object -------------------------------------------------

std::string_view GroupModeText(GroupMode mode) {
  switch (mode) {
    case GroupMode::Recode: return "\"recode\"";
    case GroupMode::Cutpoint: return "\"cutpoint\"";
    case GroupMode::Select: return "\"select\"";
    case GroupMode::AllCategories: return "\"all\"";
    case GroupMode::None: break;
  }
  return "null";
}

// Describes how the pass was set up and how many cases it used. Members that do not apply are
// written as null instead of being dropped, apart from the imported names, their missing-value
// count and the missing tokens, which appear only for runs that have them. Cases meeting the
// specifications include those with invalid times: 95 used and 5 invalid give 100.
std::string SettingsJson(const RunSettings& run, int caseCount, const PassCounts& counts) {
  // The answers beyond the analysis state, as the dialogs took them.
  const AnalysisPass answers = PassFromAnswers(PassAnswers());
  const auto overwrite = answers.find("overwrite");
  // Either source is enough: the command-line option for the run or the flag in this pass's own
  // answer. The end test must come before `second` is read, as the answer may be absent.
  const bool replaced = commandOptions.overwrite || (overwrite != answers.end() && overwrite->second.flag);
  // Element 0 of the name array is not a variable, so the range starts at 1; with 3 variables it
  // copies elements 1 to 3.
  std::vector<std::string> names(run.variableName + 1, run.variableName + 1 + run.variableCount);
  std::vector<StoredReal> chosen;
  // When all times are printed the list stays empty and the member becomes null, which readers can
  // tell from "[]", a request for chosen times with none given.
  if (!run.printAllTimes) chosen.assign(run.chosenTime + 1, run.chosenTime + 1 + run.chosenTimeCount);
  JsonObject restriction;
  // Index 0 names no variable, so the three members are added only for a real one. A restriction
  // switched on without a variable is written as "{}", and one switched off as null.
  if (run.restrictCases && run.restrictionVariable != 0) {
    restriction.Add("variable", VariableName(run, run.restrictionVariable))
        .Add("relation", Quoted(RelationSymbol(run.relationOperator)))
        .Add("value", Number(run.restrictionValue));
  }
  JsonObject json;
  json.Add("data_file", Quoted(run.dataFileName))
      .Add("dictionary_file", run.dictionaryName.empty() ? "null" : Quoted(run.dictionaryName))
      .Add("variables", Array(names, [](const std::string& name) { return Quoted(name); }))
      .Add("save_dictionary", AnswerJsonOrNull(answers, "save_dictionary"))
      .Add("time_variable", VariableName(run, run.timeVariable))
      .Add("response_variable", VariableName(run, run.responseVariable))
      .Add("uncensored_code", Number(run.uncensoredCode))
      .Add("group_variable", VariableName(run, run.groupVariable))
      .Add("id_variable", VariableName(run, run.idVariable))
      .Add("restriction", run.restrictCases ? restriction.Text() : "null")
      .Add("title", Quoted(run.title))
      .Add("time_period", Quoted(run.timePeriod))
      .Add("mst_cutpoint", Number(run.mstCutpoint))
      .Add("report_destination", Quoted(DestinationText(run.outputDestination)))
      .Add("report_file", run.outputDestination == ReportDestination::File ? Quoted(run.outputName) : "null")
      .Add("axis_max_time", run.manualTimeAxis ? Number(run.axisMaxTime) : "null")
      .Add("chosen_times", run.printAllTimes ? "null" : Array(chosen, [](StoredReal t) { return Number(t); }))
      .Add("plot_symbols", Bool(run.plotSymbols))
      .Add("overwrite", Bool(replaced))
      .Add("group_mode", std::string(GroupModeText(counts.groupMode)))
      .Add("recode", AnswerJsonOrNull(answers, "recode"))
      .Add("cutpoints", AnswerJsonOrNull(answers, "cutpoints"))
      .Add("select", AnswerJsonOrNull(answers, "select"))
      .Add("labels", AnswerJsonOrNull(answers, "labels"))
      .Add("cases_in_file", std::to_string(counts.recordsRead))
      .Add("cases_meeting_specifications", std::to_string(caseCount + counts.invalidTimes))
      .Add("cases_with_invalid_times", std::to_string(counts.invalidTimes))
      .Add("cases_used", std::to_string(caseCount));
  // A file read as it comes: its own names beside the short ones, the
  // records left out for a missing value, and for a CSV or TSV file the
  // values that meant missing.
  if (run.importedNames) {
    // The original and short names sit in two parallel arrays, so the indices are collected first
    // and each one fetches its pair.
    std::vector<int> indices;
    for (int i = 1; i <= run.variableCount; ++i) indices.push_back(i);
    json.Add("variable_names", Array(indices, [&run](int i) {
                   return JsonObject()
                       .Add("name", Quoted(run.originalName[i]))
                       .Add("short_name", Quoted(run.variableName[i]))
                       .Text();
                 }))
        .Add("cases_with_missing_values", std::to_string(counts.missingValues));
  }
  // Tested apart from importedNames, since this list has a condition of its own. An empty list of
  // tokens is still written, as "[]".
  if (run.missingTokens) json.Add("missing", Array(*run.missingTokens, Quoted));
  return json.Text();
}

// An identification, when the run has an identification variable.
std::string Id(bool hasId, StoredReal id) { return hasId ? Number(id) : "null"; }

// Censored rows keep their time, counts and identification; a null survival there means not
// printed, not zero.
std::string ProductLimitRowJson(const ProductLimitRow& row, bool hasId) {
  // The table prints S and SE at failures only.
  return JsonObject()
      .Add("time", Number(row.time))
      .Add("censored", Bool(row.censored))
      .Add("survival", row.censored ? "null" : Number(row.survival))
      .Add("std_err", row.censored ? "null" : Number(row.error))
      .Add("cumulative_failures", std::to_string(row.failures))
      .Add("at_risk_after", std::to_string(row.casesAfter))
      .Add("id", Id(hasId, row.id))
      .Text();
}

// The columns of a curve's step, in the order of the JSON members and the
// CSV fields; a value of "null" is an empty CSV field.
struct StepColumn {
  std::string_view name;
  // A plain function pointer: the lambdas in the table capture nothing, so they convert to it and
  // the table can be constexpr. A column can therefore use only the step it is given.
  std::string (*value)(const SurvivalStep& step);
};

// StepJson, CsvHeader and PassCsvRows all walk this table, so a column added, moved or renamed
// here changes the JSON and the CSV together and the header stays in line with the rows. Both
// confidence limits hang on the one hasInterval flag.
constexpr StepColumn kStepColumns[] = {
    {"time", [](const SurvivalStep& s) { return Number(s.time); }},
    {"n_risk", [](const SurvivalStep& s) { return std::to_string(s.casesAtOrAfter); }},
    {"n_event", [](const SurvivalStep& s) { return std::to_string(s.events); }},
    {"n_censor", [](const SurvivalStep& s) { return std::to_string(s.censored); }},
    {"surv", [](const SurvivalStep& s) { return Number(s.survival); }},
    {"std_err", [](const SurvivalStep& s) { return Number(s.error); }},
    {"conf_low", [](const SurvivalStep& s) { return s.hasInterval ? Number(s.confLow) : std::string("null"); }},
    {"conf_high", [](const SurvivalStep& s) { return s.hasInterval ? Number(s.confHigh) : std::string("null"); }},
    {"cumhaz", [](const SurvivalStep& s) { return Number(s.cumulativeHazard); }},
    {"std_cumhaz", [](const SurvivalStep& s) { return Number(s.hazardError); }},
};

std::string StepJson(const SurvivalStep& step) {
  JsonObject object;
  for (const StepColumn& column : kStepColumns) object.Add(column.name, column.value(step));
  return object.Text();
}

// Levels and the arrays beside them are indexed from 1. A null `limits` leaves conf_low and
// conf_high out altogether, while limits that were computed but not reached are written as null.
std::string QuantilesJson(const QuantileEstimates& quantiles, const QuantileLimits* limits) {
  std::string text = "[";
  for (int m = 1; m <= QuantileLevels; ++m) {
    JsonObject object;
    // The level is held in quarters, so 1 becomes 0.25 and 3 becomes 0.75; dividing by 4.0 keeps
    // the fraction.
    object.Add("level", Number(LevelQuarters(m) / 4.0))
        .Add("time", quantiles.found[m] ? Number(quantiles.time[m]) : "null");
    if (limits) {
      object.Add("conf_low", limits->lowFound[m] ? Number(limits->low[m]) : "null")
          .Add("conf_high", limits->highFound[m] ? Number(limits->high[m]) : "null");
    }
    text += (m > 1 ? "," : "") + object.Text();
  }
  return text + "]";
}

// For a chosen time before the first observed one there is no case to identify, so the id is null
// even when the run has an identification variable. The other members are still taken from the
// row.
std::string ChosenTimeRowJson(const ChosenTimeRow& row, bool hasId) {
  return JsonObject()
      .Add("chosen_time", Number(row.chosenTime))
      .Add("before_first_time", Bool(row.beforeFirstTime))
      .Add("time", Number(row.time))
      .Add("censored", Bool(row.censored))
      .Add("survival", Number(row.survival))
      .Add("std_err", Number(row.error))
      .Add("cumulative_failures", std::to_string(row.failures))
      .Add("at_risk_after", std::to_string(row.casesAfter))
      .Add("id", row.beforeFirstTime ? "null" : Id(hasId, row.id))
      .Text();
}

std::string MeanRowJson(const MeanSurvivalRow& row) {
  return JsonObject().Add("mean", Number(row.mean)).Add("limit", Number(row.limit)).Add("std_err", Number(row.error)).Text();
}

// `number` is the group's position counted from 1, the same number the CSV rows and the pairwise
// tests use. `limits` may be null and is passed on to QuantilesJson as it is.
std::string GroupJson(const RunSettings& settings, const GroupEstimates& group, int number,
                      const QuantileLimits* limits) {
  const ProductLimitEstimates& estimates = group.productLimit;
  // The lambdas below copy this flag so that each row can choose between its id and null; the rows
  // themselves do not know whether the run has an identification variable.
  const bool hasId = settings.idVariable != 0;
  return JsonObject()
      .Add("group", std::to_string(number))
      .Add("label", Quoted(group.label))
      .Add("value", Number(group.value))
      .Add("product_limit",
           Array(estimates.rows, [hasId](const ProductLimitRow& row) { return ProductLimitRowJson(row, hasId); }))
      .Add("steps", Array(group.steps, StepJson))
      .Add("quantiles", QuantilesJson(estimates.quantiles, limits))
      .Add("chosen_time_rows",
           settings.printAllTimes
               ? "null"
               : Array(estimates.chosenTimeRows, [hasId](const ChosenTimeRow& row) { return ChosenTimeRowJson(row, hasId); }))
      .Add("mean_survival", JsonObject()
                                .Add("to_last_time", MeanRowJson(group.meanSurvival.lastObservation))
                                .Add("to_cutpoint", MeanRowJson(group.meanSurvival.cutpoint))
                                .Add("to_common_limit", MeanRowJson(group.meanSurvival.comparison))
                                .Text())
      .Text();
}

std::string SummaryRowJson(const SummaryRow& row, bool total) {
  JsonObject object;
  // The total covers all groups and so has neither a label nor a group value; the members are
  // omitted, not null.
  if (!total) object.Add("label", Quoted(row.label)).Add("value", Number(row.groupValue));
  return object.Add("cases", std::to_string(row.total))
      .Add("failures", std::to_string(row.uncensored))
      .Add("censored", std::to_string(row.censored))
      .Add("percent_failures", Number(row.percentUncensored))
      .Add("percent_censored", Number(row.percentCensored))
      .Add("person_time", Number(row.personTime))
      .Add("failure_rate", Number(row.rate))
      .Text();
}

std::string TestJson(const TestStatisticResult& test) {
  // A test that was not computed, or whose result is singular, has no figures to give. The two
  // flags are written beside the nulls so a reader can tell which of the cases it was.
  const bool has = test.computed && !test.singular;
  return JsonObject()
      .Add("computed", Bool(test.computed))
      .Add("singular", Bool(test.singular))
      .Add("statistic", has ? Number(test.statistic) : "null")
      .Add("df", has ? std::to_string(test.df) : "null")
      .Add("p_value", has ? Number(test.exactPValue) : "null")
      .Text();
}

// ---- The further tests ---------------------------------------------------

std::string Vector(const TestVector& v, int n) {
  // Elements are read from 1 to n with the call operator, not from 0. The comma goes before each
  // element but the first, and n = 0 gives "[]".
  std::string text = "[";
  for (int s = 1; s <= n; ++s) text += (s > 1 ? "," : "") + Number(v(s));
  return text + "]";
}

// Writes the n by n part row by row, each row an array of its own: for n = 2 the result is
// [[a(1,1),a(1,2)],[a(2,1),a(2,2)]].
std::string Matrix(const TestMatrix& a, int n) {
  std::string text = "[";
  for (int s = 1; s <= n; ++s) {
    text += s > 1 ? ",[" : "[";
    for (int l = 1; l <= n; ++l) text += (l > 1 ? "," : "") + Number(a(s, l));
    text += "]";
  }
  return text + "]";
}

// A trend that was not computed is null as a whole. A singular one keeps its object with the
// scores and df, and only the statistic, p-value and z become null.
std::string TrendJson(const TrendTest& trend) {
  if (!trend.computed) return "null";
  const bool has = !trend.test.singular;
  return JsonObject()
      .Add("scores", Array(trend.scores, [](double v) { return Number(v); }))
      .Add("statistic", has ? Number(trend.test.statistic) : "null")
      .Add("df", "1")
      .Add("p_value", has ? Number(trend.test.exactPValue) : "null")
      .Add("z", has ? Number(trend.z) : "null")
      .Text();
}

// The statistic, df and p-value need a computed test that is not singular, but the vectors and the
// matrix need only a computed one. A singular test thus still shows the figures it came from.
std::string KSampleJson(const KSampleTest& row) {
  const TestStatisticResult& test = row.test;
  const bool has = test.computed && !test.singular;
  JsonObject object;
  object.Add("name", Quoted(row.request.weight->name));
  // rho and gamma are written only for weights that take parameters, so other tests lack these
  // members.
  if (row.request.weight->parameterized) {
    object.Add("rho", Number(row.request.parameters.rho)).Add("gamma", Number(row.request.parameters.gamma));
  }
  const int k = row.groups;
  // The vectors and the matrix are all cut to k, the row's own group count, so their entries line
  // up by group.
  return object.Add("computed", Bool(test.computed))
      .Add("singular", Bool(test.singular))
      .Add("statistic", has ? Number(test.statistic) : "null")
      .Add("df", has ? std::to_string(test.df) : "null")
      .Add("p_value", has ? Number(test.exactPValue) : "null")
      .Add("observed", test.computed ? Vector(row.observed, k) : "null")
      .Add("expected", test.computed ? Vector(row.expected, k) : "null")
      .Add("score", test.computed ? Vector(row.score, k) : "null")
      .Add("variance", test.computed ? Matrix(row.variance, k) : "null")
      .Add("trend", TrendJson(row.trend))
      .Text();
}

std::string PairwiseJson(const PairwiseTest& pair, const AnalysisResult& result, std::string_view test) {
  // One flag decides all the figures: a pair without adjusted p-values shows null for its
  // statistic and plain p-value too.
  const bool has = pair.adjusted;
  // Group numbers in a pair count from 1 and the vector from 0, so group 2 reads element 1. A pair
  // numbered 0 would wrap to a huge index, hence first and second must be at least 1.
  const auto value = [&result](int g) { return Number(result.groups[static_cast<std::size_t>(g - 1)].value); };
  return JsonObject()
      .Add("groups", "[" + std::to_string(pair.first) + "," + std::to_string(pair.second) + "]")
      .Add("values", "[" + value(pair.first) + "," + value(pair.second) + "]")
      .Add("test", Quoted(test))
      .Add("statistic", has ? Number(pair.test.statistic) : "null")
      .Add("df", "1")
      .Add("p_value", has ? Number(pair.test.exactPValue) : "null")
      .Add("p_holm", has ? Number(pair.holm) : "null")
      .Add("p_bh", has ? Number(pair.benjaminiHochberg) : "null")
      .Add("p_bonferroni", has ? Number(pair.bonferroni) : "null")
      .Text();
}

// Uses KSampleJson for its rows, so a stratified test has the same members as an unstratified one
// and a change there reaches both.
std::string StratifiedJson(const FurtherStatistics& further) {
  if (!further.stratified) return "null";
  return JsonObject()
      .Add("variable", Quoted(further.strata.variable))
      .Add("strata", std::to_string(further.strata.strata))
      .Add("k_sample", Array(further.strata.kSample, KSampleJson))
      .Text();
}

// The report's tests, each in an object of its own by the name of its row,
// then the further tests when they were computed.
std::string TestsJson(const AnalysisResult& result) {
  JsonObject object;
  for (const KSampleTest& row : result.tests.kSample) {
    // The key becomes the member's name, so a weight without one is left out here; it can still
    // appear by name in the k_sample array below.
    if (!row.request.weight->jsonKey.empty()) object.Add(row.request.weight->jsonKey, TestJson(row.test));
  }
  const FurtherStatistics& further = result.further;
  // Without the further tests the object ends here, and k_sample, pairwise and stratified are
  // absent instead of null.
  if (!further.computed) return object.Text();
  // With no weight set for the pairs, the test is named log-rank.
  const std::string_view pairTest = further.pairwiseWeight ? further.pairwiseWeight->name : "log-rank";
  return object.Add("k_sample", Array(further.kSample, KSampleJson))
      .Add("pairwise", Array(further.pairwise,
                             [&](const PairwiseTest& pair) { return PairwiseJson(pair, result, pairTest); }))
      .Add("stratified", StratifiedJson(further))
      .Text();
}

// ---- Files -------------------------------------------------------------

// Adds the pass's `text` to the file, written whole with every pass so far
// (the run's first pass replaces what was there); a failure is told on the
// screen later and on standard error at the end, and leaves the file as
// the pass before wrote it.
void WriteExport(std::string& written, const std::string& path, std::string_view kind, const std::string& text,
                 int pass) {
  // Added before the attempt to write, so the text of a pass that fails is kept and goes out with
  // the next pass that succeeds.
  written += text;
  // An empty answer means success; anything else is the reason, which goes into the note with the
  // kind of file, its path and the pass.
  const std::string problem = WriteWholeFile(path, written);
  if (problem.empty()) return;
  NoteOutputFailure("the " + std::string(kind) + " file " + path + " could not be written (pass " +
                    std::to_string(pass) + "): " + problem);
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: 5" pipe, new becomes "5"" pipe, new". An empty field stays empty, without quotes.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The pass's JSON object, on one line with its line end. `pass` counts the
// passes of the run that wrote a report, from 1.
std::string PassJson(const AnalysisResult& result, const PassCounts& counts, int pass) {
  std::string groups = "[";
  for (std::size_t g = 0; g < result.groups.size(); ++g) {
    // The limits match the groups by position. The list can be shorter than the groups, as when no
    // limits were computed, and a group past its end gets null.
    const QuantileLimits* limits = g < result.further.quantileLimits.size() ? &result.further.quantileLimits[g] : nullptr;
    groups += (g > 0 ? "," : "") + GroupJson(result.settings, result.groups[g], static_cast<int>(g + 1), limits);
  }
  groups += "]";
  // The groups were joined by a loop of their own and not by Array, because each needs its number
  // and its limits beside the item. The line feed at the end separates this pass from the next.
  return JsonObject()
             .Add("program", Quoted(ProgramName()))
             .Add("version", Quoted(VERTAL_VERSION))
             .Add("pass", std::to_string(pass))
             .Add("settings", SettingsJson(result.settings, result.caseCount, counts))
             .Add("largest_time", Number(result.largestTime))
             .Add("common_limit", Number(result.comparisonTime))
             .Add("groups", groups)
             .Add("summary", JsonObject()
                                 .Add("groups", Array(result.summary.groups,
                                                      [](const SummaryRow& row) { return SummaryRowJson(row, false); }))
                                 .Add("total", SummaryRowJson(result.summary.total, true))
                                 .Text())
             .Add("tests", result.hasTests ? TestsJson(result) : "null")
             .Text() +
         "\n";
}

// The CSV header row and the pass's rows, each with its CR LF.
std::string CsvHeader() {
  // The three fixed names must stay in step with the values PassCsvRows writes before its column
  // loop.
  std::string header = "pass,group,label";
  for (const StepColumn& column : kStepColumns) header += "," + std::string(column.name);
  return header + "\r\n";
}

std::string PassCsvRows(const AnalysisResult& result, int pass) {
  std::string rows;
  for (std::size_t g = 0; g < result.groups.size(); ++g) {
    const GroupEstimates& group = result.groups[g];
    for (const SurvivalStep& step : group.steps) {
      // Only the label can hold free text, so it alone goes through CsvField; the other fields are
      // numbers or empty. Pass and group repeat on every row, which lets rows of several passes
      // share one table.
      rows += std::to_string(pass) + "," + std::to_string(g + 1) + "," + CsvField(group.label);
      for (const StepColumn& column : kStepColumns) {
        // The columns return JSON text, and its null becomes nothing between two commas; a step
        // without an interval has two empty fields in a row.
        const std::string value = column.value(step);
        rows += "," + (value == "null" ? std::string() : value);
      }
      rows += "\r\n";
    }
  }
  return rows;
}

}  // namespace

void WriteResultExports(ResultExports& exports, const AnalysisResult& result, const PassCounts& counts) {
  // Counted once per call, before either file is written, so the JSON and the CSV give a pass the
  // same number. It also counts when a file is not asked for or cannot be written.
  const int pass = ++exports.passes;
  if (!commandOptions.jsonFile.empty()) {
    WriteExport(exports.json, commandOptions.jsonFile, "JSON", PassJson(result, counts, pass), pass);
  }
  if (!commandOptions.csvFile.empty()) {
    // The header goes in only while the run's CSV text is empty. Since that text grows even when a
    // write fails, the header is not repeated by a later pass.
    WriteExport(exports.csv, commandOptions.csvFile, "CSV",
                (exports.csv.empty() ? CsvHeader() : "") + PassCsvRows(result, pass), pass);
  }
}
