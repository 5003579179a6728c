// The data file reader: the field rules of the free format, the records,
// the case selection and the storing of cases.
#include "run/data_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "base/command_options.h"
#include "base/field_number.h"
#include "base/plain_decimal.h"
#include "base/program_end.h"
#include "console/console.h"
#include "console/file_names.h"
#include "console/formatting.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"
#include "run/imported_data.h"

namespace {

constexpr int CtrlZ = 26;

bool Refill(DataFile& file) {
  if (file.ended) return false;
  for (;;) {
    ssize_t got = read(file.descriptor, file.buffer, DataBufferSize);  // the padding stays spare
    if (got > 0) {
      file.at = 0;
      file.filled = static_cast<std::size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    file.failed = got < 0;
    file.ended = true;
    return false;
  }
}

void EndAtCtrlZ(DataFile& file) {
  file.ended = true;
  file.at = file.filled;
}

// The bytes that belong to a field, and the separators: blank, comma,
// carriage return and line feed (Ctrl-Z ends the file instead).
struct ByteClasses {
  bool inField[256];
  bool separator[256];
  constexpr ByteClasses() : inField(), separator() {
    for (int c = 0; c < 256; ++c) {
      separator[c] = c == ' ' || c == ',' || c == '\r' || c == '\n';
      inField[c] = !separator[c] && c != CtrlZ;
    }
  }
};
constexpr ByteClasses kBytes;

#if defined(__SSE2__)
// A plain decimal that starts at `p` and ends, with a separator after it,
// among the sixteen bytes there and before `end`: read and
// converted in one step, `p` moved past it. False, `p` unmoved, for every
// other field, which the field rules then read.
inline bool ReadPlainAt(const char*& p, const char* end, StoredReal& value) {
  if (p >= end) return false;
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const unsigned stops = PossibleStops(bytes);
  if (stops == 0 || (stops & 1u) != 0) return false;
  const int length = std::countr_zero(stops);
  if (p + length >= end || !kBytes.separator[static_cast<unsigned char>(p[length])]) return false;
  PlainDecimal decimal;
  if (!ParsePlainDecimalWide(bytes, length, decimal) || !RoundPlainDecimal(decimal, value)) return false;
  p += length + 1;
  return true;
}
#endif

// Whether the field rules make a field of variable j a number the pass
// keeps: the roles and the restriction variable. The others are only
// checked.
struct FieldUse {
  bool converted[MaxVariables + 1] = {};
  // From variable j on, how many fields in a row are only checked and
  // none ends a record.
  int onlyChecked[MaxVariables + 2] = {};
};

// The variable of --strata; a name that is not in the variable list ends
// the run, as nothing can be stratified by it.
int StrataVariable(const RunSettings& settings) {
  const std::string& name = commandOptions.strataVariable;
  if (name.empty()) return 0;
  const int v = FindVariable(settings, name);
  if (v == 0) {
    EndProgram(ExitCode::DataStop, "the strata variable " + name + " is not a variable of " + settings.dataFileName);
  }
  return v;
}

FieldUse FieldsOfThePass(const RunSettings& settings) {
  FieldUse use;
  for (int v : std::initializer_list<int>{settings.timeVariable, settings.responseVariable, settings.groupVariable,
                                         settings.idVariable, StrataVariable(settings)}) {
    if (v >= 1 && v <= MaxVariables) use.converted[v] = true;
  }
  const int r = settings.restrictionVariable;
  if (settings.restrictCases && r >= 1 && r <= MaxVariables) use.converted[r] = true;
  const int last = std::clamp<int>(settings.variableCount, 1, MaxVariables);
  for (int j = last - 1; j >= 1; --j) use.onlyChecked[j] = use.converted[j] ? 0 : use.onlyChecked[j + 1] + 1;
  return use;
}

// A field of a window that the field rules surely take as a number: an
// optional sign followed by a digit, digits and at most one point, and at
// most MaxSureLength characters, so that no value lies outside the range
// of either real (below 10^38). Every other field is read by the field
// rules one at a time.
constexpr int MaxSureLength = 38;

// The number of bits set, without the call x86-64's baseline would make.
inline int BitCount(std::uint64_t x) {
  x -= x >> 1 & 0x5555555555555555;
  x = (x & 0x3333333333333333) + (x >> 2 & 0x3333333333333333);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<int>((x * 0x0101010101010101) >> 56);
}

// The first byte of every run of more than MaxSureLength bytes of `bytes`.
inline std::uint64_t LongRunStarts(std::uint64_t bytes) {
  const std::uint64_t two = bytes & bytes >> 1;
  const std::uint64_t four = two & two >> 2;
  const std::uint64_t eight = four & four >> 4;
  const std::uint64_t sixteen = eight & eight >> 8;
  const std::uint64_t thirtyTwo = sixteen & sixteen >> 16;
  static_assert(MaxSureLength + 1 == 32 + 4 + 2 + 1);
  return thirtyTwo & four >> 32 & two >> 36 & bytes >> 38;
}

// Every point with another point before it in its field: right after that
// one, or after the run of digits that follows it (the carry of the sum
// runs through the digits and stops on the byte after them).
inline std::uint64_t SecondPoints(std::uint64_t points, std::uint64_t digits) {
  const std::uint64_t digitsAfterPoint = points << 1 & digits;
  const std::uint64_t afterDigits = (digitsAfterPoint + digits) & ~digits;
  return (points & points << 1) | (points & afterDigits);
}

// The converted value of such a field, as ConvertField gives it.
inline void ConvertSureField(const char* text, int length, StoredReal& value) {
#if defined(__SSE2__)
  if (text[0] != '.' && text[length - 1] != '.' && length <= 16) {
    PlainDecimal decimal;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    if (ParsePlainDecimalWide(bytes, length, decimal) && RoundPlainDecimal(decimal, value)) return;
  }
#endif
  DataField field;
  std::memcpy(field.TextBegin(), text, static_cast<std::size_t>(length));
  field.length = length;
  ConvertField(field, value);
}

inline WindowClasses ClassifyBytes(const char* bytes) {
  WindowClasses c;
  for (int k = 0; k < WindowBytes; ++k) {
    const unsigned char b = static_cast<unsigned char>(bytes[k]);
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (b == ' ' || b == ',' || b == '\r' || b == '\n') c.separators |= bit;
    if (b == ',') c.commas |= bit;
    if (b >= '0' && b <= '9') c.digits |= bit;
    if (b == '.') c.points |= bit;
    if (b == '+' || b == '-') c.signs |= bit;
  }
  c.others = ~(c.separators | c.digits | c.points | c.signs);
  return c;
}

inline WindowClasses ClassifySixteenAtATime(const char* bytes) {
#if defined(__SSE2__)
  WindowClasses c;
  for (int part = 0; part < WindowBytes / 16; ++part) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    auto mask = [](__m128i m) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(m)));
    };
    const __m128i comma = _mm_cmpeq_epi8(b, _mm_set1_epi8(','));
    const __m128i separator =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(' ')), comma),
                     _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(b, _mm_set1_epi8('\n'))));
    const __m128i offset = _mm_sub_epi8(b, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
    const __m128i point = _mm_cmpeq_epi8(b, _mm_set1_epi8('.'));
    const __m128i sign = _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('+')), _mm_cmpeq_epi8(b, _mm_set1_epi8('-')));
    const int shift = 16 * part;
    c.separators |= mask(separator) << shift;
    c.commas |= mask(comma) << shift;
    c.digits |= mask(digit) << shift;
    c.points |= mask(point) << shift;
    c.signs |= mask(sign) << shift;
  }
  c.others = ~(c.separators | c.digits | c.points | c.signs);
  return c;
