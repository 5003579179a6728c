// The column model of a file read as it comes (CSV, TSV, Stata, SPSS,
// SAS): every column with its name as the file gives it and the short,
// unique name the program shows, its values, which of them are missing,
// and the texts of its codes (the sorted levels of a text column, or the
// value labels of a labelled one).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/real_types.h"

// The kinds of file read as they come, told by the ending of the name.
enum class ImportKind : std::uint8_t { None, Comma, Tab, Stata, Spss, SpssPortable, Sas, SasTransport };

// The kind a file name's ending names (letters in either case); None for
// every other name, a plain data file.
ImportKind ImportKindOf(std::string_view fileName);
// "CSV", "Stata", ...: how messages name the kind.
std::string_view ImportKindName(ImportKind kind);

// A code and the text it stands for.
struct CodeLabel {
  StoredReal code = 0;
  std::string label;
};

// Where the text of a cell lies in its table.
struct CellSpan {
  static constexpr std::uint32_t Extra = 1u << 31;  // in the table's extra text, not the file's
  std::uint32_t offset = 0;
  std::uint32_t length = 0;  // with Extra
};

struct ImportedColumn {
  std::string name;       // as the file has it
  std::string shortName;  // at most 8 characters, upper case, unique in the table
  bool text = false;      // its values are the codes 1..k of the sorted levels
  std::vector<StoredReal> values;
  std::vector<std::uint8_t> missing;  // 1 where the value is missing
  // Numeric columns: each value written out in full, as the file gives it
  // (the number text of a CSV field, the shortest exact text of a binary
  // value), so that a plain data file made of it reads back the same.
  std::vector<std::string> numberText;
  // The levels of a text column (codes 1..k), or the value labels of a
  // labelled column, in ascending order of code.
  std::vector<CodeLabel> labels;
  // A number column whose values wait for the pass that uses it: where
  // each number's text lies (CompleteValues converts them).
  bool valuesPending = false;
  std::vector<CellSpan> cells;
};

struct ImportedTable {
  std::vector<ImportedColumn> columns;
  int rows = 0;
  // True when the file holds more rows than were kept (reading stops at a limit).
  bool moreRows = false;
  // The texts of the cells whose values wait, each with sixteen bytes
  // readable behind it.
  std::string cellText;
  std::string extraText;
};

// The values of column `c` (from 0), converted when they wait.
void CompleteValues(ImportedTable& table, std::size_t c);

// The label of `code` in the column, nullptr when it has none.
const std::string* LabelOfCode(const ImportedColumn& column, StoredReal code);
// The code whose label is `text`, letters in either case; false when no
// label is that text.
bool CodeOfLabel(const ImportedColumn& column, std::string_view text, StoredReal& code);

// Short names for a file's names, in order: a name of at most 8
// characters is kept (upper case, blanks and other unprintable bytes as
// "_"); a longer one, or one that another has already taken, is cut and
// numbered ("PAT.KARN", "TIME1") so that no two are equal without regard
// to case. An empty name becomes "V" and its column number.
std::vector<std::string> ShortNames(const std::vector<std::string>& names);

// Sets the short name of every column.
void NameColumns(ImportedTable& table);

// The column whose short or original name is `name`, letters in either
// case, counted from 1; 0 when none is.
int FindImportedColumn(const ImportedTable& table, std::string_view name);

// The text of a value for the plain data file and the value the program
// stores for it, from a number as a binary file holds it: the shortest text
// that reads back as the same double (or float), converted as a data
// file's field is. False when the value cannot be stored (not finite, or
// outside the range of the build's reals).
bool BinaryNumberValue(double value, bool isFloat, std::string& text, StoredReal& stored);

// A text as a number by the data file's field rules; false when it is not one.
bool FieldTextValue(std::string_view text, StoredReal& value);
// The same for the `length` bytes at `p`, sixteen of them readable when
// `padded`, so that a short plain decimal is read in one step.
bool NumberAt(const char* p, std::size_t length, bool padded, StoredReal& value);
