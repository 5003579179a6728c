// The analysis file: its keys and their forms, the reading of a file and
// of --set answers into passes, the answers it gives the dialogs, and the
// writing of a run's answers as such a file.
#include "run/analysis_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// The program's own ends are its only exceptions; the parser reports errors as values.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "base/command_options.h"
#include "base/program_end.h"
#include "console/output_file.h"
#include "run/imported_data.h"

namespace {

// The form a key's value must take. The shapes ending in OrNo, and Restriction, also take false,
// which stands for the no of the key's yes/no question. ReadValue has one case for each shape.
enum class Shape {
  Text, Number, NumberOrText, Flag, TextList, NumberList, TextOrNo, NumberOrNo, NumberListOrNo, Restriction, Choice,
  Count,     // a count of the results, read and not used
  RecordLimit,  // a whole number from MaxCases to LargestCaseCapacity
  Anything,  // another record of the results, neither read nor used
};

// One key of the file. `whether` gives the letters of the key's yes/no
// question when the key is given and when it is false; `letters` those of
// a choice (the words of `words`, in order) or of a flag (true, false).
struct KeyRule {
  std::string_view name;
  Shape shape;
  // Missing quotes this in its message and AnalysisText writes it after a single "#" above the
  // key, so it must hold no line break.
  std::string_view question;  // as the screen shows it
  bool firstPassOnly = false;  // a key of the data file, or of the whole run (`ofRun`)
  std::string_view whether = {};
  std::string_view words = {};
  std::string_view letters = {};
  bool ofRun = false;  // not a question: an option of the whole run
};

// AnalysisText writes the keys in this order. Where a question is put the other way round from its
// key, the letters are turned: chosen_times has "NY", because giving a list of times answers N to
// "Print all time values?". Likewise plot_symbols = true answers N to "Switch off symbols?".
constexpr KeyRule kKeys[] = {
    {"data_file", Shape::Text, "Name of Data File?", true},
    {"missing", Shape::TextList, "(the values of a CSV or TSV file that mean missing, as --missing gives them)", true},
    {"dictionary_file", Shape::TextOrNo, "Name of Dictionary File? ([ENTER] if none)", true},
    {"variables", Shape::TextList, "How many variables in file? / Name for variable n?", true},
    {"save_dictionary", Shape::TextOrNo,
     "Do you want to save a dictionary file for this data set? (Y/N) / Name of Data File?", false, "YN"},
    {"time_variable", Shape::Text, "Name for Time variable ?"},
    {"response_variable", Shape::Text, "Name for Response variable ?"},
    {"uncensored_code", Shape::NumberOrText, "Value for uncensored (RESPONSE CODE)? (or the text of a level)"},
    {"group_variable", Shape::Text, "Name for Group variable ?"},
    {"id_variable", Shape::Text, "Name for Identification variable ? (\"\": none)"},
    {"restriction", Shape::Restriction,
     "Select Cases For Analysis? (Y/N) / Name of variable for restriction ? / Value for discrimination ? / "
     "Select relation operand above ?",
     false, "YN"},
    {"title", Shape::Text, "Title is ?"},
    {"mst_cutpoint", Shape::Number, "Cutpoint for MST computation is ?"},
    {"time_period", Shape::Text, "Time Period is ?"},
    {"report_destination", Shape::Choice, "Output to Printer, Screen or File? (P/S/F)", false, {},
     "screen printer file", "SPF"},
    {"report_file", Shape::Text, "Name of output file?"},
    {"overwrite", Shape::Flag, "The file already exists. Overwrite? (Y/N)", false, {}, {}, "YN"},
    {"plot_symbols", Shape::Flag, "Switch off symbols? (Y/N) (true: the symbols are drawn)", false, {}, {}, "NY"},
    {"axis_max_time", Shape::NumberOrNo, "Automatic scaling of time axis? (Y/N) / Enter maximum time value?", false,
     "NY"},
    {"chosen_times", Shape::NumberListOrNo,
     "Print all time values? (Y/N) / Enter number of time values? / Enter time value n?", false, "NY"},
    {"group_mode", Shape::Choice, "Enter choice: (R)ecode, (C)utpoint, (S)elect or (A)ll categories?", false, {},
     "recode cutpoint select all", "RCSA"},
    {"recode", Shape::NumberList, "Value v recode to"},
    {"cutpoints", Shape::NumberList, "How many categories to be defined? (one more) / Value for cutpoint n?"},
    {"select", Shape::NumberList, "How many categories to be defined? / Value for category n?"},
    {"labels", Shape::TextList, "Label for category ... Label is? / Label for category?"},
    {"figure", Shape::Text, "(as --figure) the figure of each analysis: a .pdf, .svg or .png file", true, {}, {}, {},
     true},
    {"max_records", Shape::RecordLimit, "(as --max-records) the most records the data file may hold", true, {}, {},
     {}, true},
    // The counts of a results' settings object, read so that one reads as a pass; not used.
    {"cases_in_file", Shape::Count, "(a count of the results)"},
    {"cases_meeting_specifications", Shape::Count, "(a count of the results)"},
    {"cases_with_invalid_times", Shape::Count, "(a count of the results)"},
    {"cases_used", Shape::Count, "(a count of the results)"},
    {"cases_with_missing_values", Shape::Count, "(a count of the results)"},
    {"variable_names", Shape::Anything, "(the names of a file read as it comes, made short)"},
};

// The order is part of the meaning: Answer gives a relation as its place here counted from 1, and
// PassFromAnswers turns the digits 1 to 6 back by the same order. So ">=" is "3".
constexpr std::string_view kRelations[] = {"=", "<>", ">=", "<=", "<", ">"};
// Both the only keys ReadValue takes in a restriction and the order in which ValueText writes
// them.
constexpr std::string_view kRestrictionFields[] = {"variable", "relation", "value"};
// Stands as the origin of an answer given by --set, and for the file name when there is no file,
// so messages tell where a value came from.
constexpr std::string_view kSetOrigin = "--set";

// The match is exact, case included, and null means an unknown key. A dotted key such as
// restriction.value has no rule of its own: callers cut it with BaseKey first.
const KeyRule* FindRule(std::string_view name) {
  for (const KeyRule& rule : kKeys) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

// The n-th blank-separated word of `words`, from 0.
std::string_view Word(std::string_view words, std::size_t n) {
  // For "screen printer file" and n = 1 the blank is found at 6, the word starts at 7 and the next
  // blank is at 14, which gives "printer". Past the last word the result is empty, and the loop
  // over a choice's words in ReadValue ends on that.
  std::size_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    at = words.find(' ', at);
    if (at == std::string_view::npos) return {};
    ++at;
  }
  // After the last word find gives npos; npos - at is still longer than what is left, so substr
  // cuts at the end of the text.
  return words.substr(at, words.find(' ', at) - at);
}

std::string ShortestText(double value) {
  if (value == 0) return "0";  // -0 too, which a file would read back as the integer 0
  char buffer[64];
  // Without a format to_chars takes the shorter of the plain and the scientific form, with just
  // enough digits to read back as the same double: 2.50 gives "2.5" and 2.0 gives "2".
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  // Digits alone read back as an integer, which past 64 bits the file refuses.
  if (text.find_first_of(".e") == std::string::npos && std::fabs(value) >= 0x1p63) {
    // 2^63 shows the case: its 19 plain digits are shorter than the 21 characters of
    // 9.223372036854776e+18, so the first call chose the digits and this one asks for the
    // scientific form.
    end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    text.assign(buffer, end);
  }
  return text;
}

// A number of the file in its shortest form, which reads back as the same value.
bool NumberOf(const toml::node& node, std::string& text) {
  if (const auto* integer = node.as_integer()) {
    // Taken from the 64-bit integer directly, as a double would round whole numbers beyond 2^53.
    text = std::to_string(integer->get());
    return true;
  }
  if (const auto* real = node.as_floating_point()) {
    // TOML counts inf and nan as numbers; refused here, they are reported by the callers like any
    // other value that is not a number.
    if (!std::isfinite(real->get())) return false;
    text = ShortestText(real->get());
    return true;
  }
  return false;
}

// A false flag has two uses: the value of a key that is itself a flag, and the no of a key of
// another shape.
AnswerValue Flag(bool flag, std::string origin) {
  AnswerValue value;
  value.kind = AnswerValue::Kind::Flag;
  value.flag = flag;
  value.origin = std::move(origin);
  return value;
}

// Also makes numbers, which are kept as their digits, and with an empty text the lists and tables
// whose items or fields the caller then fills in.
AnswerValue Text(std::string text, std::string origin, AnswerValue::Kind kind = AnswerValue::Kind::Text) {
  AnswerValue value;
  value.kind = kind;
  value.text = std::move(text);
  value.origin = std::move(origin);
  return value;
}

// True for a flag key set to false as well, so a caller that means the no of a yes/no question
// must look at the rule's shape too, as Answer does.
bool IsNo(const AnswerValue& value) { return value.kind == AnswerValue::Kind::Flag && !value.flag; }

// Reads one key's node by its rule; false with `why`.
bool ReadValue(const KeyRule& rule, const toml::node& node, const std::string& origin, AnswerValue& value,
               std::string& why) {
  // Only false has this second meaning. A true given to a shape ending in OrNo falls through to
  // that shape's error.
  const bool isFalse = node.is_boolean() && !node.as_boolean()->get();
  std::string text;
  // Starts `value` afresh as a list and refuses the whole list at the first item of the wrong
  // type. An empty list is taken. After a refusal `value` may be half filled, so the caller must
  // drop it.
  auto items = [&](bool numbers) {
    const toml::array* array = node.as_array();
    if (!array) return false;
    value = Text({}, origin, AnswerValue::Kind::List);
    for (const toml::node& item : *array) {
      std::string itemText;
      if (numbers ? !NumberOf(item, itemText) : !item.is_string()) return false;
      value.items.push_back(Text(numbers ? itemText : std::string(item.as_string()->get()), origin,
                                 numbers ? AnswerValue::Kind::Number : AnswerValue::Kind::Text));
    }
    return true;
  };
  switch (rule.shape) {
    case Shape::Text:
      // The comma form used throughout sets `why` and returns false in one statement; the
      // successes set `value` and return true in the same way.
      if (!node.is_string()) return why = "not a text in quotes", false;
      value = Text(std::string(node.as_string()->get()), origin);
      return true;
    case Shape::TextOrNo:
      if (isFalse) return value = Flag(false, origin), true;
      if (!node.is_string()) return why = "neither a text in quotes nor false", false;
      value = Text(std::string(node.as_string()->get()), origin);
      return true;
    case Shape::Number:
      if (!NumberOf(node, text)) return why = "not a number", false;
      value = Text(text, origin, AnswerValue::Kind::Number);
      return true;
    case Shape::NumberOrText:
      // The quotes decide: "1" in quotes is the text of a level, a bare 1 is a number.
      if (node.is_string()) return value = Text(std::string(node.as_string()->get()), origin), true;
      if (!NumberOf(node, text)) return why = "neither a number nor a text in quotes", false;
      value = Text(text, origin, AnswerValue::Kind::Number);
      return true;
    case Shape::NumberOrNo:
      if (isFalse) return value = Flag(false, origin), true;
      if (!NumberOf(node, text)) return why = "neither a number nor false", false;
      value = Text(text, origin, AnswerValue::Kind::Number);
      return true;
    case Shape::Flag:
      if (!node.is_boolean()) return why = "neither true nor false", false;
      value = Flag(node.as_boolean()->get(), origin);
      return true;
    case Shape::TextList:
      if (!items(false)) return why = "not a list of texts in quotes", false;
      return true;
    case Shape::NumberList:
      if (!items(true)) return why = "not a list of numbers", false;
      return true;
    case Shape::NumberListOrNo:
      if (isFalse) return value = Flag(false, origin), true;
      if (!items(true)) return why = "neither a list of numbers nor false", false;
      return true;
    case Shape::Anything: return true;
    case Shape::Count:
      if (!node.is_integer()) return why = "not a whole number", false;
      value = Text(std::to_string(node.as_integer()->get()), origin, AnswerValue::Kind::Number);
      return true;
    case Shape::RecordLimit: {
      int limit = 0;
      // The integer goes back to digits because ParseRecordLimit reads text. The text kept is made
      // from the limit it hands back.
      if (!node.is_integer() || !ParseRecordLimit(std::to_string(node.as_integer()->get()), limit)) {
        return why = "not a whole number from " + std::to_string(MaxCases) + " to " +
                     std::to_string(LargestCaseCapacity),
               false;
      }
      value = Text(std::to_string(limit), origin, AnswerValue::Kind::Number);
      return true;
    }
    case Shape::Choice: {
      if (!node.is_string()) return why = "not a text in quotes", false;
      const std::string word(node.as_string()->get());
      // Words match exactly, in lower case. The word itself is stored, not its letter; Answer
      // looks the letter up when the question comes. An empty text matches nothing, as the loop
      // stops at the first empty word.
      for (std::size_t i = 0; !Word(rule.words, i).empty(); ++i) {
        if (Word(rule.words, i) == word) return value = Text(word, origin), true;
      }
      why = "\"" + word + "\" is none of " + std::string(rule.words);
      return false;
    }
    case Shape::Restriction: {
      if (isFalse) return value = Flag(false, origin), true;
      const toml::table* table = node.as_table();
      if (!table) return why = "neither a table {variable, relation, value} nor false", false;
      value = Text({}, origin, AnswerValue::Kind::Table);
      // Unknown fields are looked for before missing ones, so a misspelt field is named in the
      // message and not reported as the absence of the right one.
      for (auto&& [key, field] : *table) {
        bool known = false;
        for (std::string_view name : kRestrictionFields) known = known || key.str() == name;
        if (!known) return why = "unknown key " + std::string(key.str()) + " in the restriction", false;
      }
      const toml::node* variable = table->get("variable");
      const toml::node* relation = table->get("relation");
      const toml::node* number = table->get("value");
      if (!variable || !variable->is_string()) return why = "the restriction's variable is not a text in quotes", false;
      if (!number || !NumberOf(*number, text)) return why = "the restriction's value is not a number", false;
      bool knownRelation = false;
      if (relation && relation->is_string()) {
        for (std::string_view symbol : kRelations) knownRelation = knownRelation || relation->as_string()->get() == symbol;
      }
      if (!knownRelation) return why = "the restriction's relation is none of = <> >= <= < >", false;
      // The fields are stored under their bare names; PlannedAnswers::Find reaches them from keys
      // such as restriction.variable.
      value.fields["variable"] = Text(std::string(variable->as_string()->get()), origin);
      value.fields["relation"] = Text(std::string(relation->as_string()->get()), origin);
      value.fields["value"] = Text(text, origin, AnswerValue::Kind::Number);
      return true;
    }
  }
  return false;
}

// The keys of one table into `pass`; `later` refuses those of the data file.
bool ReadTable(const toml::table& table, const std::string& origin, bool later, AnalysisPass& pass,
               std::string& problem) {
  // Stops at the first key it cannot take. Keys read before it are already in `pass`, so on false
  // the caller must not use the pass.
  for (auto&& [key, node] : table) {
    const std::string name(key.str());
    // At the top "pass" holds the later passes, which ReadPlan reads afterwards. Inside a later
    // pass it is not skipped and is refused as an unknown key.
    if (!later && name == "pass") continue;
    const KeyRule* rule = FindRule(name);
    std::string why;
    if (!rule) {
      why = "unknown key";
    } else if (later && rule->firstPassOnly) {
      why = rule->ofRun ? "an option of the whole run, given at the top of the file"
                        : "a later pass analyses the same data file; a new data file is a new run";
    } else if (rule->shape == Shape::Anything) {
      // The key is accepted but never enters the pass, so it gives no answer and is not written
      // out again.
      continue;
    } else {
      AnswerValue value;
      if (ReadValue(*rule, node, origin, value, why)) {
        // Replaces the whole value a later pass inherited: a list given again is not joined to the
        // earlier one.
        pass[name] = std::move(value);
        continue;
      }
    }
    problem = origin + ": " + (later ? "pass." : "") + name + ": " + why;
    return false;
  }
  return true;
}

// One --set answer over the first pass. A text may be written without quotes.
bool ApplySetting(std::string_view assignment, AnalysisPass& pass, std::string& problem) {
  // Cut at the first "=", so the value may hold more of them. Nothing is trimmed: a blank before
  // the "=" belongs to the name and makes the key unknown.
  const std::size_t equals = assignment.find('=');
  const std::string name(assignment.substr(0, equals));
  const std::string given = equals == std::string_view::npos ? "" : std::string(assignment.substr(equals + 1));
  const std::string origin(kSetOrigin);
  const KeyRule* rule = FindRule(name);
  if (equals == std::string_view::npos) return problem = origin + ": " + name + ": not KEY=VALUE", false;
  if (!rule) return problem = origin + ": " + name + ": unknown key", false;
  // An uncensored code that is no number is a level's text.
  const bool levelText = rule->shape == Shape::NumberOrText && !toml::parse("v = " + given);
  // With uncensored_code=DEAD the text after "v = " does not parse, so it is taken as a level's
  // text; with uncensored_code=1 it parses and stays a number.
  const bool textual =
      rule->shape == Shape::Text || rule->shape == Shape::TextOrNo || rule->shape == Shape::Choice || levelText;
  // A value that brings its own quotes goes to the parser, so its escapes mean the same as in a
  // file.
  const bool quoted = !given.empty() && (given[0] == '"' || given[0] == '\'');
  std::string why;
  AnswerValue value;
  // For a text-or-no key a bare false must reach the parser to become the no; for title it remains
  // the word "false". A dictionary really named false has to be given in quotes.
  if (textual && !quoted && !(rule->shape == Shape::TextOrNo && given == "false")) {
    toml::table table;
    // Put in as a ready string node, the text needs no escaping and still passes the same checks
    // as a value from a file. A choice is checked against its words here too.
    table.insert("v", given);
    if (ReadValue(*rule, *table.get("v"), origin, value, why)) return pass[name] = std::move(value), true;
  } else {
    // Numbers, flags, lists and tables are parsed as the value of a small file with the one key v.
    toml::parse_result parsed = toml::parse("v = " + given);
    if (!parsed) {
      why = "\"" + given + "\" is not a value";
    } else if (ReadValue(*rule, *parsed.table().get("v"), origin, value, why)) {
      pass[name] = std::move(value);
      return true;
    }
  }
  problem = origin + ": " + name + ": " + why;
  return false;
}

// Whether a byte beyond ASCII stands on a line that is not a comment line
// (`line` tells which). toml++ 3.3 meets many such characters where it
// looks for blanks (in a bare word, after a line-ending backslash) with
// undefined behaviour, its table of blanks having gaps; and no key or
// answer can hold one, since a field takes printable ASCII alone. In a
// file with a multi-line text a line that starts with # may lie inside
// it, so there no byte beyond ASCII is taken at all (no answer is such a
// text). `inText` tells which of the two refused it.
bool NonAsciiOutsideComments(std::string_view text, int& line, bool& inText) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
  inText = text.find("\"\"\"") != std::string_view::npos || text.find("'''") != std::string_view::npos;
  line = 1;
  bool comment = false, lineStart = true;
  for (char c : text) {
    if (c == '\n') {
      ++line;
      comment = false;
      lineStart = true;
      continue;
    }
    // lineStart lasts through blanks and tabs, so an indented # still opens a comment line. A #
    // after a value does not, and a byte beyond ASCII behind it is refused. The test must come
    // before lineStart is cleared by the # itself.
    if (lineStart && c == '#') comment = true;
    if (c != ' ' && c != '\t') lineStart = false;
    // Without the cast, a signed char would hold such a byte as a negative number and the
    // comparison would never be true.
    if ((!comment || inText) && static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// The order gives the answers their rank: the top of the file, then the --set answers over it,
// then each later pass on a copy of the one before. A --set answer therefore reaches the later
// passes too, until one of them names the same key.
bool ReadPlan(std::string_view text, const std::string& fileName, const std::vector<std::string>& settings,
              AnalysisPlan& plan, std::string& problem) {
  plan = {};
  plan.fileName = fileName;
  int line = 0;
  // Has to run before the parse, since it keeps from the parser the characters it cannot handle.
  if (bool inText = false; NonAsciiOutsideComments(text, line, inText)) {
    problem = fileName + ": line " + std::to_string(line) + ": a character beyond ASCII " +
              (inText ? "in a file with a multi-line text" : "outside a comment line");
    return false;
  }
  toml::parse_result parsed = toml::parse(text, fileName);
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    // The parser may quote the text it met, line ends and all.
    problem = fileName + ": line " + std::to_string(error.source().begin.line) + ": " +
              EscapedControls(error.description());
    return false;
  }
  const toml::table& top = parsed.table();
  AnalysisPass first;
  if (!ReadTable(top, fileName, false, first, problem)) return false;
  for (const std::string& setting : settings) {
    if (!ApplySetting(setting, first, problem)) return false;
  }
  // Done even for an empty text, so a plan read with success has at least one pass, which
  // PlannedAnswers::Find needs when it indexes the passes.
  plan.passes.push_back(first);
  if (const toml::node* later = top.get("pass")) {
    const toml::array* tables = later->as_array();
    if (!tables || !tables->is_array_of_tables()) {
      problem = fileName + ": pass: not a list of [[pass]] tables";
      return false;
    }
    for (const toml::node& table : *tables) {
      // Copied from the pass just before, not from the first: the third starts with the changes of
      // the second. AnalysisText leaves out unchanged keys on the same understanding.
      AnalysisPass next = plan.passes.back();
      if (!ReadTable(*table.as_table(), fileName, true, next, problem)) return false;
      plan.passes.push_back(std::move(next));
    }
  }
  return true;
}

// Changes a to z alone, whatever the locale; other bytes stay as they are.
std::string UpperCase(std::string text) {
  for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

// Entries count from 1, so the second label is shown as labels[2]. Other questions show the bare
// key.
std::string DisplayKey(const Question& question) {
  std::string key(question.key);
  if (question.entry > 0) key += "[" + std::to_string(question.entry) + "]";
  return key;
}

// "restriction.value" gives "restriction"; a key without a dot comes back whole.
std::string_view BaseKey(std::string_view key) { return key.substr(0, key.find('.')); }

}  // namespace

bool ReadAnalysisText(std::string_view text, const std::string& fileName, AnalysisPlan& plan, std::string& problem) {
  return ReadPlan(text, fileName, {}, plan, problem);
}

// With an empty path nothing is opened and the plan is made of the --set answers alone, read over
// an empty text.
bool LoadAnalysis(const std::string& path, const std::vector<std::string>& settings, AnalysisPlan& plan,
                  std::string& problem) {
  std::string text;
  if (!path.empty()) {
    // Opened as binary so that the character check and the parser get the bytes as they stand in
    // the file.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      problem = path + ": the analysis file cannot be read";
      return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
  }
  return ReadPlan(text, path.empty() ? std::string(kSetOrigin) : path, settings, plan, problem);
}

// Looks in the current pass only. Null means that the key, or the field after the dot, was not
// given; a restriction set to false has no fields, so restriction.variable is null as well. The
// pointer leads into plan_ and is good only while the plan is unchanged.
const AnswerValue* PlannedAnswers::Find(std::string_view key) const {
  const AnalysisPass& pass = plan_.passes[pass_];
  const auto found = pass.find(BaseKey(key));
  if (found == pass.end()) return nullptr;
  if (key.find('.') == std::string_view::npos) return &found->second;
  const auto field = found->second.fields.find(key.substr(key.find('.') + 1));
  return field == found->second.fields.end() ? nullptr : &field->second;
}

// Gives the answer in the form it would be typed, or nullopt when the plan has none. The order of
// the tests matters: the yes/no question must be answered before a false value is sorted out, and
// counts and entries are read only once the value is known not to be a no.
std::optional<std::string> PlannedAnswers::Answer(const Question& question) {
  if (question.key == "pass") {
    // The closing question: another pass when the file holds one.
    const bool another = pass_ + 1 < plan_.passes.size();
    // Answering has an effect: from here on Find reads the next pass. The question must therefore
    // be put once at the end of each pass.
    if (another) ++pass_;
    return another ? "Y" : "N";
  }
  const KeyRule* rule = FindRule(BaseKey(question.key));
  const AnswerValue* value = Find(question.key);
  if (!rule || !value) return std::nullopt;
  if (question.key == "dictionary_file") {
    // The results name the dictionary a run saved as its dictionary: that one is written, not read.
    const AnswerValue* saved = Find("save_dictionary");
    // Both keys must hold a name and not false. The names are compared without regard to ASCII
    // case, and the empty answer means no dictionary.
    if (saved && !IsNo(*saved) && !IsNo(*value) && UpperCase(saved->text) == UpperCase(value->text)) return "";
  }
  if (question.entry == QuestionKind::Whether) {
    if (rule->whether.empty()) return std::nullopt;  // the key has no yes/no question
    // The first letter is for a key with a value, the second for false. For axis_max_time, "NY", a
    // number answers N to automatic scaling and false answers Y.
    return std::string(1, rule->whether[IsNo(*value) ? 1 : 0]);
  }
  // A key's false is the no of its yes/no question; behind that no, only a file name can be asked (as none).
  if (rule->shape != Shape::Flag && IsNo(*value)) {
    return rule->shape == Shape::TextOrNo ? std::optional<std::string>("") : std::nullopt;
  }
  if (question.entry == QuestionKind::Count) {
    // The screen asks for categories, and cutpoints make one more of these than their own number:
    // [10, 20] answers 3. PassFromAnswers takes the one off again.
    const std::size_t count = value->items.size() + (question.key == "cutpoints" ? 1 : 0);
    return std::to_string(count);
  }
  if (question.entry > 0) {
    // A list shorter than the number of entries asked for leaves the rest unanswered. A value that
    // is no list has no items and ends here too.
    if (static_cast<std::size_t>(question.entry) > value->items.size()) return std::nullopt;
    return value->items[question.entry - 1].text;
  }
  if (question.key == "restriction.relation") {
    // The screen takes the number of the relation, not its sign: "<>" answers "2".
    for (std::size_t i = 0; i < std::size(kRelations); ++i) {
      if (value->text == kRelations[i]) return std::to_string(i + 1);
    }
  }
  if (rule->shape == Shape::Flag) return std::string(1, rule->letters[value->flag ? 0 : 1]);
  if (rule->shape == Shape::Choice) {
    // The words and letters of a rule run in parallel: for group_mode, "cutpoint" is the second
    // word and C the second letter.
    for (std::size_t i = 0; i < rule->letters.size(); ++i) {
      if (Word(rule->words, i) == value->text) return std::string(1, rule->letters[i]);
    }
  }
  // A file read as it comes: its own names, and the texts of its levels.
  static const ImportedData none;
  // imported_ may be null; an empty ImportedData then stands in for it, so the call is the same
  // with or without imported data.
  return ImportedAnswer(imported_ ? *imported_ : none, question.key, value->text);
}

void PlannedAnswers::Refuse(const Question& question, const std::string& why) {
  const AnswerValue* value = Find(question.key);
  // The value's own origin is named, so an answer from --set is not blamed on the file. The file's
  // name serves where there is no value.
  const std::string origin = value ? value->origin : plan_.fileName;
  EndProgramOnFile(ExitCode::AnalysisStop, origin + ": " + DisplayKey(question) + ": " + why);
}

void PlannedAnswers::Missing(const Question& question) {
  // A key without a rule still gets a message, only without the text of its question.
  const KeyRule* rule = FindRule(BaseKey(question.key));
  std::string asked = rule ? " (" + std::string(rule->question) + ")" : "";
  EndProgramOnFile(ExitCode::AnalysisStop, plan_.fileName + ": " + DisplayKey(question) +
                                               ": not answered, and the question" + asked + " has no default");
}

namespace {

// The log is keyed by the key and the kind of question, or the entry's number from 1. Null means
// the question was not logged.
const std::string* Logged(const AnswerLog& answers, std::string_view key, int entry = QuestionKind::Value) {
  const auto found = answers.find(std::pair<std::string, int>(std::string(key), entry));
  return found == answers.end() ? nullptr : &found->second;
}

// A number typed in a field, in its shortest form.
AnswerValue TypedNumber(const std::string& typed) {
  // One form for each value: 1.50 and 1.5 both become "1.5", so AnalysisText does not take a
  // different way of typing for a change.
  return Text(ShortestText(std::strtod(typed.c_str(), nullptr)), {}, AnswerValue::Kind::Number);
}

// The entries 1 to `count` (all that were logged when `count` is -1).
AnswerValue LoggedList(const AnswerLog& answers, std::string_view key, int count, bool numbers) {
  AnswerValue list = Text({}, {}, AnswerValue::Kind::List);
  // Ends at the first entry that is missing, even below `count`, so a list never has holes and
  // each item keeps its number.
  for (int k = 1; count < 0 || k <= count; ++k) {
    const std::string* item = Logged(answers, key, k);
    if (!item) break;
    list.items.push_back(numbers ? TypedNumber(*item) : Text(*item, {}));
  }
  return list;
}

// Gives 0 when no count was logged. A caller that must tell this from a typed 0 asks Logged first.
int LoggedCount(const AnswerLog& answers, std::string_view key) {
  const std::string* count = Logged(answers, key, QuestionKind::Count);
  return count ? std::atoi(count->c_str()) : 0;
}

// A text in quotes. TOML gets every character beyond ASCII as an escape, so
// that the file is ASCII throughout; JSON gets them as they are (UTF-8).
std::string QuotedText(const std::string& text, bool json) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    char escaped[16];
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += text[i];
    } else if (byte < 32 || byte == 127) {
      std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
      quoted += escaped;
    } else if (byte >= 0x80 && !json) {
      // The text came from a file the parser took, so it is whole UTF-8.
      const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      unsigned point = byte & (0x3Fu >> (length - 1));
      // Moves `i` itself past the following bytes, so the outer loop does not meet them again. The
      // bound keeps a text cut short from being read past its end.
      for (int k = 1; k < length && i + 1 < text.size(); ++k) point = (point << 6) | (text[++i] & 0x3Fu);
      std::snprintf(escaped, sizeof escaped, point > 0xFFFF ? "\\U%08X" : "\\u%04X", point);
      quoted += escaped;
    } else {
      quoted += text[i];
    }
  }
  return quoted + "\"";
}

