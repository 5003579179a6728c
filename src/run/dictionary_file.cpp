// The dictionary file: a data file's variable names kept as a file of bytes
// (little-endian 16-bit integers) so that they need not be typed again.
// Only the names are read back; the rest is written with fixed contents.
#include "run/dictionary_file.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_settings.h"
#include "base/program_end.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/file_name_question.h"
#include "console/file_names.h"
#include "console/output_file.h"
#include "console/screen_setup.h"

namespace {

constexpr std::string_view kSignature = "Dictionary file.";
constexpr unsigned char kEndOfText = 26;
constexpr int kNameSlot = 1 + NameLength;
constexpr int kTitleSlot = 81;
constexpr int kRealSize = 6;
constexpr int kRealRuns = 9;
constexpr int kDictionaryNameLength = 35;
// Signature, end-of-text byte, count and the largest name table.
constexpr std::size_t kLongestHead = kSignature.size() + 1 + 2 + kNameSlot * MaxVariables;

using Bytes = std::vector<unsigned char>;

void AppendInteger(Bytes& bytes, std::int16_t value) {
  auto pattern = static_cast<std::uint16_t>(value);
  bytes.push_back(static_cast<unsigned char>(pattern & 0xFF));
  bytes.push_back(static_cast<unsigned char>(pattern >> 8));
}

// A counted string in a slot of fixed size; the bytes past its length are zero.
void AppendCounted(Bytes& bytes, std::string_view text, std::size_t slot) {
  if (text.size() > slot - 1) text = text.substr(0, slot - 1);
  bytes.push_back(static_cast<unsigned char>(text.size()));
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.insert(bytes.end(), slot - 1 - text.size(), 0);
}

}  // namespace

std::vector<unsigned char> DictionaryFileBytes(const std::vector<std::string>& names, std::string_view title) {
  const int n = static_cast<int>(names.size());
  Bytes bytes(kSignature.begin(), kSignature.end());
  bytes.push_back(kEndOfText);
  AppendInteger(bytes, static_cast<std::int16_t>(n));
  for (const std::string& name : names) AppendCounted(bytes, name, kNameSlot);
  AppendInteger(bytes, 0);
  AppendInteger(bytes, 0);
  for (int i = 1; i <= n; ++i) AppendInteger(bytes, 0);
  AppendCounted(bytes, title, kTitleSlot);
  // The 48-bit zero real is six zero bytes.
  bytes.insert(bytes.end(), static_cast<std::size_t>(kRealRuns) * n * kRealSize, 0);
  for (int i = 1; i <= n; ++i) AppendInteger(bytes, 0);
  return bytes;
}

