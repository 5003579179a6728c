// The JSON and CSV exports of a whole run on a generated data file with
// the example's dictionary, the title, the group labels and the chosen
// times from the input: the JSON line is strict JSON (RFC 8259, UTF-8)
// that holds the run's settings, cases and groups as the data give them,
// with curves that fall and risk sets that shrink; the CSV is RFC 4180
// with one row for each step of the JSON, its columns named by the header
// and read from the step's members of those names.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/command_options.h"
#include "base/program_end.h"
#include "fuzz_support.h"
#include "run/program.h"

namespace {

// ---- Strict JSON ------------------------------------------------------

struct Json {
  // A default value is null, which is why the reader sets no kind for that literal. An object
  // keeps names[i] beside items[i], so the two vectors must grow together.
  enum class Kind { Null, False, True, Number, String, Array, Object } kind = Kind::Null;
  std::string text;  // a number as written, a string unescaped
  std::vector<Json> items;
  std::vector<std::string> names;  // of the members, beside their values in items

  // A linear search that aborts when the member is missing, so callers can chain lookups without
  // testing. The reference points into this value and lives as long as it does. The return after
  // the failed check only completes the function.
  const Json& operator[](const std::string& name) const {
    FUZZ_CHECK(kind == Kind::Object, "\"" + name + "\" looked up in a value that is no object");
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == name) return items[i];
    }
    FUZZ_CHECK(false, "no member \"" + name + "\"");
    return *this;
  }
  // For members that may be absent; false also for a value that is no object.
  bool Has(const std::string& name) const {
    return kind == Kind::Object && std::find(names.begin(), names.end(), name) != names.end();
  }
  double Number() const {
    FUZZ_CHECK(kind == Kind::Number, "not a number: " + text);
    return std::strtod(text.c_str(), nullptr);
  }
  // Refuses a point or an exponent, so a count written as 3.0 or 1e2 is a finding although its
  // value is whole.
  long Integer() const {
    FUZZ_CHECK(kind == Kind::Number && text.find_first_not_of("-0123456789") == std::string::npos,
               "not an integer: " + text);
    return std::strtol(text.c_str(), nullptr, 10);
  }
  const std::string& String() const {
    FUZZ_CHECK(kind == Kind::String, "not a string");
    return text;
  }
};

class JsonReader {
 public:
  // Holds a view: the text must outlive the reader. The values returned own their strings and do
  // not depend on it.
  explicit JsonReader(std::string_view text) : text_(text) {}
  // Exactly one value, with blanks allowed around it; anything after them is a finding.
  Json Document() {
    Json value = Value(0);
    Blanks();
    FUZZ_CHECK(at_ == text_.size(), "bytes after the JSON value at " + std::to_string(at_));
    return value;
  }

