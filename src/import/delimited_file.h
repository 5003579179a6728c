// CSV and TSV files with a header row: RFC 4180 fields (a field may be
// quoted, a quote in it doubled; a quoted field may hold the delimiter and
// line breaks), the delimiter a comma or a tab, lines ended by CR LF, LF or
// CR. The header's names become the columns' names; a column whose
// values are not all numbers (or missing) holds text levels.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/imported_table.h"

struct DelimitedOptions {
  char delimiter = ',';
  // Besides an empty field, the values that mean "missing".
  std::vector<std::string> missingTokens = {"NA", "."};
  // Records kept; reading stops after them and says whether more follow.
  int maxRows = 1 << 30;
  // Whether each number's text is kept (numberText), as --import needs.
  bool keepNumberText = true;
  // Whether the numbers' values wait until a pass uses their column
  // (CompleteValues): the file is then only checked when it is read.
  bool deferValues = false;
  // Bytes that may be read behind the text (sixteen make short numbers
  // quicker to read).
  std::size_t padding = 0;
};

// The table of a whole file's text. False, with `problem` naming the line
// and what is wrong, for a file that cannot be read as one: no header, a
// record whose number of fields is not the header's, a quoted field that
// does not end or has text after its closing quote, a number outside the
// range of the build's reals.
bool ReadDelimitedText(std::string_view text, const DelimitedOptions& options, ImportedTable& table,
                       std::string& problem);

// The same from a file; false, with `problem`, also when it cannot be read.
bool ReadDelimitedFile(const std::string& path, const DelimitedOptions& options, ImportedTable& table,
                       std::string& problem);

// Whether the first line that is not blank is a list of numbers by the
// data file's field rules (blanks and commas between them): such a .csv
// file is a plain data file.
bool FirstLineIsNumbers(std::string_view text);
