// A data file read as it comes, whatever its kind: the one entry of the
// readers of CSV/TSV and of the statistics packages' files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import/imported_table.h"

// Besides an empty field, the values of a CSV or TSV file that mean "missing".
std::vector<std::string> DefaultMissingTokens();

// The kind in which the file at `path`, named `name`, is read: by its
// name's ending, except that a .csv file whose first line is numbers is a
// plain data file (None), as it always was.
ImportKind ImportKindOfFile(const std::string& path, std::string_view name);

// The table of the file, at most `maxRows` records kept; false with
// `problem` saying why it cannot be read. `forPasses`: the table is for
// the analysis passes, which need no number texts, and a CSV or TSV
// file's values wait until a pass uses their column (CompleteValues).
bool ReadImportedFile(const std::string& path, ImportKind kind, const std::vector<std::string>& missingTokens,
                      int maxRows, ImportedTable& table, std::string& problem, bool forPasses = false);

// A data set has 3 to 200 variables and at most `maxRecords` records (5000
// unless the run asks for more), whatever its file; false with `problem`
// when the table does not fit. A table read with a limit of `maxRecords`
// records has more when `moreRows` is set.
bool ImportLimitsMet(const ImportedTable& table, std::string& problem, int maxRecords = 5000);

// The names that were made short, one "ORIGINAL -> SHORT" a line, under a
// heading; empty when every name was kept as it is (but for case).
std::string ShortNameTable(const ImportedTable& table);
