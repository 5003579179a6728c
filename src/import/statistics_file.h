// Stata (.dta), SPSS (.sav, .zsav, .por) and SAS (.sas7bdat, .xpt) data
// files, read through the ReadStat library, loaded at the first such file.
// The formats' own missing values (system-missing, user-missing, tagged
// .a to .z) are missing; string variables hold text levels; value labels
// become the labels of their codes.
#pragma once

#include <string>

#include "import/imported_table.h"

// The table of the file; false with `problem` when the library cannot be
// loaded, the file cannot be read as its kind, or a value cannot be stored.
// At most `maxRows` records are kept.
bool ReadStatisticsFile(const std::string& path, ImportKind kind, int maxRows, ImportedTable& table,
                        std::string& problem);

// The library looked for; tests name one that does not exist.
void UseReadStatLibrary(const char* fileName);
