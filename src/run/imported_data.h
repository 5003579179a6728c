// The data file of the run when it is read as it comes (CSV, TSV, Stata,
// SPSS, SAS): its table, read once when the file is named and kept for
// every pass, and what the dialogs take from it: the variable list, the
// code tables and the default group labels.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/real_types.h"
#include "base/run_settings.h"
#include "import/imported_table.h"

// What the analysis loop keeps of its data file between passes: the
// table, null for a plain data file, and the response variable of the
// pass, whose levels an uncensored code may name.
struct ImportedData {
  std::unique_ptr<ImportedTable> table;
  int responseVariable = 0;
};

// The values of a variable that a pass uses, converted if they wait.
void CompleteImportedValues(ImportedTable& table, int variable);
// Forgets the table (a plain data file was named, or tests start afresh).
void ForgetImportedData(ImportedData& imported);

enum class DataFileAnswer { Plain, Imported, Refused };

// For the data file name of `settings`, found to exist: a plain file
// (nothing done), or a file read as it comes, whose names become the
// variable list of `settings` (`fromDictionary` set, as a loaded
// dictionary does); or one that cannot be read, told on the screen.
DataFileAnswer ImportDataFile(RunSettings& settings, ImportedData& imported);

// The table of the names made short, above the role questions; nothing
// for a plain data file or when every name was kept.
void ShowShortNames(const RunSettings& settings, const ImportedData& imported);

// The codes and their labels of a variable that has them, shown on the
// screen under the variable's name; nothing for any other variable.
void ShowCodeTable(const RunSettings& settings, const ImportedData& imported, int variable);

// Whether the variable holds the text levels of a file read as it comes,
// whose codes 1..k only number them in sorted order. A labelled number
// column does not: its values are the file's own.
bool HoldsTextLevels(const ImportedData& imported, int variable);

// The default label of a group value of the variable: its level's text or
// value label, cut to 8 characters; empty when it has none.
std::string DefaultGroupLabel(const ImportedData& imported, int variable, StoredReal value);

// The response variable of the pass, whose levels an uncensored code may name.
void NoteImportedResponse(ImportedData& imported, int variable);

// An analysis file's answer to the question of `key`, as the dialog takes
// it: for a file read as it comes, a variable named in either form and
// either case becomes its short name, and an uncensored code given as the
// text of one of the response's levels (or value labels) becomes its
// code; an uncensored code that is neither ends the run. Every other
// answer is returned as it is.
std::string ImportedAnswer(const ImportedData& imported, std::string_view key, const std::string& answer);

// The code of a variable's level or value label given as its text, either
// case; false when the variable has no label of that text.
bool LevelCode(const ImportedData& imported, int variable, std::string_view text, StoredReal& code);
