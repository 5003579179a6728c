// The data file: free-format numeric fields read through a buffer in one
// pass, taken variableCount at a time as records, and the records that
// meet the case selection stored in the case table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/case_table.h"
#include "base/field_number.h"
#include "base/real_types.h"
#include "base/run_settings.h"
#include "import/imported_table.h"

constexpr std::size_t DataBufferSize = 65536;
// Bytes after the data that a load of sixteen may touch.
constexpr std::size_t LoadPadding = 16;

// The data file opened for one pass. It ends at its physical end, at the
// first Ctrl-Z, or at a read error (then `failed` is set); nothing is read
// after that.
struct DataFile {
  int descriptor = -1;
  bool ended = false;
  bool failed = false;
  std::size_t at = 0;
  std::size_t filled = 0;
  char buffer[DataBufferSize + LoadPadding];

  DataFile();
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;
  ~DataFile();
};

// The counters of one pass and the record being read, handed on to the
// front page.
struct DataPass {
  std::int32_t recordsRead = 0;
  std::int32_t invalidTimes = 0;
  // Records of a file read as it comes left out for a missing value in a
  // variable of the pass.
  std::int32_t missingValues = 0;
  StoredReal recordFields[MaxVariables + 1] = {};
  std::int16_t strataVariable = 0;  // the variable of --strata, 0 none
};

// False when the file cannot be opened as a regular file for reading.
bool OpenDataFile(DataFile& file, const std::string& name);
void CloseDataFile(DataFile& file);

// The next field; false at the end of the file.
bool ReadDataField(DataFile& file, DataField& field);

enum class FieldRead { End, Number, NotNumber };

// The next field and its value, as ReadDataField and ConvertField give
// them; a plain decimal that lies in the buffer is read and converted in
// one step.
FieldRead ReadFieldValue(DataFile& file, DataField& field, StoredReal& value);

// The bytes of a window of the buffer by their part in the field rules,
// bit k for byte k: the separators (blank, comma, carriage return, line
// feed), the commas among them, digits, points, signs, and every other
// byte.
constexpr int WindowBytes = 64;
struct WindowClasses {
  std::uint64_t separators = 0, commas = 0, digits = 0, points = 0, signs = 0, others = 0;
};
// Sixteen bytes at a time where the machine has SSE2, one at a time
// otherwise; both give the same classes.
WindowClasses ClassifyWindowWide(const char* bytes);
WindowClasses ClassifyWindowPortable(const char* bytes);
// The one ReadCases uses; tests switch it to compare the two.
enum class WindowScan { Wide, Portable };
void UseWindowScan(WindowScan scan);

// Takes the current record into the next entry of the case table; a case
// whose time is 0 or less is counted as invalid and not kept.
void StoreCase(const RunSettings& settings, CaseTable& cases, DataPass& pass);

// Whether the record meets the restriction of the pass.
bool RecordSelected(const RunSettings& settings, const DataPass& pass);

// The "RECORD #" display: every record up to the default limit; past it at
// most once in RecordDisplayInterval milliseconds of `clock` (a monotonic
// clock), which is read every RecordClockEvery records only. `shownAt` is
// the pass's last drawing, from 0.
constexpr std::int64_t RecordDisplayInterval = 50;
constexpr int RecordClockEvery = 1024;
bool RecordDisplayDue(int record, std::int64_t (*clock)(), std::int64_t& shownAt);

// Tells the user why the pass has nothing to analyse and waits for a key.
void NothingToAnalyse(std::string_view reason);

// Reads dataFileName into the case table, cleared first, with the progress
// display and the stops for a non-numeric field and too many records. Every
// field is checked by the field rules; only the fields of the roles and of
// the restriction are converted into recordFields. False, after a message,
// when the file could not be opened or read to its end. A file read as it
// comes is read from its table `imported`, read when it was named.
bool ReadCases(const RunSettings& settings, CaseTable& cases, DataPass& pass, ImportedTable* imported = nullptr);