#else
  return ClassifyBytes(bytes);
#endif
}

bool portableWindowScan = false;

}  // namespace

WindowClasses ClassifyWindowPortable(const char* bytes) { return ClassifyBytes(bytes); }
WindowClasses ClassifyWindowWide(const char* bytes) { return ClassifySixteenAtATime(bytes); }
void UseWindowScan(WindowScan scan) { portableWindowScan = scan == WindowScan::Portable; }

namespace {

// The progress display, written without building a string per record up
// to four digits; a longer number (drawn a few times a second at most) ends
// no further right than the screen's last column.
void ShowRecordNumber(int record) {
  if (record > 9999) {
    const std::string text = "RECORD # " + std::to_string(record);
    WriteAt(text, std::min(65, 81 - static_cast<int>(text.size())), 1);
    return;
  }
  char text[] = "RECORD #     ";
  for (int at = 12; at >= 9 && record > 0; --at, record /= 10) text[at] = static_cast<char>('0' + record % 10);
  WriteAt(text, 65, 1);
}

std::int64_t MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// What one pass's reading works with: the answers that say which fields
// it keeps and which records it selects, and the table it fills.
struct Reading {
  const RunSettings& settings;
  CaseTable& cases;
  DataPass& pass;
  std::int64_t shownAt = 0;  // when the progress display was last drawn past the default limit
};

[[noreturn]] void NonNumericStop(const RunSettings& settings, const DataPass& pass, int variable,
                                 const DataField& field) {
  ConsoleClear();
  ConsoleGoto(1, 12);
  ConsoleWrite("ERROR DETECTED IN RECORD " + IntegerText(pass.recordsRead + 1, 4) + " VARIABLE " +
               RightAligned(settings.variableName[variable], 10));
  ConsoleLineEnd();
  ConsoleLineEnd();
  ConsoleWrite("This field shoud be numerical\a");
  EndProgram(ExitCode::DataStop, "record " + std::to_string(pass.recordsRead + 1) + ", variable " +
                                     std::to_string(variable) + " (" + settings.variableName[variable] +
                                     ") of " + settings.dataFileName + ": the field \"" +
                                     std::string(field.Text()) +
                                     "\" is not a number");
}

// `limit` is the case table's capacity: the default's or --max-records'.
[[noreturn]] void TooManyRecordsStop(const RunSettings& settings, int limit, DataFile* file) {
  ConsoleGoto(1, 25);
  ConsoleWrite("Program not executable. Number of cases LT " + std::to_string(limit) + "\a");
  if (file) CloseDataFile(*file);
  EndProgram(ExitCode::DataStop, settings.dataFileName + " has more than " + std::to_string(limit) +
                                     " records (record " + std::to_string(limit + 1) + " was read)");
}

// One complete record: the limit, the progress display and the selection.
void TakeRecord(DataFile& file, Reading& reading) {
  DataPass& pass = reading.pass;
  ++pass.recordsRead;
  if (pass.recordsRead > reading.cases.capacity) TooManyRecordsStop(reading.settings, reading.cases.capacity, &file);
  if (RecordDisplayDue(pass.recordsRead, MonotonicMilliseconds, reading.shownAt)) ShowRecordNumber(pass.recordsRead);
  if (!reading.settings.restrictCases || RecordSelected(reading.settings, pass)) {
    StoreCase(reading.settings, reading.cases, pass);
  }
}

// Field j of the record is in: the next field, or the record is complete.
inline void FieldTaken(int& j, DataFile& file, Reading& reading) {
  if (j < reading.settings.variableCount) {
    ++j;
    return;
  }
  j = 1;
  TakeRecord(file, reading);
}

// The fields of the window at the reading position whose ending separator
// lies in it, as long as each is sure to be a number; false when the first
// field is not one of them, which the field rules then read.
bool ReadWindow(DataFile& file, Reading& reading, const FieldUse& use, int& variable) {
  const std::size_t base = file.at;
  const char* p = file.buffer + base;
  const WindowClasses c = portableWindowScan ? ClassifyBytes(p) : ClassifySixteenAtATime(p);
  // The window starts where a field may begin.
  const std::uint64_t afterSeparator = c.separators << 1 | 1;
  const std::uint64_t starts = ~c.separators & afterSeparator;
  const std::uint64_t emptyFields = c.commas & afterSeparator;
  const std::uint64_t badSigns = c.signs & ~(starts & c.digits >> 1);
  const std::uint64_t bad = c.others | emptyFields | badSigns | SecondPoints(c.points, c.digits) |
                            LongRunStarts(~c.separators);
  // Only fields wholly before the first byte that could make one not a number.
  const std::uint64_t before = bad == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << std::countr_zero(bad)) - 1;
  std::uint64_t ends = c.separators & ~afterSeparator & before;
  if (ends == 0) return false;
  int j = variable;
  // A window of fields that are only checked: counted, not visited.
  const int fields = BitCount(ends);
  if (fields <= use.onlyChecked[j]) {
    file.at = base + static_cast<std::size_t>(std::bit_width(ends));
    variable = j + fields;
    return true;
  }
  std::uint64_t fieldStarts = starts & before;
  int next = 0;  // the byte after the last field taken
  const int variableCount = reading.settings.variableCount;
  StoredReal* recordFields = reading.pass.recordFields;
  while (ends != 0) {
    // Each field's start comes before its end and after the end before it.
    const int end = std::countr_zero(ends);
    const int start = std::countr_zero(fieldStarts);
    ends &= ends - 1;
    fieldStarts &= fieldStarts - 1;
    if (use.converted[j]) ConvertSureField(p + start, end - start, recordFields[j]);
    next = end + 1;
    if (j < variableCount) {
      ++j;
    } else {
      j = 1;
      file.at = base + static_cast<std::size_t>(next);
      TakeRecord(file, reading);
    }
  }
  file.at = base + static_cast<std::size_t>(next);
  variable = j;
  return next > 0;
}

