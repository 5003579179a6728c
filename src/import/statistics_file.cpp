// Reading the statistics packages' files through ReadStat's callbacks:
// the variables first, then the values record by record, then the value
// labels, gathered into the column model.
#include "import/statistics_file.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "base/library_loading.h"

#if defined(VERTAL_HAVE_READSTAT)

#include <readstat.h>

namespace {

#define VERTAL_READSTAT_FUNCTIONS(F)                                                                        \
  F(readstat_parser_init) F(readstat_parser_free) F(readstat_set_variable_handler)                         \
  F(readstat_set_value_handler) F(readstat_set_value_label_handler) F(readstat_set_row_limit)              \
  F(readstat_parse_dta) F(readstat_parse_sav) F(readstat_parse_por) F(readstat_parse_sas7bdat)             \
  F(readstat_parse_xport) F(readstat_error_message) F(readstat_variable_get_name)                          \
  F(readstat_variable_get_index) F(readstat_variable_get_type_class) F(readstat_value_is_missing)          \
  F(readstat_value_type) F(readstat_value_type_class) F(readstat_double_value) F(readstat_string_value)

VERTAL_LIBRARY_FUNCTIONS(ReadStatFunctions, VERTAL_READSTAT_FUNCTIONS);

const char* readStatFile = "libreadstat.so.1";

// The functions are kept by library name, so naming another library leads to a new load instead of
// the earlier functions. The returned pointer stays good because a map does not move its entries;
// a failed load leaves no entry and is tried again.
const ReadStatFunctions* LoadReadStat(std::string& problem) {
  static std::map<std::string, ReadStatFunctions> loaded;
  if (const auto found = loaded.find(readStatFile); found != loaded.end()) return &found->second;
  ReadStatFunctions f;
  LibraryProblem failure;
  if (!LoadLibraryFunctions({readStatFile, "libreadstat1", "to read Stata, SPSS and SAS files", "this program"}, f,
                            failure)) {
    problem = failure.message;
    return nullptr;
  }
  return &loaded.emplace(readStatFile, f).first->second;
}

// The state of one read, passed to every callback. `labelSet` and `strings` run parallel to the
// table's columns and must be resized with them; `strings` stays empty for numeric columns.
struct Gathering {
  const ReadStatFunctions* f = nullptr;
  ImportedTable* table = nullptr;
  int maxRows = 0;
  std::vector<std::string> labelSet;  // of each column
  std::vector<std::vector<std::string>> strings;  // of each string column
  std::map<std::string, std::vector<CodeLabel>> labelSets;
  std::string problem;
};

int OnVariable(int index, readstat_variable_t* variable, const char* valueLabels, void* context) {
  auto& g = *static_cast<Gathering*>(context);
  auto& columns = g.table->columns;
  // Grows to the index given, so both side vectors can be indexed by column from here on.
  if (index >= static_cast<int>(columns.size())) {
    columns.resize(static_cast<std::size_t>(index) + 1);
    g.labelSet.resize(columns.size());
    g.strings.resize(columns.size());
  }
  const char* name = g.f->readstat_variable_get_name(variable);
  columns[static_cast<std::size_t>(index)].name = name ? name : "";
  // Settled before any value comes: OnValue uses it to choose between the strings and the number
  // texts.
  columns[static_cast<std::size_t>(index)].text =
      g.f->readstat_variable_get_type_class(variable) == READSTAT_TYPE_CLASS_STRING;
  g.labelSet[static_cast<std::size_t>(index)] = valueLabels ? valueLabels : "";
  return READSTAT_HANDLER_OK;
}

int OnValue(int row, readstat_variable_t* variable, readstat_value_t value, void* context) {
  auto& g = *static_cast<Gathering*>(context);
  // Rows count from 0. With maxRows 100, row 100 is the 101st record: it sets moreRows and is not
  // stored, so `rows` stays at 100.
  if (row >= g.maxRows) {
    g.table->moreRows = true;
    return READSTAT_HANDLER_OK;
  }
  const int index = g.f->readstat_variable_get_index(variable);
  if (index < 0 || index >= static_cast<int>(g.table->columns.size())) return READSTAT_HANDLER_OK;
  ImportedColumn& column = g.table->columns[static_cast<std::size_t>(index)];
  const auto r = static_cast<std::size_t>(row);
  if (r >= column.values.size()) {
    column.values.resize(r + 1, StoredReal(0));
    // New cells start as missing, and only a value actually stored clears the mark. The early
    // returns below can thus leave a cell as it is.
    column.missing.resize(r + 1, 1);
    if (column.text) g.strings[static_cast<std::size_t>(index)].resize(r + 1);
    else column.numberText.resize(r + 1);
  }
  // Counted before the test for missing, so a record with nothing but missing values is still a
  // row.
  g.table->rows = std::max(g.table->rows, row + 1);
  if (g.f->readstat_value_is_missing(value, variable)) return READSTAT_HANDLER_OK;
  if (column.text) {
    const char* text = g.f->readstat_string_value(value);
    // An empty string counts as missing and never becomes a level.
    if (text && *text) {
      g.strings[static_cast<std::size_t>(index)][r] = text;
      column.missing[r] = 0;
    }
    return READSTAT_HANDLER_OK;
  }
  const bool isFloat = g.f->readstat_value_type(value) == READSTAT_TYPE_FLOAT;
  if (!BinaryNumberValue(g.f->readstat_double_value(value), isFloat, column.numberText[r], column.values[r])) {
    g.problem = "record " + std::to_string(row + 1) + ", variable " + column.name +
                ": the value lies outside the range of this program's reals";
    // Ends the parse with an error code; the reader looks at `problem` first, so this message is
    // the one reported.
    return READSTAT_HANDLER_ABORT;
  }
  column.missing[r] = 0;
  return READSTAT_HANDLER_OK;
}

int OnValueLabel(const char* set, readstat_value_t value, const char* label, void* context) {
  auto& g = *static_cast<Gathering*>(context);
  if (!set || !label || g.f->readstat_value_type_class(value) != READSTAT_TYPE_CLASS_NUMERIC) {
    return READSTAT_HANDLER_OK;
  }
  if (g.f->readstat_value_is_missing(value, nullptr)) return READSTAT_HANDLER_OK;  // a label of .a, say
  std::string text;
  StoredReal code{};
  const bool isFloat = g.f->readstat_value_type(value) == READSTAT_TYPE_FLOAT;
  // A label whose code cannot be stored is left out without ending the read, unlike such a value
  // in OnValue. The text is needed only for the conversion.
  if (BinaryNumberValue(g.f->readstat_double_value(value), isFloat, text, code)) {
    g.labelSets[set].push_back({code, label});
  }
  return READSTAT_HANDLER_OK;
}

// String columns: their values become the codes of their sorted levels.
void MakeLevels(ImportedColumn& column, const std::vector<std::string>& strings) {
  // The set sorts the strings by their bytes and drops repeats. From "M", "F", "" and "M" come the
  // levels F = 1 and M = 2, and the values 2, 1, missing, 2.
  const std::set<std::string> levels(strings.begin(), strings.end());
  std::map<std::string, int> codes;
  int code = 0;
  for (const std::string& level : levels) {
    if (level.empty()) continue;
    codes[level] = ++code;
    column.labels.push_back({StoredReal(code), level});
  }
  for (std::size_t r = 0; r < strings.size(); ++r) {
    // A row not missing holds a string that is not empty, so its code is in the map; missing rows
    // keep 0.
    if (!column.missing[r]) column.values[r] = StoredReal(codes[strings[r]]);
  }
}

}  // namespace