 private:
  // The abort after the check tells the compiler that control does not come back, as [[noreturn]]
  // promises.
  [[noreturn]] void Fail(const std::string& what) {
    FUZZ_CHECK(false, what + " at byte " + std::to_string(at_) + " of the JSON line");
    std::abort();
  }
  // Yields NUL at the end so that callers need no bounds test. A real NUL byte looks the same, but
  // no rule of the grammar accepts one, so both end in Fail.
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++at_;
  }
  // Does not look at what follows: in nullx the x is left for the caller, which expects a comma, a
  // closing bracket or the end.
  void Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) Fail("a bad literal");
    at_ += word.size();
  }
  // Recursive descent, choosing by the first character after the blanks. The depth limit turns
  // runaway nesting into a finding before it can exhaust the stack: the outermost value has depth
  // 0, and depth 65 fails.
  Json Value(int depth) {
    if (depth > 64) Fail("nesting too deep");
    Blanks();
    Json value;
    switch (Peek()) {
      case 'n': Word("null"); return value;
      case 't': Word("true"); value.kind = Json::Kind::True; return value;
      case 'f': Word("false"); value.kind = Json::Kind::False; return value;
      case '"': value.kind = Json::Kind::String; value.text = StringText(); return value;
      case '[':
        value.kind = Json::Kind::Array;
        ++at_;
        Blanks();
        // The empty array is settled before the loop. After a comma the loop demands a value, so
        // [1,] fails, because ']' then reaches NumberText.
        if (Peek() == ']') {
          ++at_;
          return value;
        }
        for (;;) {
          value.items.push_back(Value(depth + 1));
          Blanks();
          if (Peek() == ']') {
            ++at_;
            return value;
          }
          Expect(',');
        }
      case '{':
        value.kind = Json::Kind::Object;
        ++at_;
        Blanks();
        if (Peek() == '}') {
          ++at_;
          return value;
        }
        for (;;) {
          Blanks();
          if (Peek() != '"') Fail("a member without a name");
          std::string name = StringText();
          // JSON parsers differ on repeated names, and the lookup would return only the first, so
          // a second one is refused.
          if (std::find(value.names.begin(), value.names.end(), name) != value.names.end()) {
            Fail("the member \"" + name + "\" twice");
          }
          Blanks();
          Expect(':');
          value.names.push_back(name);
          value.items.push_back(Value(depth + 1));
          Blanks();
          if (Peek() == '}') {
            ++at_;
            return value;
          }
          Expect(',');
        }
      default: value.kind = Json::Kind::Number; value.text = NumberText(); return value;
    }
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  // Walks the number grammar and returns the digits as written, which lets the CSV be compared
  // character for character later. After a leading 0 no further digit is taken: 01 stops after the
  // 0, and the caller refuses the 1.
  std::string NumberText() {
    const std::size_t first = at_;
    if (Peek() == '-') ++at_;
    if (Peek() == '0') {
      ++at_;
    } else if (Digit(Peek())) {
      while (Digit(Peek())) ++at_;
    } else {
      Fail("not a value");
    }
    if (Peek() == '.') {
      ++at_;
      if (!Digit(Peek())) Fail("a point without digits");
      while (Digit(Peek())) ++at_;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      if (!Digit(Peek())) Fail("an exponent without digits");
      while (Digit(Peek())) ++at_;
    }
    return std::string(text_.substr(first, at_ - first));
  }
  // Four hexadecimal digits, high one first: 0041 goes 0, 0, 4, 65. At the end of the text Peek
  // gives NUL, which is no digit, so a short escape fails.
  unsigned Hex4() {
    unsigned value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = Peek();
      ++at_;
      if (Digit(c)) value = value * 16 + static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') value = value * 16 + static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value = value * 16 + static_cast<unsigned>(c - 'A' + 10);
      else Fail("a bad \\u escape");
    }
    return value;
  }
  // Starts on the opening quote and returns the unescaped content, leaving at_ behind the closing
  // quote. Used for member names as well as values, so names are compared unescaped.
  std::string StringText() {
    Expect('"');
    std::string out;
    for (;;) {
      if (at_ >= text_.size()) Fail("a string not closed");
      const unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return out;
      }
      if (c < 0x20) Fail("a control character in a string");
      if (c == '\\') {
        ++at_;
        const char e = Peek();
        ++at_;
        switch (e) {
          case '"': out += '"'; break;
          case '\\': out += '\\'; break;
          case '/': out += '/'; break;
          case 'b': out += '\b'; break;
          case 'f': out += '\f'; break;
          case 'n': out += '\n'; break;
          case 'r': out += '\r'; break;
          case 't': out += '\t'; break;
          case 'u': {
            const unsigned code = Hex4();
            if (code >= 0xD800 && code <= 0xDFFF) Fail("a surrogate escape");  // the exports write none
            if (code < 0x80) out += static_cast<char>(code);
            else Fail("an escape of a character that is not ASCII");
            break;
          }
          default: Fail("a bad escape");
        }
        continue;
      }
      if (c >= 0x80) {
        // UTF-8: a lead byte and its continuation bytes, no overlong form.
        const int length = c >= 0xC2 && c < 0xE0 ? 2 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xF0 && c < 0xF5 ? 4 : 0;
        // Tested before the continuation bytes are read, so a sequence cut off by the end of the
        // text is reported, not read past.
        if (length == 0 || at_ + static_cast<std::size_t>(length) > text_.size()) Fail("not UTF-8");
        for (int k = 1; k < length; ++k) {
          if ((static_cast<unsigned char>(text_[at_ + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) Fail("not UTF-8");
        }
        out += text_.substr(at_, static_cast<std::size_t>(length));
        at_ += static_cast<std::size_t>(length);
        continue;
      }
      out += static_cast<char>(c);
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// ---- RFC 4180 --------------------------------------------------------

std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  // Strict on line ends: the last row needs its CR LF too. An empty text gives no rows, and an
  // empty line gives a row with one empty field.
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string> row;
    for (;;) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        ++at;
        for (;;) {
          FUZZ_CHECK(at < text.size(), "a quoted CSV field not closed");
          if (text[at] == '"') {
            // A doubled quote stands for one quote; a single one ends the field. So "a""b" reads
            // as a"b, and commas or line ends between the quotes are plain content.
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field += '"';
              at += 2;
              continue;
            }
            ++at;
            break;
          }
          field += text[at++];
        }
      } else {
        while (at < text.size() && text[at] != ',' && text[at] != '\r' && text[at] != '\n') {
          FUZZ_CHECK(text[at] != '"', "a quote inside an unquoted CSV field");
          field += text[at++];
        }
      }
      row.push_back(field);
      // After a comma another field is read even when nothing follows it, so a, before the line
      // end gives two fields, the second empty.
      if (at < text.size() && text[at] == ',') {
        ++at;
        continue;
      }
      // Also catches characters after a closing quote, as in "a"b, and a lone CR or LF.
      FUZZ_CHECK(text.compare(at, 2, "\r\n") == 0, "a CSV row not ended by CR LF");
      at += 2;
      break;
    }
    rows.push_back(row);
  }
  return rows;
}