// The variables whose values the pass uses: a record missing any of them
// is left out.
int UsedVariables(const RunSettings& settings, int (&used)[6]) {
  int count = 0;
  for (int v : std::initializer_list<int>{settings.timeVariable, settings.responseVariable, settings.groupVariable,
                                         settings.idVariable, StrataVariable(settings)}) {
    if (v >= 1 && v <= settings.variableCount) used[count++] = v;
  }
  const int r = settings.restrictionVariable;
  if (settings.restrictCases && r >= 1 && r <= settings.variableCount) used[count++] = r;
  return count;
}

// Record `row` of a file read as it comes, taken as a record of a plain
// file is, unless a value the pass uses is missing.
void TakeImportedRecord(const ImportedTable& table, int row, const int (&used)[6], int usedCount, Reading& reading) {
  DataPass& pass = reading.pass;
  ++pass.recordsRead;
  if (pass.recordsRead > reading.cases.capacity) TooManyRecordsStop(reading.settings, reading.cases.capacity, nullptr);
  if (RecordDisplayDue(pass.recordsRead, MonotonicMilliseconds, reading.shownAt)) ShowRecordNumber(pass.recordsRead);
  const auto r = static_cast<std::size_t>(row);
  for (int k = 0; k < usedCount; ++k) {
    const ImportedColumn& column = table.columns[static_cast<std::size_t>(used[k] - 1)];
    if (column.missing[r]) {
      ++pass.missingValues;
      return;
    }
    pass.recordFields[used[k]] = column.values[r];
  }
  if (!reading.settings.restrictCases || RecordSelected(reading.settings, pass)) {
    StoreCase(reading.settings, reading.cases, pass);
  }
}

