// The imported table of the run and the dialog's use of it.
#include "run/imported_data.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "base/command_options.h"
#include "console/answer_source.h"
#include "console/console.h"
#include "console/file_names.h"
#include "console/formatting.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"
#include "import/import_file.h"
#include "run/import_conversion.h"

namespace {

// The longest code table shown; a variable with more codes shows these
// and their number.
constexpr int MostCodesShown = 20;

// Variables are numbered from 1 and columns from 0. No table, as for a plain file, and a number
// out of range both give null, so callers test one result for both. The pointer is good until the
// table is dropped or replaced.
const ImportedColumn* ColumnOf(const ImportedData& imported, int variable) {
  const ImportedTable* table = imported.table.get();
  if (!table || variable < 1 || variable > static_cast<int>(table->columns.size())) return nullptr;
  return &table->columns[static_cast<std::size_t>(variable - 1)];
}

const Question kDataFileQuestion{"data_file"};

// The missing tokens of a CSV or TSV file: the analysis file's list, else
// the command line's.
std::vector<std::string> TakenMissingTokens() {
  AnswerOrigin origin = AnswerOrigin::Typed;
  const std::optional<std::string> count = TakeAnswer({"missing", QuestionKind::Count}, origin);
  // The file's list counts only when the file gave its length; a length of 0 is then a list
  // without tokens and does not fall back on the command line.
  if (origin != AnswerOrigin::File || !count) return SplitMissingTokens(commandOptions.missing);
  std::vector<std::string> tokens;
  const int n = std::atoi(count->c_str());
  for (int i = 1; i <= n; ++i) {
    const std::optional<std::string> token = TakeAnswer({"missing", i}, origin);
    if (token) tokens.push_back(*token);
  }
  return tokens;
}

// The same, noted among the pass's answers for a CSV or TSV file, so that a
// saved analysis reads the file again as this run did.
std::vector<std::string> MissingTokens(ImportKind kind) {
  std::vector<std::string> tokens = TakenMissingTokens();
  if (kind == ImportKind::Comma || kind == ImportKind::Tab) {
    // The length is noted first and the tokens under 1, 2 and so on, the form in which
    // TakenMissingTokens takes them.
    NoteAnswer({"missing", QuestionKind::Count}, std::to_string(tokens.size()));
    for (std::size_t i = 0; i < tokens.size(); ++i) NoteAnswer({"missing", static_cast<int>(i + 1)}, tokens[i]);
  }
  return tokens;
}

}  // namespace

void ShowShortNames(const RunSettings& settings, const ImportedData& imported) {
  if (!imported.table || !settings.importedNames) return;
  const std::string lines = ShortNameTable(*imported.table);
  for (std::size_t at = 0; at < lines.size();) {
    // The step past `end` relies on a line feed closing each line, the last one included.
    const std::size_t end = lines.find('\n', at);
    ConsoleLineEnd();
    ConsoleWrite(std::string_view(lines).substr(at, end - at));
    at = end + 1;
  }
}

void CompleteImportedValues(ImportedTable& table, int variable) {
  if (variable >= 1 && variable <= static_cast<int>(table.columns.size())) {
    CompleteValues(table, static_cast<std::size_t>(variable - 1));
  }
}

void ForgetImportedData(ImportedData& imported) {
  imported.table.reset();
  // The response is a number into the table just dropped, so it must go with it.
  imported.responseVariable = 0;
}

// Kept for ImportedAnswer, which looks up a text given as the uncensored code among the levels of
// this variable.
void NoteImportedResponse(ImportedData& imported, int variable) { imported.responseVariable = variable; }

