// The data file reader against a model of the free format, character by
// character: the fields, their values, and the records and cases that a
// pass over the file stores for 3 to 200 variables. Most inputs are put
// behind blank lines that carry them across the edge of the read buffer.
#include <bit>
#include <string>
#include <vector>

#include "base/case_table.h"
#include "base/field_number.h"
#include "base/run_settings.h"
#include "base/program_end.h"
#include "base/real_types.h"
#include "console/console.h"
#include "console/screen_setup.h"
#include "fuzz_support.h"
#include "run/data_reading.h"

namespace {

// A comma is not just another blank: ModelFields skips blanks before a field, but a comma found
// there counts as an empty field.
bool Separator(char c) { return c == ' ' || c == '\r' || c == '\n' || c == ','; }

// The fields of the file as the format defines them.
std::vector<std::string> ModelFields(std::string_view bytes) {
  // A Ctrl-Z byte ends the data, and what follows it is ignored. Without one, find gives npos and
  // min falls back to the size.
  const std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (;;) {
    while (at < end && (bytes[at] == ' ' || bytes[at] == '\r' || bytes[at] == '\n')) ++at;
    if (at == end) return fields;
    std::string field;
    // A comma where a field should start is an empty field: "1,,2" gives "1", "" and "2". So does
    // "1 ,2", because the blank already ended the "1". A comma at the very end adds nothing, so
    // "1," is one field.
    if (bytes[at] == ',') {
      ++at;
    } else {
      while (at < end && !Separator(bytes[at])) {
        // Characters past the limit are dropped but still consumed, so the tail of a long field
        // does not turn up as the next one.
        if (field.size() < MaxFieldLength) field += bytes[at];
        ++at;
      }
      if (at < end) ++at;  // the separator that ended it
    }
    fields.push_back(field);
  }
}

// The point rules, then the number syntax and value.
bool ModelValue(std::string text, StoredReal& value) {
  // ".5" becomes "0.5", "5." becomes "5.0", and a lone "." passes through both rules to "0.0". A
  // point after a sign, as in "-.5", is left as it is.
  if (!text.empty() && text.front() == '.') text.insert(0, "0");
  if (!text.empty() && text.back() == '.') text += "0";
  return TextToStoredReal(text, value);
}

using Bits = std::array<char, sizeof(StoredReal)>;
// Values are compared byte by byte, which is stricter than ==: in IEEE formats that would take 0
// and -0 as equal.
Bits BitsOf(StoredReal v) { return std::bit_cast<Bits>(v); }

void CheckFields(const std::vector<std::string>& model) {
  DataFile file;
  FUZZ_CHECK(OpenDataFile(file, "DATA.DAT"), "the data file did not open");
  DataField field;
  for (std::size_t i = 0; i < model.size(); ++i) {
    FUZZ_CHECK(ReadDataField(file, field), "field " + std::to_string(i + 1) + " is missing");
    FUZZ_CHECK(field.Text() == model[i], "field " + std::to_string(i + 1) + ": \"" + std::string(field.Text()) +
                                             "\", not \"" + model[i] + "\"");
  }
  FUZZ_CHECK(!ReadDataField(file, field), "a field after the last one: \"" + std::string(field.Text()) + "\"");

  // The one-step reading gives what the fields and their conversion give.
  DataFile again;
  OpenDataFile(again, "DATA.DAT");
  for (std::size_t i = 0; i < model.size(); ++i) {
    StoredReal expected{}, got{};
    const bool number = ModelValue(model[i], expected);
    const FieldRead read = ReadFieldValue(again, field, got);
    FUZZ_CHECK(read == (number ? FieldRead::Number : FieldRead::NotNumber),
               "field " + std::to_string(i + 1) + " \"" + model[i] + "\": wrong kind");
    if (number) FUZZ_CHECK(BitsOf(got) == BitsOf(expected), "field " + std::to_string(i + 1) + " \"" + model[i] + "\": wrong value");
  }
  StoredReal ignored{};
  FUZZ_CHECK(ReadFieldValue(again, field, ignored) == FieldRead::End, "no end after the last field");
}

struct ModelCase {
  StoredReal time, group, id;
  bool censored;
};

void CheckPass(const std::vector<std::string>& model, int variables) {
  RunSettings settings;
  settings.variableCount = static_cast<std::int16_t>(variables);
  for (int v = 1; v <= variables; ++v) settings.variableName[v] = "V" + std::to_string(v);
  settings.timeVariable = 1;
  settings.responseVariable = 2;
  settings.groupVariable = 3;
  // With three variables there is no id column, and the model then expects an id of 0 in each
  // case.
  settings.idVariable = static_cast<std::int16_t>(variables >= 4 ? 4 : 0);
  settings.uncensoredCode = 1;
  settings.dataFileName = "DATA.DAT";

  std::vector<ModelCase> cases;
  // Variables count from 1, hence the extra element; slot 0 stays unused.
  std::vector<StoredReal> record(static_cast<std::size_t>(variables) + 1);
  int records = 0, j = 1;
  bool stops = false;
  for (const std::string& text : model) {
    if (!ModelValue(text, record[static_cast<std::size_t>(j)])) {
      stops = true;
      break;
    }
    // The test uses j before the increment: with 3 variables, fields 1 and 2 continue and field 3
    // completes the record. Fields left over at the end of the file make no record.
    if (j++ < variables) continue;
    j = 1;
    // The limit is on complete records, including those that the time test below keeps out of the
    // cases.
    if (++records > MaxCases) {
      stops = true;
      break;
    }
    // A record whose time is zero or negative is counted but not stored. Any response other than 1
    // makes the case censored.
    if (record[1] > StoredReal(0)) {
      cases.push_back({record[1], record[3], variables >= 4 ? record[4] : StoredReal(0), !(record[2] == StoredReal(1))});
    }
  }

  FuzzDevice device("");
  ConsoleAttach(&device, 25);
  SetupScreen();
  CaseTable table;
  FUZZ_CHECK(ReserveCaseTable(table), "no case table");
  DataPass pass;
  bool stopped = false, read = false;
  try {
    read = ReadCases(settings, table, pass);
  } catch (const ProgramEnd& end) {
    stopped = true;
    FUZZ_CHECK(end.exitCode == ExitCode::DataStop, "a stop with another exit code");
  }
  FUZZ_CHECK(stopped == stops, stops ? "no stop for a bad field or too many records" : "a stop on good data");
  // After a stop the model says nothing about the table or the counts, so they are compared only
  // for a full pass.
  if (!stops) {
    FUZZ_CHECK(read, "the pass did not read the file to its end");
    FUZZ_CHECK(pass.recordsRead == records, "records read: " + std::to_string(pass.recordsRead) + ", not " +
                                                std::to_string(records));
    FUZZ_CHECK(table.caseCount == static_cast<int>(cases.size()), "cases stored");
    for (int i = 1; i <= table.caseCount; ++i) {
      const ModelCase& c = cases[static_cast<std::size_t>(i - 1)];
      FUZZ_CHECK(BitsOf(table.caseTime[i]) == BitsOf(c.time), "case " + std::to_string(i) + ": time");
      FUZZ_CHECK(BitsOf(table.caseGroup[i]) == BitsOf(c.group), "case " + std::to_string(i) + ": group");
      FUZZ_CHECK(BitsOf(table.caseId[i]) == BitsOf(c.id), "case " + std::to_string(i) + ": id");
      FUZZ_CHECK(table.caseCensored[i] == (c.censored ? 1 : 0), "case " + std::to_string(i) + ": censoring");
    }
  }
  // The device is local to this function, so the console must let go of it before it is destroyed.
  ConsoleAttach(nullptr, 25);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzScratch();
  InputBytes input(data, size);
  const int variables = MinVariables + input.Byte() % (MaxVariables - MinVariables + 1);
  const int placing = input.Byte() | (input.Byte() << 8);
  std::string bytes;
  if (placing & 1) {
    // Blank lines that end up to 512 bytes before the buffer's edge.
    const std::size_t before = DataBufferSize - static_cast<std::size_t>((placing >> 1) % 512);
    bytes.assign(before, ' ');
    // Newlines at 79, 159 and so on make lines of 80 bytes. ModelFields skips them with the
    // blanks, so the padding adds no fields.
    for (std::size_t at = 79; at < before; at += 80) bytes[at] = '\n';
  }
  bytes += input.Rest();
  WriteScratchFile("DATA.DAT", bytes);
  const std::vector<std::string> model = ModelFields(bytes);
  CheckFields(model);
  CheckPass(model, variables);
  return 0;
}
