// The printer command's words: VERTAL_PRINTER_COMMAND split at blanks and
// tabs, nothing else (no quotes, no shell), against a byte-by-byte model;
// an empty or blank command means the spooler, and VERTAL_PRINTER wins over
// any command.
#include <stdlib.h>

#include <string>
#include <vector>

#include "console/printer.h"
#include "fuzz_support.h"

namespace {

std::vector<std::string> ModelWords(std::string_view line) {
  std::vector<std::string> words;
  bool inWord = false;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      inWord = false;
    } else {
      if (!inWord) words.emplace_back();
      words.back() += c;
      inWord = true;
    }
  }
  return words;
}

std::string Shown(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += "[" + word + "]";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputBytes input(data, size);
  const bool redirected = input.Byte() & 1;
  const std::string_view line = input.Rest();
  const std::vector<std::string> expected = ModelWords(line);
  const std::vector<std::string> words = SplitCommand(line);
  FUZZ_CHECK(words == expected, Shown(words) + ", not " + Shown(expected));

  // The environment holds no NUL: the command is what comes before one.
  const std::string command(line.substr(0, line.find('\0')));
  setenv("VERTAL_PRINTER_COMMAND", command.c_str(), 1);
  if (redirected) setenv("VERTAL_PRINTER", "/nonexistent/printer.txt", 1);
  else unsetenv("VERTAL_PRINTER");
  const PrinterSetting setting = ReadPrinterSetting();
  if (redirected) {
    FUZZ_CHECK(setting.redirectFile == "/nonexistent/printer.txt", "the redirect file");
  } else {
    std::vector<std::string> commandWords = ModelWords(command);
    if (commandWords.empty()) commandWords = {"lp"};
    FUZZ_CHECK(setting.redirectFile.empty(), "a redirect file that is not set");
    FUZZ_CHECK(setting.command == commandWords, Shown(setting.command) + ", not " + Shown(commandWords));
  }
  unsetenv("VERTAL_PRINTER");
  unsetenv("VERTAL_PRINTER_COMMAND");
  return 0;
}
