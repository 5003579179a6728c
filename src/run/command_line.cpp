/*
 * Turns the words of the command line into CommandOptions and builds the help and version texts.
 * One table, kOptions, drives both the parsing and the help. ParseCommandLine walks the words and
 * hands each option to the long or the short parser; both look up a table row and end in
 * SetOption, which stores the argument or calls the row's function. Checks that concern several
 * options, and the conversion of the statistics texts, wait until all words are read. A failure
 * returns false with the reason in the message, and the options set before it stay set.
 */
#include "run/command_line.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include "estimation/test_weights.h"

#include "base/build_settings.h"
#include "base/program_end.h"
#include "base/real_types.h"
#include "plot/figure_files.h"
#include "plot/plot_files.h"

namespace {

// An option that sets more than a field of its own: its argument (empty
// for a flag) is taken by a function, false with the reason.
using ApplyOption = bool (*)(const std::string& argument, CommandOptions& options, std::string& message);

// The ending is checked while the words are parsed, and a refused name leaves the earlier figure
// file in place.
bool ApplyFigureFile(const std::string& argument, CommandOptions& options, std::string& message) {
  if (FigureFormatOf(argument) == FigureFormat::None) {
    message = "the figure file '" + argument + "' does not end in .pdf, .svg or .png";
    return false;
  }
  options.figure.file = argument;
  return true;
}

// A function is needed for this plain flag because it lies inside options.figure, which a pointer
// to a member of CommandOptions cannot reach.
bool ApplyFigureBands(const std::string&, CommandOptions& options, std::string&) {
  options.figure.confidenceBands = true;
  return true;
}

bool ApplyFigureSize(const std::string& argument, CommandOptions& options, std::string& message) {
  return ParseFigureSize(argument, options.figure, message);
}

// The message takes its bounds from the constants, while the option's help row spells its numbers
// out, so the two must be kept in step. maxRecordsGiven is set only for an accepted number, which
// lets a given 5000 be told from no option at all.
bool ApplyMaxRecords(const std::string& argument, CommandOptions& options, std::string& message) {
  if (!ParseRecordLimit(argument, options.maxRecords)) {
    message = "the argument '" + argument + "' of '--max-records' is not a whole number from " +
              std::to_string(MaxCases) + " to " + std::to_string(LargestCaseCapacity);
    return false;
  }
  options.maxRecordsGiven = true;
  return true;
}

// One row an option: a flag sets `flag`, an option with an argument sets
// `value`, a repeatable one adds to `list`, or `apply` takes either. A
// new option is a row here and a field of CommandOptions.
struct OptionEntry {
  // Without the leading dashes, which the parsers strip and the messages and the help put back.
  std::string_view name;
  char shortName;  // 0 when there is none
  // Empty marks a flag, and SetOption decides by this alone whether a word is consumed. A flag row
  // therefore needs flag or apply, and a row with an argument needs value, list or apply;
  // otherwise a null member pointer would be followed.
  std::string_view argumentName;
  std::string_view help;
  bool CommandOptions::*flag;
  std::string CommandOptions::*value;
  std::vector<std::string> CommandOptions::*list = nullptr;  // an option that may be given again
  // Takes precedence: when it is set, SetOption does not look at the three member pointers.
  ApplyOption apply = nullptr;
};

// The help lists the rows in this order, but the lookup does not depend on it. A new name can make
// an abbreviation ambiguous that was unique before.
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
    {"analysis", 0, "FILE", "take the answers from the analysis file FILE", nullptr, &CommandOptions::analysisFile},
    {"set", 0, "KEY=VALUE", "answer KEY of the analysis's first pass with VALUE (again for more keys)", nullptr,
     nullptr, &CommandOptions::settings},
    {"save-analysis", 0, "FILE", "write the answers of the run to FILE as an analysis file", nullptr,
     &CommandOptions::saveAnalysisFile},
    {"more-statistics", 0, "", "add the further statistics to each report", &CommandOptions::moreStatistics,
     nullptr},
    {"fh", 0, "RHO,GAMMA", "a Fleming-Harrington test of these exponents (repeatable; default 1,0)", nullptr,
     nullptr, &CommandOptions::fhTexts},
    {"trend-scores", 0, "LIST", "the groups' scores of the trend tests (default the group values)", nullptr,
     &CommandOptions::trendScoresText},
    {"pairwise-test", 0, "NAME", "the test of the pairwise comparisons (default log-rank)", nullptr,
     &CommandOptions::pairwiseTest},
    {"strata", 0, "VAR", "also test stratified by the data file's variable VAR", nullptr,
     &CommandOptions::strataVariable},
    {"figure", 0, "FILE", "draw each analysis's curves with the numbers at risk to FILE (.pdf, .svg or .png)",
     nullptr, nullptr, nullptr, ApplyFigureFile},
    {"figure-ci", 0, "", "add each curve's pointwise 95% band to the figure", nullptr, nullptr, nullptr,
     ApplyFigureBands},
    {"figure-size", 0, "WxH", "the figure's width and height in inches (default 7x5)", nullptr, nullptr,
     nullptr, ApplyFigureSize},
    {"max-records", 0, "N", "read data files of up to N records, 5000 to 10000000 (default 5000)", nullptr, nullptr,
     nullptr, ApplyMaxRecords},
};

