// Which reader a file goes to.
#include "import/import_file.h"

#include <fstream>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "import/delimited_file.h"
#include "import/statistics_file.h"

// Sends a file to the delimited or the statistics reader by its kind and hands back that reader's
// table or problem. The kind comes from the name's ending, and for .csv also from the first line
// with content. The limit check and the list of shortened names work on a finished table, the
// latter needing its short names already set.
std::vector<std::string> DefaultMissingTokens() { return {"NA", "."}; }

ImportKind ImportKindOfFile(const std::string& path, std::string_view name) {
  const ImportKind kind = ImportKindOf(name);
  if (kind != ImportKind::Comma) return kind;
  // Only the first line decides; a line of a plain file is short.
  std::ifstream file(path, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    if (line.find_first_not_of(" \r") == std::string::npos) continue;
    return FirstLineIsNumbers(line) ? ImportKind::None : ImportKind::Comma;
  }
  // Reached when the file has only blank lines or did not open; as Comma it still goes to the
  // delimited reader, which reports a file it cannot read.
  return ImportKind::Comma;
}

bool ReadImportedFile(const std::string& path, ImportKind kind, const std::vector<std::string>& missingTokens,
                      int maxRows, ImportedTable& table, std::string& problem, bool forPasses) {
  if (kind == ImportKind::Comma || kind == ImportKind::Tab) {
    DelimitedOptions options;
    options.delimiter = kind == ImportKind::Tab ? '\t' : ',';
    options.missingTokens = missingTokens;
    options.maxRows = maxRows;
    options.keepNumberText = !forPasses;
    options.deferValues = forPasses;
    return ReadDelimitedFile(path, options, table, problem);
  }
  return ReadStatisticsFile(path, kind, maxRows, table, problem);
}

bool ImportLimitsMet(const ImportedTable& table, std::string& problem, int maxRecords) {
  const int columns = static_cast<int>(table.columns.size());
  if (columns < MinVariables || columns > MaxVariables) {
    problem = std::to_string(columns) + (columns == 1 ? " variable" : " variables") + "; a data set has " +
              std::to_string(MinVariables) + " to " + std::to_string(MaxVariables);
    return false;
  }
  // Both tests are needed: 5001 records read with a limit of 5000 leave rows at 5000 and only
  // moreRows tells, while a table read with a higher limit shows it in rows.
  if (table.moreRows || table.rows > maxRecords) {
    problem = "more than " + std::to_string(maxRecords) + " records";
    return false;
  }
  return true;
}

std::string ShortNameTable(const ImportedTable& table) {
  std::string lines;
  for (const ImportedColumn& column : table.columns) {
    std::string upper = column.name;
    for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // Case alone makes no line: "Age" kept as AGE is left out, but "my var" is listed, as its
    // blank became "_" in MY_VAR.
    if (upper != column.shortName) lines += "  " + column.name + " -> " + column.shortName + "\n";
  }
  return lines.empty() ? lines : "Names made short:\n" + lines;
}