// As TOML (`json` false) or JSON.
std::string ValueText(const AnswerValue& value, bool json) {
  switch (value.kind) {
    case AnswerValue::Kind::Text: return QuotedText(value.text, json);
    // Written bare: a number's text was already brought to a form that reads back when the value
    // was made.
    case AnswerValue::Kind::Number: return value.text;
    case AnswerValue::Kind::Flag: return value.flag ? "true" : "false";
    case AnswerValue::Kind::List: {
      std::string text = "[";
      // The opening bracket is one character, so a size above 1 means an item stands before this
      // one and a comma is due.
      for (const AnswerValue& item : value.items) text += (text.size() > 1 ? ", " : "") + ValueText(item, json);
      return text + "]";
    }
    case AnswerValue::Kind::Table: {
      std::string text = "{";
      // Going by the fixed list gives equal restrictions equal texts, which AnalysisText compares.
      // TOML gets {variable = "AGE", relation = ">=", value = 40}, JSON
      // {"variable":"AGE","relation":">=","value":40}.
      for (std::string_view name : kRestrictionFields) {
        const auto field = value.fields.find(name);
        if (field == value.fields.end()) continue;
        if (text.size() > 1) text += json ? "," : ", ";
        text += json ? "\"" + std::string(name) + "\":" : std::string(name) + " = ";
        text += ValueText(field->second, json);
      }
      return text + "}";
    }
  }
  return {};
}

}  // namespace