// ---- The run ----------------------------------------------------------

std::string ReadWhole(const char* name, bool& exists) {
  // Reports a missing file through `exists` so that each caller can word its own finding; the
  // string is then empty.
  std::ifstream file(name, std::ios::binary);
  exists = static_cast<bool>(file);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

const std::string& ExampleDictionary() {
  // Read once in the process and reused for later inputs.
  static const std::string bytes = [] {
    bool exists = false;
    std::string text = ReadWhole(VERTAL_SOURCE_DIR "/examples/LEUKEMIA.DIC", exists);
    FUZZ_CHECK(exists, "the example dictionary is missing");
    return text;
  }();
  return bytes;
}

// Characters of a typed text, with those that JSON and CSV must quote.
std::string TypedText(InputBytes& input, std::size_t most) {
  // Holds no carriage return, which would end the typed answer early and shift the keys after it
  // to the wrong questions. Should the input run out midway, the remaining characters are 'A', the
  // first of the set.
  static constexpr std::string_view kCharacters = "AZaz09 ,\"\\/'-.:;%&<>{}[]#=*+!?()_~^`|$@";
  std::string text;
  const std::size_t length = input.Byte() % (most + 1);
  for (std::size_t i = 0; i < length; ++i) text += kCharacters[input.Byte() % kCharacters.size()];
  return text;
}

std::string Upper(std::string text) {
  // ASCII only, matching the text fields, which store letters in upper case.
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  return text;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  // An all-blank text has no first character to cut from, so it is handled before the subtraction.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct Record {
  // The time as the data file shows it; the next field holds the same number as an exact integer
  // for the model.
  std::string time;
  long hundredths = 0;
  bool valid = false;  // the time is above 0
  bool failure = false;
  int group = 0;
};

Record MakeRecord(InputBytes& input) {
  Record r;
  // From -4 to 59, so some times are negative or zero and must be counted as invalid by the run.
  const int whole = input.Byte() % 64 - 4;
  const int fraction = input.Byte();
  r.time = (whole < 0 ? "-" : "") + std::to_string(std::abs(whole));
  long parts = 0;  // hundredths after the point
  if (fraction & 1) {
    // One digit (tenths) or two (hundredths).
    const int digits = (fraction >> 1) % 100;
    r.time += "." + std::to_string(digits);
    // One digit means tenths: .7 is 70 hundredths, .25 is 25. A value such as .07 is not
    // generated.
    parts = digits < 10 ? digits * 10 : digits;
  }
  r.hundredths = std::abs(whole) * 100 + parts;
  // The sign is applied after the fraction is added, since -3.5 is -350 and not -250.
  if (whole < 0) r.hundredths = -r.hundredths;
  r.valid = r.hundredths > 0;
  const int kind = input.Byte();
  r.failure = kind & 1;
  // Groups 1 to 7, one more than the run analyses, so the refusal of too many groups is reached as
  // well.
  r.group = 1 + (kind >> 1) % 7;
  return r;
}

struct ModelCase {
  long hundredths;  // the time in hundredths: exact in the model
  bool failure;
};

// The curve's steps as a product-limit estimate makes them: one at each
// distinct failure time, with the cases still at risk there, the failures
// there, the censored cases since the step before, the running product
// and the running sum of the hazards (Nelson-Aalen).
void CheckSteps(const Json& steps, const std::string& where, std::vector<ModelCase> cases) {
  // Sorts its own copy, so that equal failure times become neighbours and the next loop can keep
  // one of each. Integer hundredths make the test for ties exact.
  std::sort(cases.begin(), cases.end(), [](const ModelCase& a, const ModelCase& b) { return a.hundredths < b.hundredths; });
  std::vector<long> times;
  for (const ModelCase& c : cases) {
    if (c.failure && (times.empty() || times.back() != c.hundredths)) times.push_back(c.hundredths);
  }
  FUZZ_CHECK(steps.kind == Json::Kind::Array && steps.items.size() == times.size(),
             where + ": " + std::to_string(steps.items.size()) + " steps for " + std::to_string(times.size()) +
                 " failure times");
  double survival = 1, hazard = 0;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const Json& step = steps.items[i];
    const std::string at = where + ", step " + std::to_string(i + 1);
    // The first step has no step before it; its lower bound lies below any generated time.
    const long t = times[i], before = i == 0 ? -1000000 : times[i - 1];
    // A case censored exactly at a failure time is still at risk there and is counted as censored
    // in the next step. With failures at 1 and 2 and censored cases at 1 and 3, the first step has
    // 4 at risk, 1 failure and 0 censored; the second has 2, 1 and 1. Survival goes 0.75, 0.375
    // and the hazard 0.25, 0.75. Cases censored after the last failure fall in no step.
    long atRisk = 0, events = 0, censored = 0;
    for (const ModelCase& c : cases) {
      atRisk += c.hundredths >= t;
      events += c.failure && c.hundredths == t;
      censored += !c.failure && c.hundredths >= before && c.hundredths < t;
    }
    const double time = t / 100.0;
    // Times and estimates are compared within a tolerance, since they are rounded when stored and
    // printed; the counts must match exactly.
    FUZZ_CHECK(std::fabs(step["time"].Number() - time) <= 1e-6 * std::max(1.0, time), at + ": the time");
    FUZZ_CHECK(step["n_risk"].Integer() == atRisk, at + ": at risk " + step["n_risk"].text + ", not " +
                                                       std::to_string(atRisk));
    FUZZ_CHECK(step["n_event"].Integer() == events, at + ": the failures");
    FUZZ_CHECK(step["n_censor"].Integer() == censored, at + ": the censored cases");
    // atRisk is at least 1, because the failure that made this step counts itself. When all that
    // remain fail together, survival becomes 0.
    survival *= 1 - static_cast<double>(events) / static_cast<double>(atRisk);
    hazard += static_cast<double>(events) / static_cast<double>(atRisk);
    FUZZ_CHECK(std::fabs(step["surv"].Number() - survival) <= 1e-5, at + ": the survival " + step["surv"].text);
    if (step.Has("cumhaz")) {
      FUZZ_CHECK(std::fabs(step["cumhaz"].Number() - hazard) <= 1e-5 * std::max(1.0, hazard),
                 at + ": the cumulative hazard " + step["cumhaz"].text);
    }
  }
}

