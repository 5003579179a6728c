// The dictionary loader on any file: it takes a file only when it has the
// signature, a count of 3 to 200 and that many name slots, each name of
// at most 8 printable characters, and then holds exactly those names;
// anything else ends the run with its message. A list it took is saved
// and loaded again unchanged, in a file of 104 + 67 n bytes.
#include <filesystem>
#include <string>
#include <vector>

#include "base/run_settings.h"
#include "base/program_end.h"
#include "console/cell_screen.h"
#include "console/console.h"
#include "console/screen_setup.h"
#include "fuzz_support.h"
#include "run/dictionary_file.h"

namespace {

// The names the format holds, or false.
bool ModelNames(std::string_view bytes, std::vector<std::string>& names) {
  if (bytes.size() < 19 || bytes.substr(0, 16) != "Dictionary file.") return false;
  const int n = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[17]) |
                                          (static_cast<unsigned char>(bytes[18]) << 8));
  if (n < 3 || n > 200 || bytes.size() < 19 + 9 * static_cast<std::size_t>(n)) return false;
  for (int i = 0; i < n; ++i) {
    const std::string_view slot = bytes.substr(19 + 9 * static_cast<std::size_t>(i), 9);
    const int length = static_cast<unsigned char>(slot[0]);
    if (length > 8) return false;
    for (char c : slot.substr(1, static_cast<std::size_t>(length))) {
      if (c < 32 || c > 126) return false;
    }
    names.emplace_back(slot.substr(1, static_cast<std::size_t>(length)));
  }
  return true;
}

bool ScreenShows(std::string_view text) {
  const CellScreen& screen = ConsoleScreen();
  for (int row = 1; row <= screen.Rows(); ++row) {
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// LoadDictionary on the file D.DIC, typed as its answer; false when it
// ended the run.
bool Load(RunSettings& settings, const std::string& name, FuzzDevice& device) {
  ConsoleAttach(&device, 25);
  SetupScreen();
  try {
    FUZZ_CHECK(LoadDictionary(settings), "a named dictionary reported as none");
  } catch (const ProgramEnd& end) {
    FUZZ_CHECK(end.exitCode == ExitCode::NotADictionary, "a stop with another exit code");
    FUZZ_CHECK(ScreenShows("   That is not a dictionary file."), "a stop without its message");
    return false;
  }
  FUZZ_CHECK(settings.dictionaryName == name, "the dictionary's name");
  return true;
}

void CheckNames(const RunSettings& settings, const std::vector<std::string>& names, const char* when) {
  FUZZ_CHECK(settings.variableCount == static_cast<int>(names.size()), std::string(when) + ": the count");
  for (std::size_t i = 0; i < names.size(); ++i) {
    FUZZ_CHECK(settings.variableName[i + 1] == names[i], std::string(when) + ": name " + std::to_string(i + 1));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzScratch();
  ClearScratch();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  WriteScratchFile("D.DIC", bytes);
  std::vector<std::string> names;
  const bool valid = ModelNames(bytes, names);
  RunSettings settings;

  FuzzDevice load("D.DIC\r");
  const bool loaded = Load(settings, "D.DIC", load);
  FUZZ_CHECK(loaded == valid, valid ? "a dictionary refused" : "a file that is no dictionary taken");
  if (loaded) {
    CheckNames(settings, names, "loaded");
    FuzzDevice save("E.DIC\r");
    ConsoleAttach(&save, 25);
    SaveDictionary(settings);
    FUZZ_CHECK(std::filesystem::file_size("E.DIC") == 104 + 67 * names.size(), "the saved file's size");
    settings.variableCount = 0;
    FuzzDevice again("E.DIC\r");
    FUZZ_CHECK(Load(settings, "E.DIC", again), "the saved dictionary refused");
    CheckNames(settings, names, "saved and loaded again");
  }
  ConsoleAttach(nullptr, 25);
  return 0;
}