bool ReadImportedCases(ImportedTable& table, Reading& reading) {
  const int column = ConsoleColumn();
  const int row = ConsoleRow();
  int used[6] = {};
  const int usedCount = UsedVariables(reading.settings, used);
  for (int k = 0; k < usedCount; ++k) CompleteImportedValues(table, used[k]);
  for (int r = 0; r < table.rows; ++r) TakeImportedRecord(table, r, used, usedCount, reading);
  DataPass& pass = reading.pass;
  if (pass.recordsRead > MaxCases) ShowRecordNumber(pass.recordsRead);  // the last, which the display may have skipped
  ConsoleGoto(column, row);
  ConsoleWrite(std::to_string(pass.recordsRead) + " records read.");
  ConsoleLineEnd();
  return true;
}

}  // namespace

bool RecordDisplayDue(int record, std::int64_t (*clock)(), std::int64_t& shownAt) {
  if (record <= MaxCases) return true;
  if (record % RecordClockEvery != 0) return false;
  const std::int64_t now = clock();
  if (now - shownAt < RecordDisplayInterval) return false;
  shownAt = now;
  return true;
}

void NothingToAnalyse(std::string_view reason) {
  ConsoleWrite(reason);
  ConsoleLineEnd();
  Beep();
  PressAnyKey("No analysis in this pass.");
}

DataFile::DataFile() : buffer() {}

DataFile::~DataFile() { CloseDataFile(*this); }

bool OpenDataFile(DataFile& file, const std::string& name) {
  CloseDataFile(file);
  file.ended = file.failed = false;
  file.at = file.filled = 0;
  // A pipe or device could block the read for ever: only a regular file is read.
  int descriptor = open(ResolveFileName(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat info {};
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    return false;
  }
  file.descriptor = descriptor;
  return true;
}

void CloseDataFile(DataFile& file) {
  if (file.descriptor >= 0) close(file.descriptor);
  file.descriptor = -1;
  file.ended = true;
}

bool ReadDataField(DataFile& file, DataField& field) {
  field.length = 0;
  for (;;) {
    if (file.at == file.filled && !Refill(file)) return false;
    const char c = file.buffer[file.at];
    if (c == ' ' || c == '\r' || c == '\n') {
      ++file.at;
      continue;
    }
    if (c == CtrlZ) {
      EndAtCtrlZ(file);
      return false;
    }
    if (c == ',') {
      ++file.at;
      return true;
    }
    break;
  }
  char* text = field.TextBegin();
  std::size_t length = 0;
  for (;;) {
    const char* start = file.buffer + file.at;
    const char* end = file.buffer + file.filled;
    const char* stop = start;
    while (stop < end && kBytes.inField[static_cast<unsigned char>(*stop)]) ++stop;
    const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(stop - start), MaxFieldLength - length);
    std::memcpy(text + length, start, kept);
    length += kept;
    file.at = static_cast<std::size_t>(stop - file.buffer);
    if (stop < end) {
      if (*stop == CtrlZ) EndAtCtrlZ(file);
      else ++file.at;
      break;
    }
    if (!Refill(file)) break;  // a field that reaches the end of the file is complete
  }
  field.length = static_cast<int>(length);
  return true;
}

