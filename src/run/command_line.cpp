#include "run/command_line.h"

#include <cstddef>

#include "base/build_settings.h"
#include "base/program_end.h"
#include "base/real_types.h"
#include "plot/plot_files.h"

namespace {

// One row an option: a flag sets `flag`, an option with an argument sets
// `value`. A new option is a row here and a field of CommandOptions.
struct OptionEntry {
  std::string_view name;
  char shortName;  // 0 when there is none
  std::string_view argumentName;
  std::string_view help;
  bool CommandOptions::*flag;
  std::string CommandOptions::*value;
};

constexpr OptionEntry kOptions[] = {
    {"help", 'h', "", "show this help and exit", &CommandOptions::help, nullptr},
    {"version", 0, "", "show the version and the real type of this build and exit", &CommandOptions::version,
     nullptr},
    {"overwrite", 0, "", "replace an existing report or dictionary file without asking", &CommandOptions::overwrite,
     nullptr},
    {"private", 0, "", "create every output file readable and writable by its owner only (mode 0600)",
     &CommandOptions::privateFiles, nullptr},
    {"record", 0, "FILE", "write every key read to FILE as a key script", nullptr, &CommandOptions::recordFile},
    {"plot", 0, "FILE", "also write each plot to FILE (.png or .svg)", nullptr,
     &CommandOptions::plotFile},
    {"json", 0, "FILE", "write the results of each analysis to FILE, one JSON object a line", nullptr,
     &CommandOptions::jsonFile},
    {"csv", 0, "FILE", "write the survival estimates at each failure time to FILE as CSV", nullptr,
     &CommandOptions::csvFile},
    {"import", 0, "FILE", "write the CSV, TSV, Stata, SPSS or SAS file FILE as plain files and exit", nullptr,
     &CommandOptions::importFile},
    {"to", 0, "NAME", "the plain files of --import: NAME.DAT, NAME.DIC and NAME.codes.csv", nullptr,
     &CommandOptions::importTo},
    {"missing", 0, "TOKENS", "the values of a CSV or TSV file that mean missing, by commas (NA,.)", nullptr,
     &CommandOptions::missing},
    {"missing-code", 0, "NUMBER", "the number --import writes for a missing value (else the record is left out)",
     nullptr, &CommandOptions::missingCode},
};

// The option a long name or a unique abbreviation of one names; `ambiguous`
// tells an abbreviation of several from no match.
const OptionEntry* FindLongOption(std::string_view name, bool& ambiguous) {
  const OptionEntry* found = nullptr;
  int prefixMatches = 0;
  ambiguous = false;
  for (const OptionEntry& entry : kOptions) {
    if (entry.name == name) return &entry;
    if (entry.name.starts_with(name)) {
      found = &entry;
      ++prefixMatches;
    }
  }
  ambiguous = prefixMatches > 1;
  return prefixMatches == 1 ? found : nullptr;
}

const OptionEntry* FindShortOption(char name) {
  for (const OptionEntry& entry : kOptions) {
    if (entry.shortName != 0 && entry.shortName == name) return &entry;
  }
  return nullptr;
}

// Sets one option; `argument` is its inline argument ("--json=F"), and the
// next word is taken when it has none and needs one.
bool SetOption(const OptionEntry& entry, const std::string& shownName, const std::string* argument,
               const std::vector<std::string>& words, std::size_t& at, CommandOptions& options,
               std::string& message) {
  if (entry.flag) {
    if (argument) {
      message = "option '" + shownName + "' doesn't allow an argument";
      return false;
    }
    options.*entry.flag = true;
    return true;
  }
  if (argument) {
    options.*entry.value = *argument;
    return true;
  }
  if (at + 1 >= words.size()) {
    message = "option '" + shownName + "' requires an argument";
    return false;
  }
  options.*entry.value = words[++at];
  return true;
}

bool ParseLongOption(const std::vector<std::string>& words, std::size_t& at, CommandOptions& options,
                     std::string& message) {
  const std::string& word = words[at];
  const std::size_t equals = word.find('=');
  const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
  bool ambiguous = false;
  const OptionEntry* entry = FindLongOption(name, ambiguous);
  if (!entry) {
    message = std::string(ambiguous ? "option '" : "unrecognized option '") + word.substr(0, equals) +
              (ambiguous ? "' is ambiguous" : "'");
    return false;
  }
  const std::string inlineArgument = equals == std::string::npos ? "" : word.substr(equals + 1);
  return SetOption(*entry, "--" + std::string(entry->name), equals == std::string::npos ? nullptr : &inlineArgument,
                   words, at, options, message);
}

// A group of short options ("-h"); an option with an argument takes the
// rest of the word or the next word.
bool ParseShortOptions(const std::vector<std::string>& words, std::size_t& at, CommandOptions& options,
                       std::string& message) {
  const std::string word = words[at];
  for (std::size_t i = 1; i < word.size(); ++i) {
    const OptionEntry* entry = FindShortOption(word[i]);
    if (!entry) {
      message = std::string("invalid option -- '") + word[i] + "'";
      return false;
    }
    const std::string shownName = std::string("-") + word[i];
    if (!entry->flag && i + 1 < word.size()) {
      const std::string rest = word.substr(i + 1);
      return SetOption(*entry, shownName, &rest, words, at, options, message);
    }
    if (!SetOption(*entry, shownName, nullptr, words, at, options, message)) return false;
  }
  return true;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string>& words, CommandOptions& options, std::string& message) {
  bool optionsEnded = false;
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string& word = words[at];
    const bool isOption = !optionsEnded && word.size() > 1 && word[0] == '-';
    if (isOption && word == "--") {
      optionsEnded = true;
    } else if (isOption && word[1] == '-') {
      if (!ParseLongOption(words, at, options, message)) return false;
    } else if (isOption) {
      if (!ParseShortOptions(words, at, options, message)) return false;
    } else {
      message = "unexpected argument '" + word + "'";
      return false;
    }
  }
  if (options.importFile.empty() != options.importTo.empty()) {
    message = options.importFile.empty() ? "--to needs --import FILE" : "--import needs --to NAME";
    return false;
  }
  if (!options.plotFile.empty() && PlotFileFormatOf(options.plotFile) == PlotFileFormat::None) {
    message = "the plot file '" + options.plotFile + "' does not end in .png or .svg";
    return false;
  }
  return true;
}

std::string UsageText() {
  const std::string name(ProgramName());
  std::string text = "Usage: " + name + " [OPTION]...\n" +
                     "Kaplan-Meier survival analysis, asked question by question at the console.\n"
                     "Keys come from the terminal, or one byte a key from a file or pipe on standard input.\n\n";
  for (const OptionEntry& entry : kOptions) {
    std::string left = entry.shortName ? std::string("  -") + entry.shortName + ", " : std::string("      ");
    left += "--" + std::string(entry.name);
    if (!entry.argumentName.empty()) left += " " + std::string(entry.argumentName);
    left.resize(left.size() < 22 ? 22 : left.size() + 1, ' ');
    text += left + std::string(entry.help) + "\n";
  }
  text += "\nExit status:\n";
  for (const ExitCodeText& code : ExitCodeTexts()) {
    std::string number = std::to_string(code.code);
    text += "  " + std::string(4 - number.size(), ' ') + number + "  " + std::string(code.meaning) + "\n";
  }
  text += "\nSee " + name + "(1) for the questions, their answers and the files.\n";
  return text;
}

std::string VersionText() {
  return std::string(ProgramName()) + " (VERTAL) " + VERTAL_VERSION + "\n" + std::string(ProgramIdentity()) +
         ": " + std::string(RealTypeDescription()) + "\n";
}