// Only the pointer is kept, so the name must outlive every later read.
void UseReadStatLibrary(const char* fileName) { readStatFile = fileName; }

bool ReadStatisticsFile(const std::string& path, ImportKind kind, int maxRows, ImportedTable& table,
                        std::string& problem) {
  table = ImportedTable();
  const ReadStatFunctions* f = LoadReadStat(problem);
  if (!f) return false;
  Gathering g;
  g.f = f;
  g.table = &table;
  g.maxRows = maxRows;
  readstat_parser_t* parser = f->readstat_parser_init();
  if (!parser) {
    problem = "the ReadStat library could not start";
    return false;
  }
  f->readstat_set_variable_handler(parser, OnVariable);
  f->readstat_set_value_handler(parser, OnValue);
  f->readstat_set_value_label_handler(parser, OnValueLabel);
  // One record past the limit tells that there are more.
  f->readstat_set_row_limit(parser, maxRows + 1L);
  readstat_error_t error = READSTAT_OK;
  switch (kind) {
    case ImportKind::Stata: error = f->readstat_parse_dta(parser, path.c_str(), &g); break;
    case ImportKind::Spss: error = f->readstat_parse_sav(parser, path.c_str(), &g); break;
    case ImportKind::SpssPortable: error = f->readstat_parse_por(parser, path.c_str(), &g); break;
    case ImportKind::Sas: error = f->readstat_parse_sas7bdat(parser, path.c_str(), &g); break;
    case ImportKind::SasTransport: error = f->readstat_parse_xport(parser, path.c_str(), &g); break;
    default: error = READSTAT_ERROR_PARSE; break;
  }
  // Freed before the results are looked at, so that every return below leaves no parser behind;
  // the message further down needs only the error code.
  f->readstat_parser_free(parser);
  // Comes before the library's error, as an abort from OnValue also sets that one and says less
  // about the cause.
  if (!g.problem.empty()) {
    problem = g.problem;
    return false;
  }
  if (error != READSTAT_OK) {
    const char* why = f->readstat_error_message(error);
    problem = std::string("the file cannot be read as a ") + std::string(ImportKindName(kind)) + " file" +
              (why ? std::string(": ") + why : "");
    return false;
  }
  for (std::size_t c = 0; c < table.columns.size(); ++c) {
    ImportedColumn& column = table.columns[c];
    const auto rows = static_cast<std::size_t>(table.rows);
    // A column grows only as its values arrive, so one that got fewer, or none, is filled up here
    // with missing cells to the length of the table.
    column.values.resize(rows, StoredReal(0));
    column.missing.resize(rows, 1);
    if (column.text) {
      g.strings[c].resize(rows);
      MakeLevels(column, g.strings[c]);
    } else {
      column.numberText.resize(rows);
      if (const auto set = g.labelSets.find(g.labelSet[c]); !g.labelSet[c].empty() && set != g.labelSets.end()) {
        // Copied, not moved, because several variables may name the same set.
        column.labels = set->second;
        // Stable, so labels with equal codes keep the file's order and LabelOfCode finds the
        // earlier one.
        std::stable_sort(column.labels.begin(), column.labels.end(),
                         [](const CodeLabel& a, const CodeLabel& b) { return a.code < b.code; });
      }
    }
  }
  NameColumns(table);
  return true;
}

#else

void UseReadStatLibrary(const char*) {}

// The table is emptied here too, so a failed call leaves no columns from an earlier read.
bool ReadStatisticsFile(const std::string&, ImportKind kind, int, ImportedTable& table, std::string& problem) {
  table = ImportedTable();
  problem = "this build reads no " + std::string(ImportKindName(kind)) +
            " files: it was built without the header of the ReadStat library (Debian package libreadstat-dev)";
  return false;
}

#endif