// The CSV field a JSON number or null is written as.
std::string CsvNumber(const Json& value) { return value.kind == Json::Kind::Null ? "" : value.text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzScratch();
  // Without this, exports left by an earlier input could pass for the output of this run.
  ClearScratch();
  InputBytes input(data, size);
  // Bit 0 asks for chosen times, bit 1 puts a comma after the case number in the data, and bit 2
  // answers one of the questions with Y or N.
  const int flags = input.Byte();
  const std::string title = TypedText(input, 12);
  const int cutpoint = input.Byte();
  std::vector<int> chosenTimes;
  if (flags & 1) {
    for (int n = 1 + input.Byte() % 3; n > 0; --n) chosenTimes.push_back(input.Byte() % 70);
  }
  std::vector<Record> records(input.Byte() % 96);
  for (Record& r : records) r = MakeRecord(input);
  // Ordered by group value, which is the order expected of the JSON's groups. Only valid cases
  // enter, so a group whose times are all invalid does not exist for the model.
  std::map<int, std::vector<ModelCase>> casesOfGroup;
  long validCases = 0;
  std::string dataFile;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    // A line looks like "1,12.5 1 3": case number, time, failure flag, group.
    dataFile += std::to_string(i + 1) + (flags & 2 ? "," : " ") + r.time + " " + (r.failure ? "1" : "0") + " " +
                std::to_string(r.group) + "\n";
    if (r.valid) {
      casesOfGroup[r.group].push_back({r.hundredths, r.failure});
      ++validCases;
    }
  }
  std::vector<std::string> labels;
  std::string labelKeys;
  for (std::size_t g = 0; g < casesOfGroup.size(); ++g) {
    // Up to 9 characters, one more than is kept of a label, so the cut to 8 is exercised too.
    labels.push_back(TypedText(input, 9));
    labelKeys += labels.back() + "\r";
  }
  WriteScratchFile("LEUKEMIA.DAT", dataFile);
  WriteScratchFile("LEUKEMIA.DIC", ExampleDictionary());

  // Answers the program's questions in the order they are asked. A key too many or too few would
  // shift all later answers, so a change to the dialogue must be followed here.
  std::string keys = "LEUKEMIA.DAT\rLEUKEMIA.DIC\rWEEKS\rRELAPSE\r1\rDRUG\rPATIENT\rN" + title + "\r" +
                     std::to_string(cutpoint) + "\rWEEKS\rFREPORT.TXT\r" + (flags & 4 ? "Y" : "N") + "Y";
  if (chosenTimes.empty()) {
    keys += "Y";
  } else {
    keys += "N" + std::to_string(chosenTimes.size()) + "\r";
    for (int t : chosenTimes) keys += std::to_string(t) + "\r";
  }
  // The groups are asked for when there are two or more.
  keys += casesOfGroup.size() > 1 ? "\rA" + labelKeys + " N" : "\r N";

  // Global state shared with the program: set afresh before the run and cleared after it, so that
  // nothing carries over to the next input.
  commandOptions = {};
  commandOptions.jsonFile = "OUT.JSON";
  commandOptions.csvFile = "OUT.CSV";
  // When the script is used up the device throws InputEnded, so a run that asks for more ends and
  // does not wait for keys.
  FuzzDevice device(keys);
  const int code = RunProgram(device);
  commandOptions = {};
  // With no valid case or with seven groups there is nothing to analyse; such a run may end in one
  // of three ways, and its exports are not examined.
  const bool analysed = validCases > 0 && casesOfGroup.size() <= 6;
  if (!analysed) {
    FUZZ_CHECK(code == ExitCode::Normal || code == ExitCode::InputEnded || code == ExitCode::DataStop,
               "exit code " + std::to_string(code));
    return 0;
  }
  // Too few failures leave the tests' matrix without an inverse.
  if (code == ExitCode::SingularMatrix && casesOfGroup.size() > 1) return 0;
  // The message carries the last 1500 characters of the transcript; the min keeps the subtraction
  // from going below zero when it is shorter.
  FUZZ_CHECK(code == ExitCode::Normal, "exit code " + std::to_string(code) + " for a run that analyses its data; " +
                                          "its last lines:\n" + device.transcript.substr(device.transcript.size() -
                                                                 std::min<std::size_t>(device.transcript.size(), 1500)));

  bool jsonExists = false, csvExists = false;
  const std::string jsonText = ReadWhole("OUT.JSON", jsonExists);
  const std::string csvText = ReadWhole("OUT.CSV", csvExists);
  FUZZ_CHECK(jsonExists && csvExists, "an export was not written");
  // The first newline must also be the last byte, so one inside the JSON is a finding.
  FUZZ_CHECK(!jsonText.empty() && jsonText.back() == '\n' && jsonText.find('\n') == jsonText.size() - 1,
             "the JSON is not one line");
  const Json pass = JsonReader(std::string_view(jsonText).substr(0, jsonText.size() - 1)).Document();

  const Json& settings = pass["settings"];
  // Compared without outer blanks and in upper case, because the title field stores letters that
  // way.
  FUZZ_CHECK(Trimmed(settings["title"].String()) == Trimmed(Upper(title)), "the title: " + settings["title"].String());
  FUZZ_CHECK(settings["cases_in_file"].Integer() == static_cast<long>(records.size()), "the cases in the file");
  FUZZ_CHECK(settings["cases_used"].Integer() == validCases, "the cases used");
  FUZZ_CHECK(settings["cases_with_invalid_times"].Integer() == static_cast<long>(records.size()) - validCases,
             "the cases with invalid times");
  // Null and an array are told apart: null means that no times were chosen.
  if (chosenTimes.empty()) {
    FUZZ_CHECK(settings["chosen_times"].kind == Json::Kind::Null, "chosen times where all are printed");
  } else {
    const Json& chosen = settings["chosen_times"];
    FUZZ_CHECK(chosen.kind == Json::Kind::Array && chosen.items.size() == chosenTimes.size(), "the chosen times");
    for (std::size_t i = 0; i < chosenTimes.size(); ++i) {
      // Exact comparison is sound here: the times are whole numbers from 0 to 69, which a double
      // holds exactly.
      FUZZ_CHECK(chosen.items[i].Number() == chosenTimes[i], "chosen time " + std::to_string(i + 1));
    }
  }

  const Json& groups = pass["groups"];
  FUZZ_CHECK(groups.kind == Json::Kind::Array && groups.items.size() == casesOfGroup.size(), "the groups");
  const std::vector<std::vector<std::string>> rows = CsvRows(csvText);
  // The header names the columns: the pass, the group, its label, then
  // members of the JSON's steps.
  FUZZ_CHECK(rows.size() > 0 && rows[0].size() > 4 && rows[0][0] == "pass" && rows[0][1] == "group" &&
                 rows[0][2] == "label",
             "the CSV header");
  const std::vector<std::string>& header = rows[0];
  // Runs on across the groups, past the header at 0, since the CSV lists the steps of all groups
  // one after another. `g` counts groups in step with the map, the labels and the JSON.
  std::size_t row = 1;
  std::size_t g = 0;
  for (const auto& [value, cases] : casesOfGroup) {
    const Json& group = groups.items[g];
    const std::string where = "group " + std::to_string(g + 1);
    FUZZ_CHECK(group["value"].Number() == value, where + ": its value");
    if (casesOfGroup.size() > 1) {
      // Cut first, trimmed after: leading blanks use up places in the field, so " ABCDEFGH" is
      // kept as " ABCDEFG" and compared as "ABCDEFG". With a single group no label was typed, so
      // none is checked.
      FUZZ_CHECK(Trimmed(group["label"].String()) == Trimmed(Upper(labels[g]).substr(0, 8)),
                 where + ": the label \"" + group["label"].String() + "\"");
    }
    const Json& steps = group["steps"];
    // The JSON steps are checked against the model first; the CSV rows are then compared with
    // those steps, which ties them to the data too.
    CheckSteps(steps, where, cases);
    for (const Json& step : steps.items) {
      FUZZ_CHECK(row < rows.size(), where + ": fewer CSV rows than steps");
      const std::vector<std::string>& fields = rows[row++];
      FUZZ_CHECK(fields.size() == header.size(), where + ": a CSV row of " + std::to_string(fields.size()) +
                                                     " fields under " + std::to_string(header.size()) + " names");
      std::vector<std::string> expected = {"1", std::to_string(g + 1), group["label"].String()};
      // The header decides which member belongs in which column, and a name the step lacks aborts
      // in the lookup. Numbers must have the same digits as in the JSON, not just the same value.
      for (std::size_t column = 3; column < header.size(); ++column) expected.push_back(CsvNumber(step[header[column]]));
      FUZZ_CHECK(fields == expected, where + ": a CSV row is not its JSON step");
    }
    ++g;
  }
  // Together with the check inside the loop this gives exactly one row for each step.
  FUZZ_CHECK(row == rows.size(), "more CSV rows than steps");
  FUZZ_CHECK(pass["summary"]["total"]["cases"].Integer() == validCases, "the summary's cases");
  return 0;
}
