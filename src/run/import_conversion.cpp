// The plain files made of an imported one.
#include "run/import_conversion.h"

#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "base/case_table.h"
#include "base/program_end.h"
#include "base/run_settings.h"
#include "console/file_names.h"
#include "console/output_file.h"
#include "import/import_file.h"
#include "import/imported_table.h"
#include "run/dictionary_file.h"

namespace {

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    // A quote inside is doubled, so a"b is written as "a""b"; line breaks stay as they are within
    // the quotes.
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

// Goes through a whole number so that the code is written without decimals: 3, not 3.000000.
std::string CodeText(StoredReal code) { return std::to_string(static_cast<long>(static_cast<double>(code))); }

// The value of a record's column as the plain file writes it; false for a
// missing value.
bool ValueText(const ImportedColumn& column, int row, std::string& text) {
  const auto r = static_cast<std::size_t>(row);
  if (column.missing[r]) return false;
  // A text column gives the code of its level; a number column gives the text kept beside its
  // value, not one formatted anew from StoredReal.
  text = column.text ? CodeText(column.values[r]) : column.numberText[r];
  return true;
}

// Both texts are built in full before a file is written. The two counters together make up the
// rows of the table.
struct Outputs {
  std::string data, codes;
  int written = 0, leftOut = 0;
};

Outputs PlainTexts(const ImportedTable& table, const std::string& missingCode) {
  Outputs out;
  std::string text;
  for (int row = 0; row < table.rows; ++row) {
    std::string line;
    bool complete = true;
    for (const ImportedColumn& column : table.columns) {
      if (!ValueText(column, row, text)) {
        // Without a missing code the first missing value drops the whole record; the part of the
        // line built so far is not added to the data.
        if (missingCode.empty()) {
          complete = false;
          break;
        }
        text = missingCode;
      }
      if (!line.empty()) line += ' ';
      line += text;
    }
    if (!complete) {
      ++out.leftOut;
      continue;
    }
    out.data += line + "\n";
    ++out.written;
  }
  out.codes = "variable,code,label\n";
  for (const ImportedColumn& column : table.columns) {
    for (const CodeLabel& entry : column.labels) {
      // Just the text of the code is wanted, so the converted value is thrown away. A label whose
      // code BinaryNumberValue refuses gets no line.
      StoredReal ignored{};
      std::string code;
      // A label's code is written as the data are: a whole number as such.
      if (!BinaryNumberValue(static_cast<double>(entry.code), false, code, ignored)) continue;
      out.codes += CsvField(column.shortName) + "," + code + "," + CsvField(entry.label) + "\n";
    }
  }
  return out;
}

ConversionOutcome Failure(int code, std::string problem) { return {code, {}, std::move(problem)}; }

}  // namespace

std::vector<std::string> SplitMissingTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  // For "NA,." the tokens are cut at 0 to 2 and 3 to 4. With no comma left, the end of the text
  // stands in for one, and `at` becomes 5, past the size of 4, which ends the loop. Empty pieces,
  // as in "NA,,.", give no token, and blanks are kept.
  while (at <= text.size() && !text.empty()) {
    const std::size_t comma = std::min(text.find(',', at), text.size());
    if (comma > at) tokens.push_back(text.substr(at, comma - at));
    at = comma + 1;
  }
  return tokens;
}

ConversionOutcome ConvertImportedFile(const ImportConversion& conversion) {
  const std::string path = ResolveFileName(conversion.file);
  if (!FileExists(conversion.file)) return Failure(ExitCode::DataStop, conversion.file + ": no such file");
  const ImportKind kind = ImportKindOfFile(path, conversion.file);
  if (kind == ImportKind::None) {
    return Failure(ExitCode::DataStop, conversion.file + " is a plain data file already; --import reads " +
                                           "CSV, TSV, Stata, SPSS and SAS files");
  }
  if (!conversion.missingCode.empty()) {
    StoredReal ignored{};
    // The code goes into the data as given, so it must read as a numeric field; the value found is
    // not needed.
    if (!FieldTextValue(conversion.missingCode, ignored)) {
      return Failure(ExitCode::Usage, "the missing code '" + conversion.missingCode + "' is not a number");
    }
  }
  ImportedTable table;
  std::string problem;
  if (!ReadImportedFile(path, kind, conversion.missingTokens, conversion.maxRecords, table, problem)) {
    return Failure(ExitCode::DataStop, conversion.file + ": " + problem);
  }
  if (!ImportLimitsMet(table, problem, conversion.maxRecords)) return Failure(ExitCode::DataStop, conversion.file + ": " + problem);

  std::vector<std::string> names;
  // The names follow the order of the columns, as the fields of a record do, so the k-th name
  // belongs to the k-th field.
  for (const ImportedColumn& column : table.columns) names.push_back(column.shortName);
  const Outputs out = PlainTexts(table, conversion.missingCode);
  const std::vector<unsigned char> dictionary = DictionaryFileBytes(names, "");
  // The views borrow from `out` and `dictionary`, which must stay alive and unchanged until the
  // files are written.
  const struct {
    std::string path;
    std::string_view bytes;
  } files[] = {
      {conversion.to + ".DAT", out.data},
      {conversion.to + ".DIC", {reinterpret_cast<const char*>(dictionary.data()), dictionary.size()}},
      {conversion.to + ".codes.csv", out.codes},
  };
  // The three targets are looked at before the first is written, so finding an existing file stops
  // the conversion with none of them replaced.
  for (const auto& file : files) {
    if (!conversion.overwrite && access(file.path.c_str(), F_OK) == 0) {
      return Failure(ExitCode::OutputFailed, file.path + " exists; --overwrite replaces it");
    }
  }
  for (const auto& file : files) {
    // A failed write ends the conversion here; files written earlier in the loop stay.
    const std::string failed = WriteWholeFile(file.path, file.bytes);
    if (!failed.empty()) return Failure(ExitCode::OutputFailed, file.path + " cannot be written: " + failed);
  }
  ConversionOutcome outcome;
  outcome.report = files[0].path + ": " + std::to_string(out.written) + " records of " +
                   std::to_string(table.columns.size()) + " variables from " + conversion.file + "\n";
  if (out.leftOut > 0) {
    outcome.report += std::to_string(out.leftOut) + " records with a missing value left out " +
                      "(--missing-code NUMBER writes them with that number)\n";
  }
  outcome.report += files[1].path + ": the dictionary of the names\n" + files[2].path + ": the codes and their labels\n";
  outcome.report += ShortNameTable(table);
  return outcome;
}