FieldRead ReadFieldValue(DataFile& file, DataField& field, StoredReal& value) {
#if defined(__SSE2__)
  const char* p = file.buffer + file.at;
  if (ReadPlainAt(p, file.buffer + file.filled, value)) {
    file.at = static_cast<std::size_t>(p - file.buffer);
    return FieldRead::Number;
  }
#endif
  if (!ReadDataField(file, field)) return FieldRead::End;
  return ConvertField(field, value) ? FieldRead::Number : FieldRead::NotNumber;
}

void StoreCase(const RunSettings& settings, CaseTable& cases, DataPass& pass) {
  const StoredReal* fields = pass.recordFields;
  int i = ++cases.caseCount;
  cases.caseTime[i] = fields[settings.timeVariable];
  cases.caseCensored[i] = fields[settings.responseVariable] == settings.uncensoredCode ? 0 : 1;
  cases.caseGroup[i] = fields[settings.groupVariable];
  if (settings.idVariable != 0) cases.caseId[i] = fields[settings.idVariable];
  if (pass.strataVariable != 0) cases.caseStratum[i] = fields[pass.strataVariable];
  if (cases.caseTime[i] <= StoredReal(0)) {
    ++pass.invalidTimes;
    --cases.caseCount;
  }
}

bool RecordSelected(const RunSettings& settings, const DataPass& pass) {
  const StoredReal v = pass.recordFields[settings.restrictionVariable];
  const StoredReal c = settings.restrictionValue;
  switch (settings.relationOperator) {
    case Relation::Equal: return v == c;
    case Relation::NotEqual: return v != c;
    case Relation::AtLeast: return v >= c;
    case Relation::AtMost: return v <= c;
    case Relation::Less: return v < c;
    case Relation::Greater: return v > c;
    case Relation::None: break;
  }
  return false;
}

bool ReadCases(const RunSettings& settings, CaseTable& cases, DataPass& pass, ImportedTable* imported) {
  const int column = ConsoleColumn();
  const int row = ConsoleRow();
  pass.invalidTimes = 0;
  pass.recordsRead = 0;
  pass.missingValues = 0;
  pass.strataVariable = static_cast<std::int16_t>(StrataVariable(settings));
  ClearCaseTable(cases);
  Reading reading{settings, cases, pass};
  // A file read as it comes was read when it was named.
  ImportedTable* table = settings.importedNames ? imported : nullptr;
  if (table) return ReadImportedCases(*table, reading);
  DataFile file;
  if (!OpenDataFile(file, settings.dataFileName)) {
    NothingToAnalyse("Can't open the data file " + settings.dataFileName + ".");
    return false;
  }
  DataField field;
  const FieldUse use = FieldsOfThePass(settings);
  int j = 1;
  for (;;) {
    while (file.at + WindowBytes <= file.filled && ReadWindow(file, reading, use, j)) {
    }
    const FieldRead read = ReadFieldValue(file, field, pass.recordFields[j]);
    if (read == FieldRead::End) break;
    if (read == FieldRead::NotNumber) NonNumericStop(settings, pass, j, field);
    FieldTaken(j, file, reading);
  }
  const bool failed = file.failed;
  CloseDataFile(file);
  if (pass.recordsRead > MaxCases) ShowRecordNumber(pass.recordsRead);  // the last, which the display may have skipped
  ConsoleGoto(column, row);
  if (failed) {
    NothingToAnalyse("The data file " + settings.dataFileName + " could not be read to its end.");
    return false;
  }
  ConsoleWrite(std::to_string(pass.recordsRead) + " records read.");
  ConsoleLineEnd();
  return true;
}