// Numbers separated by commas, each the whole of its field.
bool ParseNumberList(const std::string& text, std::vector<double>& numbers) {
  // Cleared first, so after a failure it holds the numbers read before the bad field.
  numbers.clear();
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string field = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const char* begin = field.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old value would make a good
    // number fail.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // strtod alone is too lenient. The end test refuses "1x", errno refuses 1e999, isfinite
    // refuses "inf" and "nan", and the space test refuses the second field of "1, 0", since strtod
    // skips leading blanks. An empty field, as in "1,,2" or after a last comma, fails too.
    if (field.empty() || end != begin + field.size() || errno != 0 || !std::isfinite(value) ||
        std::isspace(static_cast<unsigned char>(field[0]))) {
      return false;
    }
    numbers.push_back(value);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

// The texts of the statistics options turned into their values.
bool ParseStatisticsOptions(CommandOptions& options, std::string& message) {
  options.flemingHarrington.clear();
  for (const std::string& text : options.fhTexts) {
    std::vector<double> pair;
    // The size is tested before the elements are read, so a list of one number never reaches
    // pair[1].
    if (!ParseNumberList(text, pair) || pair.size() != 2 || pair[0] < 0 || pair[1] < 0) {
      message = "the argument '" + text + "' of '--fh' is not two numbers RHO,GAMMA of 0 or more";
      return false;
    }
    options.flemingHarrington.push_back({pair[0], pair[1]});
  }
  // The default applies only when no --fh was given: "--fh 0,1" yields that one test, not two.
  if (options.fhTexts.empty()) options.flemingHarrington.push_back({1, 0});
  options.trendScores.clear();
  // An empty text counts as not given and leaves trendScores empty. How many scores there are is
  // not compared with the number of groups here.
  if (!options.trendScoresText.empty() && !ParseNumberList(options.trendScoresText, options.trendScores)) {
    message = "the argument '" + options.trendScoresText + "' of '--trend-scores' is not a list of numbers";
    return false;
  }
  // An empty name passes and stays empty. The message lists the names from TestWeights, so a test
  // added there shows up without a change here.
  if (!options.pairwiseTest.empty() && !FindTestWeight(options.pairwiseTest)) {
    message = "the argument '" + options.pairwiseTest + "' of '--pairwise-test' is not a test; the tests are";
    for (const TestWeight& row : TestWeights()) message += " " + std::string(row.name);
    return false;
  }
  return true;
}

// The option a long name or a unique abbreviation of one names; `ambiguous`
// tells an abbreviation of several from no match.
const OptionEntry* FindLongOption(std::string_view name, bool& ambiguous) {
  const OptionEntry* found = nullptr;
  int prefixMatches = 0;
  ambiguous = false;
  for (const OptionEntry& entry : kOptions) {
    // An exact name wins at once, whatever prefixes were counted before it. Without this
    // "--figure" would be ambiguous, being also the start of figure-ci and figure-size; "--fig" is
    // ambiguous, while "--figure-s" finds its row.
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
    // Rows without a short form hold 0, and skipping them keeps a null character from matching
    // one.
    if (entry.shortName != 0 && entry.shortName == name) return &entry;
  }
  return nullptr;
}

// Sets one option; `argument` is its inline argument ("--json=F"), and the
// next word is taken when it has none and needs one.
bool SetOption(const OptionEntry& entry, const std::string& shownName, const std::string* argument,
               const std::vector<std::string>& words, std::size_t& at, CommandOptions& options,
               std::string& message) {
  if (entry.argumentName.empty()) {
    // The pointer, not the text, tells whether an argument was given, so "--help=" is refused
    // although its argument is empty.
    if (argument) {
      message = "option '" + shownName + "' doesn't allow an argument";
      return false;
    }
    if (entry.apply) return entry.apply("", options, message);
    options.*entry.flag = true;
    return true;
  }
  if (!argument && at + 1 >= words.size()) {
    message = "option '" + shownName + "' requires an argument";
    return false;
  }
  // Advancing the caller's index keeps the loop from parsing the consumed word again. The next
  // word is taken whatever it looks like: "--json --csv" stores "--csv" as the file name.
  const std::string& given = argument ? *argument : words[++at];
  if (entry.apply) return entry.apply(given, options, message);
  if (entry.list) {
    (options.*entry.list).push_back(given);
  } else {
    // A repeated option overwrites the earlier argument, so the last one counts.
    options.*entry.value = given;
  }
  return true;
}

bool ParseLongOption(const std::vector<std::string>& words, std::size_t& at, CommandOptions& options,
                     std::string& message) {
  const std::string& word = words[at];
  // Only the first '=' separates, so "--set=KEY=VALUE" gives the argument "KEY=VALUE". In
  // "--json=F" it stands at 6, and the name is the 4 characters from 2 on.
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
  // Messages show the full name even when an abbreviation was typed. "--json=" passes an empty
  // argument rather than none, so the next word is not taken.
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
    // An option with an argument ends the group, because the rest of the word belongs to it. In
    // the present table only 'h' has a short form, and it takes no argument.
    if (!entry->argumentName.empty() && i + 1 < word.size()) {
      const std::string rest = word.substr(i + 1);
      return SetOption(*entry, shownName, &rest, words, at, options, message);
    }
    // Only the last letter of a group can get here needing an argument, and SetOption then moves
    // the index on to the next word.
    if (!SetOption(*entry, shownName, nullptr, words, at, options, message)) return false;
  }
  return true;
}

}  // namespace