// Turns the typed answers back into the values that PlannedAnswers::Answer would answer with. A
// question that was not logged leaves its key out. The origins stay empty, as these values come
// from no file.
AnalysisPass PassFromAnswers(const AnswerLog& answers) {
  AnalysisPass pass;
  auto text = [&](std::string_view key) {
    if (const std::string* typed = Logged(answers, key)) pass[std::string(key)] = Text(*typed, {});
  };
  auto number = [&](std::string_view key) {
    if (const std::string* typed = Logged(answers, key)) pass[std::string(key)] = TypedNumber(*typed);
  };
  // A yes/no question whose letter `given` means that the key's value follows.
  auto whether = [&](std::string_view key, char given) -> int {
    // Returns -1 when the question was not logged, 0 after storing false for the other letter, and
    // 1 when the value is still to be read. Callers must compare with 1, since -1 counts as true.
    const std::string* letter = Logged(answers, key, QuestionKind::Whether);
    if (!letter) return -1;
    if ((*letter)[0] != given) pass[std::string(key)] = Flag(false, {});
    return (*letter)[0] == given ? 1 : 0;
  };
  text("data_file");
  // The count is looked up first, so that a typed 0 is kept as an empty list while a question not
  // asked leaves the key out.
  if (Logged(answers, "missing", QuestionKind::Count)) {
    pass["missing"] = LoggedList(answers, "missing", LoggedCount(answers, "missing"), false);
  }
  if (const std::string* name = Logged(answers, "dictionary_file")) {
    // An empty name is how the screen says none. It is stored as false, which Answer turns back
    // into the empty name.
    pass["dictionary_file"] = name->empty() ? Flag(false, {}) : Text(*name, {});
  }
  if (Logged(answers, "variables", QuestionKind::Count)) {
    pass["variables"] = LoggedList(answers, "variables", LoggedCount(answers, "variables"), false);
  }
  if (whether("save_dictionary", 'Y') == 1) text("save_dictionary");
  text("time_variable");
  text("response_variable");
  number("uncensored_code");
  text("group_variable");
  text("id_variable");
  if (whether("restriction", 'Y') == 1) {
    AnswerValue table = Text({}, {}, AnswerValue::Kind::Table);
    const std::string* variable = Logged(answers, "restriction.variable");
    const std::string* value = Logged(answers, "restriction.value");
    const std::string* relation = Logged(answers, "restriction.relation");
    if (variable) table.fields["variable"] = Text(*variable, {});
    // The digit is checked before it becomes an index: '3' gives kRelations[2], which is ">=".
    if (relation && (*relation)[0] >= '1' && (*relation)[0] <= '6') {
      table.fields["relation"] = Text(std::string(kRelations[(*relation)[0] - '1']), {});
    }
    if (value) table.fields["value"] = TypedNumber(*value);
    pass["restriction"] = table;
  }
  text("title");
  number("mst_cutpoint");
  text("time_period");
  if (const std::string* letter = Logged(answers, "report_destination")) {
    // The letters and words repeat the report_destination rule of kKeys and must change with it. A
    // letter not among them gives npos, for which Word returns an empty text.
    const std::size_t at = std::string_view("SPF").find((*letter)[0]);
    pass["report_destination"] = Text(std::string(Word("screen printer file", at)), {});
    // The file name is kept only when the report went to a file.
    if ((*letter)[0] == 'F') text("report_file");
  }
  if (const std::string* letter = Logged(answers, "overwrite")) pass["overwrite"] = Flag((*letter)[0] == 'Y', {});
  // The question is about switching the symbols off, so N is stored as true, the symbols drawn.
  if (const std::string* letter = Logged(answers, "plot_symbols")) pass["plot_symbols"] = Flag((*letter)[0] == 'N', {});
  if (whether("axis_max_time", 'N') == 1) number("axis_max_time");
  if (whether("chosen_times", 'N') == 1) {
    pass["chosen_times"] = LoggedList(answers, "chosen_times", LoggedCount(answers, "chosen_times"), true);
  }
  if (const std::string* letter = Logged(answers, "group_mode")) {
    // Same pairing as the group_mode rule of kKeys. Of the three lists only the one that belongs
    // to the chosen mode is stored.
    const std::size_t at = std::string_view("RCSA").find((*letter)[0]);
    pass["group_mode"] = Text(std::string(Word("recode cutpoint select all", at)), {});
    if ((*letter)[0] == 'R') pass["recode"] = LoggedList(answers, "recode", -1, true);
    // The logged count is of categories: 3 of them have 2 cutpoints between them.
    if ((*letter)[0] == 'C') pass["cutpoints"] = LoggedList(answers, "cutpoints", LoggedCount(answers, "cutpoints") - 1, true);
    if ((*letter)[0] == 'S') pass["select"] = LoggedList(answers, "select", LoggedCount(answers, "select"), true);
  }
  // Judged by the first entry, so a run without labels leaves the key out and does not store an
  // empty list.
  if (Logged(answers, "labels", 1)) pass["labels"] = LoggedList(answers, "labels", -1, false);
  return pass;
}