namespace {

Bytes DictionaryBytes(const RunSettings& settings) {
  return DictionaryFileBytes(
      std::vector<std::string>(settings.variableName + 1, settings.variableName + 1 + settings.variableCount),
      settings.title);
}

// Only printable characters in a name's significant bytes: a control code
// would move the cursor or ring the bell wherever the name is shown.
bool PrintableName(const unsigned char* slot, int length) {
  for (int k = 1; k <= length; ++k) {
    if (slot[k] < 32 || slot[k] > 126) return false;
  }
  return true;
}

// The variable list held by the head of a dictionary file; false for
// anything that is not one: a wrong signature, a file ending before its
// names, a count outside the limits or a slot that cannot hold a name.
bool ParseDictionary(const Bytes& head, std::array<std::string, MaxVariables + 1>& names, int& count) {
  if (head.size() < kSignature.size() + 3) return false;
  if (std::string_view(reinterpret_cast<const char*>(head.data()), kSignature.size()) != kSignature) {
    return false;
  }
  const std::size_t countAt = kSignature.size() + 1;  // behind the end-of-text byte, not tested
  auto n = static_cast<std::int16_t>(head[countAt] | (head[countAt + 1] << 8));
  if (n < MinVariables || n > MaxVariables) return false;
  const std::size_t namesAt = countAt + 2;
  if (head.size() < namesAt + static_cast<std::size_t>(kNameSlot) * n) return false;
  for (int i = 1; i <= n; ++i) {
    const unsigned char* slot = head.data() + namesAt + static_cast<std::size_t>(kNameSlot) * (i - 1);
    const int length = slot[0];
    if (length > NameLength || !PrintableName(slot, length)) return false;
    names[i].assign(reinterpret_cast<const char*>(slot + 1), length);
  }
  count = n;
  return true;
}

// Asks for the dictionary's name until it is empty or names a file that
// can be read; the open file is left in `file`.
void AskDictionaryToLoad(RunSettings& settings, std::ifstream& file) {
  const FileNameQuestion question{"Name of Dictionary File? ([ENTER] if none) ", 1, kDictionaryNameLength,
                                  {"dictionary_file"}};
  AskFileName(settings.dictionaryName, question, [&file](const std::string& name) {
    if (name.empty()) return FileNameVerdict{FileNameAnswer::GiveUp};
    if (FileExists(name)) {
      file.open(ResolveFileName(name), std::ios::binary);
      if (file.is_open()) return FileNameVerdict{FileNameAnswer::Accept};
    }
    return FileNameVerdict{FileNameAnswer::AskAgain, "   Can't open the file.", false,
                           "there is no file " + name + " to read"};
  });
}

// A name to save under: not the data file, which the pass would read as
// dictionary bytes, and an existing file only when the user lets it be
// replaced (else nothing is saved).
FileNameVerdict CheckDictionaryToSave(const RunSettings& settings, const std::string& name) {
  if (name.empty()) return {FileNameAnswer::GiveUp};
  if (NamesSameFile(name, settings.dataFileName)) {
    return {FileNameAnswer::AskAgain, "   The file cannot be written: it is the data file.", false,
            name + " is the data file"};
  }
  const std::string path = ResolveFileName(name);
  if (const std::string problem = OutputTargetProblem(path); !problem.empty()) {
    NoteRefusedFile("the dictionary file " + path + " was refused: " + problem);
    return {FileNameAnswer::AskAgain, "   The file cannot be written: " + problem};
  }
  if (FileExists(name) && !MayReplaceFile(false, 0, true, {"save_dictionary"}, name)) return {FileNameAnswer::GiveUp};
  return {FileNameAnswer::Accept};
}

[[noreturn]] void NotADictionary(const RunSettings& settings, std::ifstream& file) {
  ConsoleWrite("   That is not a dictionary file.");
  file.close();
  Beep();
  EndProgram(ExitCode::NotADictionary, settings.dictionaryName + " is not a dictionary file");
}

}  // namespace

bool LoadDictionary(RunSettings& settings) {
  std::ifstream file;
  AskDictionaryToLoad(settings, file);
  if (settings.dictionaryName.empty()) return false;
  ConsoleLineEnd();
  // The head is read in one piece of at most the longest table, so nothing
  // the file holds can reach past the name table.
  Bytes head(kLongestHead);
  file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(file.gcount()));
  std::array<std::string, MaxVariables + 1> names;
  int count = 0;
  if (!ParseDictionary(head, names, count)) NotADictionary(settings, file);
  file.close();
  for (int i = 1; i <= count; ++i) settings.variableName[i] = names[i];
  settings.variableCount = static_cast<std::int16_t>(count);
  return true;
}

void SaveDictionary(RunSettings& settings) {
  if (!AskFileName(settings.dictionaryName, {"Name of Data File? ", 2, FileNameLength, {"save_dictionary"}},
                   [&settings](const std::string& name) { return CheckDictionaryToSave(settings, name); })) {
    // Nothing was saved, so the report must not name a dictionary.
    settings.dictionaryName.clear();
    return;
  }
  const Bytes bytes = DictionaryBytes(settings);
  const std::string path = ResolveFileName(settings.dictionaryName);
  const std::string problem =
      WriteWholeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!problem.empty()) {
    ConsoleWrite("   Can't write the file.");
    Beep();
    NoteOutputFailure("the dictionary file " + path + " could not be written: " + problem);
    settings.dictionaryName.clear();
  }
}
