// The command line against glibc's getopt_long, which defines the GNU
// conventions the parser follows: the option table is read from the --help
// text, so an option added to the program is fuzzed at once. Words getopt
// refuses are refused; words it takes are taken with the same options set,
// or refused for what an argument says (never for their form), naming the
// option; a refusal has a one-line message.
#include <getopt.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/command_options.h"
#include "fuzz_support.h"
#include "run/command_line.h"

namespace {

struct HelpOption {
  std::string name;
  char shortName = 0;
  bool takesArgument = false;
};

// The rows "  -h, --help ..." and "      --json FILE ..." of the usage text.
const std::vector<HelpOption>& HelpOptions() {
  static const std::vector<HelpOption> options = [] {
    std::vector<HelpOption> found;
    const std::string text = UsageText();
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      HelpOption option;
      if (line.rfind("  -", 0) == 0 && line.size() > 7 && line.substr(4, 2) == ", ") {
        option.shortName = line[3];
        line = line.substr(6);
      } else if (line.rfind("      --", 0) == 0) {
        line = line.substr(6);
      } else {
        continue;
      }
      if (line.rfind("--", 0) != 0) continue;
      const std::size_t nameEnd = line.find(' ');
      option.name = line.substr(2, nameEnd - 2);
      option.takesArgument = nameEnd != std::string::npos && nameEnd + 1 < line.size() && line[nameEnd + 1] >= 'A' &&
                             line[nameEnd + 1] <= 'Z';
      found.push_back(option);
    }
    FUZZ_CHECK(found.size() >= 7, "the usage text lists " + std::to_string(found.size()) + " options");
    return found;
  }();
  return options;
}

// What getopt_long makes of the words: the options' last values by name
// ("" for a flag), or nothing when it refuses them.
std::optional<std::map<std::string, std::string>> Reference(const std::vector<std::string>& words) {
  const std::vector<HelpOption>& help = HelpOptions();
  std::vector<option> table;
  std::string shortOptions;
  for (std::size_t i = 0; i < help.size(); ++i) {
    table.push_back({help[i].name.c_str(), help[i].takesArgument ? required_argument : no_argument, nullptr,
                     static_cast<int>(256 + i)});
    if (help[i].shortName) {
      shortOptions += help[i].shortName;
      if (help[i].takesArgument) shortOptions += ':';
    }
  }
  table.push_back({nullptr, 0, nullptr, 0});

  std::vector<std::string> copies = words;
  copies.insert(copies.begin(), "vertal");
  std::vector<char*> argv;
  for (std::string& word : copies) argv.push_back(word.data());
  argv.push_back(nullptr);
  opterr = 0;
  optind = 0;  // glibc: start afresh
  std::map<std::string, std::string> values;
  for (;;) {
    const int got = getopt_long(static_cast<int>(argv.size() - 1), argv.data(), shortOptions.c_str(), table.data(),
                                nullptr);
    if (got == -1) break;
    if (got == '?' || got == ':') return std::nullopt;
    std::size_t index = 0;
    if (got >= 256) {
      index = static_cast<std::size_t>(got - 256);
    } else {
      while (index < help.size() && help[index].shortName != got) ++index;
      FUZZ_CHECK(index < help.size(), "getopt returned an unknown short option");
    }
    values[help[index].name] = help[index].takesArgument ? optarg : "";
  }
  if (optind < static_cast<int>(argv.size() - 1)) return std::nullopt;  // words that are not options
  return values;
}

void CheckFlag(const std::map<std::string, std::string>& values, const char* name, bool set) {
  FUZZ_CHECK(values.count(name) == (set ? 1u : 0u), std::string("--") + name + (set ? " set" : " not set"));
}

void CheckValue(const std::map<std::string, std::string>& values, const char* name, const std::string& value) {
  const auto found = values.find(name);
  FUZZ_CHECK((found == values.end() ? "" : found->second) == value, std::string("--") + name + ": \"" + value + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool environment = [] {
    unsetenv("POSIXLY_CORRECT");  // getopt would stop at the first word that is not an option
    return true;
  }();
  (void)environment;
  // The words, split at NUL bytes (a word of argv holds none).
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < bytes.size() && words.size() < 16) {
    std::size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos) end = bytes.size();
    words.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }

  CommandOptions options;
  std::string message;
  const bool taken = ParseCommandLine(words, options, message);
  const std::optional<std::map<std::string, std::string>> reference = Reference(words);
  FUZZ_CHECK(!taken || reference.has_value(), "words getopt refuses were taken");
  if (!taken) {
    // A word's own line end may be quoted in the message; no other.
    bool lineEnds = false;
    for (const std::string& word : words) lineEnds |= word.find_first_of("\r\n") != std::string::npos;
    FUZZ_CHECK(!message.empty(), "a refusal without a message");
    FUZZ_CHECK(lineEnds || message.find_first_of("\r\n") == std::string::npos, "the message is not one line");
    if (reference) {
      // Words of the right form may still say what the program cannot do (a
      // plot file's name without its format, a list that is not numbers):
      // such a refusal is no refusal of the form, and it names an option
      // the words set or quotes its argument.
      for (const char* form : {"option '", "unrecognized option '", "invalid option -- '", "unexpected argument '"}) {
        FUZZ_CHECK(message.rfind(form, 0) != 0, "getopt takes the words, refused: " + message);
      }
      bool named = false;
      for (const auto& [name, value] : *reference) {
        named |= message.find("--" + name) != std::string::npos ||
                 (!value.empty() && message.find("'" + value + "'") != std::string::npos);
      }
      // A repeated option or an empty argument: the refusal quotes what was typed.
      for (const std::string& word : words) {
        const std::size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
        named |= message.find("'" + word + "'") != std::string::npos ||
                 (equals != std::string::npos && message.find("'" + word.substr(equals + 1) + "'") != std::string::npos);
      }
      FUZZ_CHECK(named, "a refusal that names no option the words set: " + message);
    }
    return 0;
  }
  const auto& values = *reference;
  CheckFlag(values, "help", options.help);
  CheckFlag(values, "version", options.version);
  CheckFlag(values, "overwrite", options.overwrite);
  CheckValue(values, "record", options.recordFile);
  CheckValue(values, "plot", options.plotFile);
  CheckValue(values, "json", options.jsonFile);
  CheckValue(values, "csv", options.csvFile);
  return 0;
}
