// The imported table of the run and the dialog's use of it.
#include "run/imported_data.h"

#include <memory>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "base/command_options.h"
#include "console/console.h"
#include "console/file_names.h"
#include "console/formatting.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"
#include "import/import_file.h"
#include "run/import_conversion.h"

namespace {

std::unique_ptr<ImportedTable> imported;

// The longest code table shown; a variable with more codes shows these
// and their number.
constexpr int MostCodesShown = 20;

const ImportedColumn* ColumnOf(int variable) {
  if (!imported || variable < 1 || variable > static_cast<int>(imported->columns.size())) return nullptr;
  return &imported->columns[static_cast<std::size_t>(variable - 1)];
}

}  // namespace

void ShowShortNames(const RunSettings& settings) {
  if (!imported || !settings.importedNames) return;
  const std::string lines = ShortNameTable(*imported);
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = lines.find('\n', at);
    ConsoleLineEnd();
    ConsoleWrite(std::string_view(lines).substr(at, end - at));
    at = end + 1;
  }
}

const ImportedTable* ImportedData() { return imported.get(); }

void CompleteImportedValues(int variable) {
  if (imported && variable >= 1 && variable <= static_cast<int>(imported->columns.size())) {
    CompleteValues(*imported, static_cast<std::size_t>(variable - 1));
  }
}

void ForgetImportedData() { imported.reset(); }

DataFileAnswer ImportDataFile(RunSettings& settings) {
  ForgetImportedData();
  settings.importedNames = false;
  const std::string& name = settings.dataFileName;
  const std::string path = ResolveFileName(name);
  const ImportKind kind = ImportKindOfFile(path, name);
  if (kind == ImportKind::None) return DataFileAnswer::Plain;
  auto table = std::make_unique<ImportedTable>();
  std::string problem;
  // One record past the limit, so that the pass stops at it as for a plain file.
  if (!ReadImportedFile(path, kind, SplitMissingTokens(commandOptions.missing), MaxCases + 1, *table, problem,
                        true)) {
    ConsoleLineEnd();
    ConsoleWrite("   " + problem);
    Beep();
    return DataFileAnswer::Refused;
  }
  const int count = static_cast<int>(table->columns.size());
  if (count < MinVariables || count > MaxVariables) {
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
  imported = std::move(table);
  return DataFileAnswer::Imported;
}

void ShowCodeTable(const RunSettings& settings, int variable) {
  const ImportedColumn* column = ColumnOf(variable);
  if (!column || column->labels.empty()) return;
  ConsoleLineEnd();
  ConsoleWrite("Codes of " + settings.variableName[variable] + ":");
  int shown = 0;
  for (const CodeLabel& entry : column->labels) {
    if (++shown > MostCodesShown) {
      ConsoleLineEnd();
      ConsoleWrite("   ... " + std::to_string(column->labels.size()) + " codes in all");
      break;
    }
    ConsoleLineEnd();
    ConsoleWrite(FixedText(entry.code, 9, 3) + "  " + entry.label);
  }
}

std::string DefaultGroupLabel(int variable, StoredReal value) {
  const ImportedColumn* column = ColumnOf(variable);
  const std::string* label = column ? LabelOfCode(*column, value) : nullptr;
  return label ? label->substr(0, NameLength) : std::string();
}

bool LevelCode(int variable, std::string_view text, StoredReal& code) {
  const ImportedColumn* column = ColumnOf(variable);
  return column && CodeOfLabel(*column, text, code);
}
