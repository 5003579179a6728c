// The data file reader: the field rules of the free format, the records,
// the case selection and the storing of cases.
#include "run/data_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/console.h"
#include "console/file_names.h"
#include "console/formatting.h"
#include "console/report_channel.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"
#include "run/program_end.h"

namespace {

constexpr int CtrlZ = 26;
constexpr int EndOfFile = -1;

bool Refill(DataFile& file) {
  if (file.ended) return false;
  for (;;) {
    ssize_t got = read(file.descriptor, file.buffer, sizeof file.buffer);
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

inline int NextByte(DataFile& file) {
  if (file.at == file.filled && !Refill(file)) return EndOfFile;
  auto c = static_cast<unsigned char>(file.buffer[file.at++]);
  if (c == CtrlZ) {
    file.ended = true;
    file.at = file.filled;
    return EndOfFile;
  }
  return c;
}

inline bool SkippedBeforeField(int c) { return c == ' ' || c == '\r' || c == '\n'; }
inline bool EndsField(int c) { return c == EndOfFile || c == ' ' || c == ',' || c == '\r' || c == '\n'; }

// The progress display, written without building a string per record.
void ShowRecordNumber(int record) {
  char text[] = "RECORD #     ";
  for (int at = 12; at >= 9 && record > 0; --at, record /= 10) text[at] = static_cast<char>('0' + record % 10);
  WriteAt(text, 65, 1);
}

[[noreturn]] void NonNumericStop(const DataPass& pass, int variable) {
  ConsoleClear();
  ConsoleGoto(1, 12);
  ConsoleWrite("ERROR DETECTED IN RECORD " + IntegerText(pass.recordsRead + 1, 4) + " VARIABLE " +
               RightAligned(analysis.variableName[variable], 10));
  ConsoleLineEnd();
  ConsoleLineEnd();
  ConsoleWrite("This field shoud be numerical\a");
  EndProgram(0);
}

[[noreturn]] void TooManyRecordsStop(DataFile& file) {
  ConsoleGoto(1, 25);
  ConsoleWrite("Program not executable. Number of cases LT " + std::to_string(MaxCases) + "\a");
  CloseDataFile(file);
  CloseReportStream();
  EndProgram(0);
}

void DataFileRefused(const std::string& message) {
  ConsoleWrite(message);
  ConsoleLineEnd();
  Beep();
  PressAnyKey("No analysis in this pass.");
}

// One complete record: the limit, the progress display and the selection.
void TakeRecord(DataFile& file, DataPass& pass) {
  ++pass.recordsRead;
  if (pass.recordsRead > MaxCases) TooManyRecordsStop(file);
  ShowRecordNumber(pass.recordsRead);
  if (!analysis.restrictCases || RecordSelected(pass)) StoreCase(pass);
}

}  // namespace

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
  int c = NextByte(file);
  while (SkippedBeforeField(c)) c = NextByte(file);
  if (c == EndOfFile) return false;
  if (c == ',') return true;
  char* text = field.storage + 1;
  int length = 0;
  do {
    if (length < MaxFieldLength) text[length++] = static_cast<char>(c);
    c = NextByte(file);
  } while (!EndsField(c));
  field.length = length;
  return true;
}

std::string_view ApplyPointRules(DataField& field) {
  char* start = field.storage + 1;
  std::size_t length = static_cast<std::size_t>(field.length);
  if (length > 0 && start[0] == '.') {
    --start;
    *start = '0';
    ++length;
  }
  if (length > 0 && start[length - 1] == '.') start[length++] = '0';
  return {start, length};
}

void StoreCase(DataPass& pass) {
  const StoredReal* fields = pass.recordFields;
  int i = ++analysis.caseCount;
  analysis.caseTime[i] = fields[analysis.timeVariable];
  analysis.caseCensored[i] = fields[analysis.responseVariable] == analysis.uncensoredCode ? 0 : 1;
  analysis.caseGroup[i] = fields[analysis.groupVariable];
  if (analysis.idVariable != 0) analysis.caseId[i] = fields[analysis.idVariable];
  if (analysis.caseTime[i] <= StoredReal(0)) {
    ++pass.invalidTimes;
    --analysis.caseCount;
  }
}

bool RecordSelected(const DataPass& pass) {
  const StoredReal v = pass.recordFields[analysis.restrictionVariable];
  const StoredReal c = analysis.restrictionValue;
  switch (analysis.relationOperator) {
    case '1': return v == c;
    case '2': return v != c;
    case '3': return v >= c;
    case '4': return v <= c;
    case '5': return v < c;
    case '6': return v > c;
    default: return false;
  }
}

bool ReadCases(DataPass& pass) {
  const int column = ConsoleColumn();
  const int row = ConsoleRow();
  pass.invalidTimes = 0;
  pass.recordsRead = 0;
  analysis.caseCount = 0;
  DataFile file;
  if (!OpenDataFile(file, analysis.dataFileName)) {
    DataFileRefused("Can't open the data file " + analysis.dataFileName + ".");
    return false;
  }
  DataField field;
  int j = 1;
  while (ReadDataField(file, field)) {
    if (!TextToStoredReal(ApplyPointRules(field), pass.recordFields[j])) NonNumericStop(pass, j);
    if (j == analysis.variableCount) {
      j = 1;
      TakeRecord(file, pass);
    } else {
      ++j;
    }
  }
  const bool failed = file.failed;
  CloseDataFile(file);
  ConsoleGoto(column, row);
  if (failed) {
    DataFileRefused("The data file " + analysis.dataFileName + " could not be read to its end.");
    return false;
  }
  ConsoleWrite(std::to_string(pass.recordsRead) + " records read.");
  ConsoleLineEnd();
  return true;
}