std::string AnalysisText(const std::vector<AnalysisPass>& passes) {
  std::string text = "# The answers of a VERTAL run, one key a question. Run them again with\n"
                     "#   vertal --analysis FILE   (or vertal87)\n";
  // A later pass starts from the answers before it: it names only those that changed.
  std::map<std::string_view, std::string> before;
  for (std::size_t p = 0; p < passes.size(); ++p) {
    // In TOML what follows a [[pass]] header belongs to that table, so the first pass has to be
    // written at the top, before the first header.
    text += p == 0 ? "\n" : "\n[[pass]]\n";
    for (const KeyRule& rule : kKeys) {
      const auto found = passes[p].find(rule.name);
      if (found == passes[p].end()) continue;
      const std::string value = ValueText(found->second, false);
      // Compared as written text. If the second pass changes only the title, its [[pass]] table
      // holds the title alone. The contains test comes first because before[...] would add an
      // empty entry for a key not yet seen.
      if (before.contains(rule.name) && before[rule.name] == value) continue;
      before[rule.name] = value;
      text += "# " + std::string(rule.question) + "\n" + std::string(rule.name) + " = " + value + "\n";
    }
  }
  return text;
}

// WriteWholeFile returns an empty text when all went well. A failure is handed to
// NoteOutputFailure and not returned, so the caller gets no result to test.
void SaveAnalysis(const std::string& path, const std::vector<AnalysisPass>& passes) {
  const std::string problem = WriteWholeFile(path, AnalysisText(passes));
  if (!problem.empty()) NoteOutputFailure("the analysis file " + path + " could not be written: " + problem);
}

std::string AnswerJson(const AnswerValue& value) { return ValueText(value, true); }

// Absent and false both become null here, whereas AnswerJson writes a false flag as false.
std::string AnswerJsonOrNull(const AnalysisPass& pass, std::string_view key) {
  const auto found = pass.find(key);
  if (found == pass.end() || IsNo(found->second)) return "null";
  return AnswerJson(found->second);
}