DataFileAnswer ImportDataFile(RunSettings& settings, ImportedData& imported) {
  const AnswerOrigin nameOrigin = LastAnswerOrigin();  // of the file's name, before other answers are taken
  // The old table goes before anything can fail, so a plain or refused file leaves no table of an
  // earlier import behind.
  ForgetImportedData(imported);
  settings.importedNames = false;
  settings.missingTokens.reset();
  const std::string& name = settings.dataFileName;
  const std::string path = ResolveFileName(name);
  const ImportKind kind = ImportKindOfFile(path, name);
  if (kind == ImportKind::None) return DataFileAnswer::Plain;
  // The new table stays local until it has passed the checks; `imported` gets it at the very end.
  auto table = std::make_unique<ImportedTable>();
  std::string problem;
  const std::vector<std::string> tokens = MissingTokens(kind);
  // One record past the limit, so that the pass stops at it as for a plain file.
  if (!ReadImportedFile(path, kind, tokens, commandOptions.maxRecords + 1, *table, problem, true)) {
    // A file's answer that cannot be read ends the run; a typed one is asked again.
    AnswerRefused(kDataFileQuestion, problem, nameOrigin);
    ConsoleLineEnd();
    ConsoleWrite("   " + problem);
    Beep();
    return DataFileAnswer::Refused;
  }
  const int count = static_cast<int>(table->columns.size());
  // The count is tested before the variable list is filled, so a refusal leaves the names and
  // their number as they were.
  if (count < MinVariables || count > MaxVariables) {
    AnswerRefused(kDataFileQuestion, std::to_string(count) + " variables; a data set has " +
                                         std::to_string(MinVariables) + " to " + std::to_string(MaxVariables),
                  nameOrigin);
    PressAnyKey("Minimum is 3 and maximum is 200.");
    return DataFileAnswer::Refused;
  }
  settings.variableCount = static_cast<std::int16_t>(count);
  for (int i = 1; i <= count; ++i) {
    const ImportedColumn& column = table->columns[static_cast<std::size_t>(i - 1)];
    settings.variableName[i] = column.shortName;
    settings.originalName[i] = column.name;
  }
  settings.importedNames = true;
  settings.fromDictionary = true;
  // For the other kinds missingTokens stays unset, which differs from a CSV file read with an
  // empty list.
  if (kind == ImportKind::Comma || kind == ImportKind::Tab) settings.missingTokens = tokens;
  imported.table = std::move(table);
  return DataFileAnswer::Imported;
}

void ShowCodeTable(const RunSettings& settings, const ImportedData& imported, int variable) {
  const ImportedColumn* column = ColumnOf(imported, variable);
  if (!column || column->labels.empty()) return;
  ConsoleLineEnd();
  ConsoleWrite("Codes of " + settings.variableName[variable] + ":");
  int shown = 0;
  for (const CodeLabel& entry : column->labels) {
    // The counter is raised before the test: 20 codes are listed in full, while with 25 the 21st
    // round writes the total and stops.
    if (++shown > MostCodesShown) {
      ConsoleLineEnd();
      ConsoleWrite("   ... " + std::to_string(column->labels.size()) + " codes in all");
      break;
    }
    ConsoleLineEnd();
    ConsoleWrite(FixedText(entry.code, 9, 3) + "  " + entry.label);
  }
}

bool HoldsTextLevels(const ImportedData& imported, int variable) {
  const ImportedColumn* column = ColumnOf(imported, variable);
  return column && column->text;
}

std::string DefaultGroupLabel(const ImportedData& imported, int variable, StoredReal value) {
  const ImportedColumn* column = ColumnOf(imported, variable);
  const std::string* label = column ? LabelOfCode(*column, value) : nullptr;
  // Cut to the length of a label field. Without a label the result is empty, which lets the
  // fallback of the label question apply.
  return label ? label->substr(0, NameLength) : std::string();
}

// Turns an answer given in the terms of the imported file into the form the dialogs take: a level
// name into its code, a column's name into its short name. Other answers come back unchanged.
std::string ImportedAnswer(const ImportedData& imported, std::string_view key, const std::string& answer) {
  StoredReal code{};
  double number = 0;
  const char* end = answer.data() + answer.size();
  // The whole answer must be a number: "2" is one, "2a" is not, as the reading stops before the a,
  // and an empty answer is not one either.
  const bool numeral = !answer.empty() && std::from_chars(answer.data(), end, number).ptr == end;
  if (key == "uncensored_code" && !numeral) {
    // A text: the level of the response that it names, or no answer at all.
    const ImportedColumn* response = ColumnOf(imported, imported.responseVariable);
    if (!response || !CodeOfLabel(*response, answer, code)) {
      StopOnAnswer({"uncensored_code"}, response ? "not a number, nor a level of " + response->shortName
                                                 : "not a number");
    }
    char buffer[64];
    // to_chars writes the shortest form and no closing zero byte, so the string is built from both
    // ends; a code of 2 becomes "2".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(code));
    return std::string(buffer, written.ptr);
  }
  const ImportedTable* table = imported.table.get();
  if (!table) return answer;
  constexpr std::string_view kVariableKeys[] = {"time_variable", "response_variable", "group_variable", "id_variable",
                                                "restriction.variable"};
  for (std::string_view variableKey : kVariableKeys) {
    if (key != variableKey) continue;
    // Positions count from 1 and 0 means not found; an unknown name is passed on as it was given.
    const int found = FindImportedColumn(*table, answer);
    return found != 0 ? table->columns[static_cast<std::size_t>(found - 1)].shortName : answer;
  }
  return answer;
}

// False for a plain file, for a variable out of range and for a text that names no level of the
// column.
bool LevelCode(const ImportedData& imported, int variable, std::string_view text, StoredReal& code) {
  const ImportedColumn* column = ColumnOf(imported, variable);
  return column && CodeOfLabel(*column, text, code);
}