// The words must come without the program's name, since any word that is not an option or its
// argument is refused. Asking for help only sets a flag, so an error in another word still makes
// the call fail.
bool ParseCommandLine(const std::vector<std::string>& words, CommandOptions& options, std::string& message) {
  bool optionsEnded = false;
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string& word = words[at];
    // A lone "-" is not an option and is refused as an unexpected argument, as is every word after
    // "--". The length test also makes reading word[1] below valid.
    const bool isOption = !optionsEnded && word.size() > 1 && word[0] == '-';
    // Tested before the long options, where "--" would be an empty name, the start of every row,
    // and so ambiguous.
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
  // Checked after the loop so that the two options may come in either order. An empty argument
  // counts as not given.
  if (options.importFile.empty() != options.importTo.empty()) {
    message = options.importFile.empty() ? "--to needs --import FILE" : "--import needs --to NAME";
    return false;
  }
  // Only the last --plot is checked, as the earlier ones are already overwritten.
  if (!options.plotFile.empty() && PlotFileFormatOf(options.plotFile) == PlotFileFormat::None) {
    message = "the plot file '" + options.plotFile + "' does not end in .png or .svg";
    return false;
  }
  return ParseStatisticsOptions(options, message);
}

std::string UsageText() {
  const std::string name(ProgramName());
  std::string text = "Usage: " + name + " [OPTION]...\n" +
                     "Kaplan-Meier survival analysis, asked question by question at the console.\n"
                     "Keys come from the terminal, or one byte a key from a file or pipe on standard input.\n\n";
  for (const OptionEntry& entry : kOptions) {
    // Both forms are 6 characters wide, so the long names line up.
    std::string left = entry.shortName ? std::string("  -") + entry.shortName + ", " : std::string("      ");
    left += "--" + std::string(entry.name);
    if (!entry.argumentName.empty()) left += " " + std::string(entry.argumentName);
    // The help text starts in column 22, counted from 0, or one space after a longer left part. "
    // -h, --help" has 12 characters and is padded to 22, while "      --missing-code NUMBER" has
    // 27 and becomes 28.
    left.resize(left.size() < 22 ? 22 : left.size() + 1, ' ');
    text += left + std::string(entry.help) + "\n";
  }
  text += "\nExit status:\n";
  for (const ExitCodeText& code : ExitCodeTexts()) {
    std::string number = std::to_string(code.code);
    // Right-aligned to 4 characters, so a code of one digit gets three spaces. A longer number
    // would wrap the unsigned difference, so codes must fit in four characters.
    text += "  " + std::string(4 - number.size(), ' ') + number + "  " + std::string(code.meaning) + "\n";
  }
  text += "\nSee " + name + "(1) for the questions, their answers and the files.\n";
  return text;
}

std::string VersionText() {
  // The chain begins with a std::string, so each + joins text, and both lines bring their own line
  // end.
  return std::string(ProgramName()) + " (VERTAL) " + VERTAL_VERSION + "\n" + std::string(ProgramIdentity()) +
         ": " + std::string(RealTypeDescription()) + "\n";
}
