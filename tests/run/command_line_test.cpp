/*
 * Checks how the words of a command line become a CommandOptions or a refusal, and what the usage
 * and version texts hold. ParseCommandLine takes the words without the program's name, fills the
 * options, and returns false with a message when it refuses them. Each table runs its cases on new
 * options, so nothing carries over, and the message of a refusal is compared word for word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/program_end.h"
#include "base/real_types.h"
#include "run/command_line.h"

namespace {

// The expected options are read for accepted words alone, so the refused cases leave them at {}.
struct ParseCase {
  std::vector<std::string> words;
  std::string message;  // empty when the words are accepted
  CommandOptions expected;
};

// Covers the options the first table compares; the others keep their defaults and are not looked
// at there.
CommandOptions With(bool help, bool version, bool overwrite, std::string record, std::string plot = "") {
  CommandOptions options;
  options.plotFile = std::move(plot);
  options.help = help;
  options.version = version;
  options.overwrite = overwrite;
  options.recordFile = std::move(record);
  return options;
}

TEST(CommandLine, OptionsAreReadTheGnuWay) {
  // An option may be shortened while one name fits, and a message still gives the full name:
  // --ove=1 is refused as --overwrite. Short options can share a word, so -hx gets past h and
  // stops at x. After -- a word is an argument, even --help, and arguments are refused. The ending
  // of a plot file may be in capitals but needs its dot: OUT/CURVES.PNG passes and svg does not.
  const ParseCase cases[] = {
      {{}, "", With(false, false, false, "")},
      {{"-h"}, "", With(true, false, false, "")},
      {{"--help"}, "", With(true, false, false, "")},
      {{"--version"}, "", With(false, true, false, "")},
      {{"--vers"}, "", With(false, true, false, "")},  // a unique abbreviation
      {{"--overwrite", "--record", "KEYS.TXT"}, "", With(false, false, true, "KEYS.TXT")},
      {{"--record=KEYS.TXT"}, "", With(false, false, false, "KEYS.TXT")},
      {{"--record", "-h"}, "", With(false, false, false, "-h")},  // the next word is the argument, whatever it is
      {{"--record="}, "", With(false, false, false, "")},
      {{"--rec", "K", "--record", "L"}, "", With(false, false, false, "L")},  // the last one counts
      {{"--", "--help"}, "unexpected argument '--help'", {}},
      {{"DATA.DAT"}, "unexpected argument 'DATA.DAT'", {}},
      {{"-"}, "unexpected argument '-'", {}},
      {{"--frob"}, "unrecognized option '--frob'", {}},
      {{"--frob=1"}, "unrecognized option '--frob'", {}},
      {{"--"}, "", With(false, false, false, "")},
      {{"-x"}, "invalid option -- 'x'", {}},
      {{"-hx"}, "invalid option -- 'x'", {}},
      {{"--record"}, "option '--record' requires an argument", {}},
      {{"--overwrite", "--rec"}, "option '--record' requires an argument", {}},
      {{"--help=yes"}, "option '--help' doesn't allow an argument", {}},
      {{"--ove=1"}, "option '--overwrite' doesn't allow an argument", {}},
      {{"--plot", "curves.svg"}, "", With(false, false, false, "", "curves.svg")},
      {{"--plot=OUT/CURVES.PNG", "--record", "K"}, "", With(false, false, false, "K", "OUT/CURVES.PNG")},
      {{"--pl", "x.svg"}, "", With(false, false, false, "", "x.svg")},
      {{"--plot", "curves.txt"}, "the plot file 'curves.txt' does not end in .png or .svg", {}},
      {{"--plot", "svg"}, "the plot file 'svg' does not end in .png or .svg", {}},
      {{"--plot"}, "option '--plot' requires an argument", {}},
  };
  for (const ParseCase& c : cases) {
    std::string joined;
    for (const std::string& word : c.words) joined += word + " ";
    SCOPED_TRACE(joined);
    CommandOptions options;
    std::string message;
    const bool accepted = ParseCommandLine(c.words, options, message);
    EXPECT_EQ(accepted, c.message.empty());
    // Compared for accepted words too: the message must then still be empty.
    EXPECT_EQ(message, c.message);
    if (!accepted) continue;
    EXPECT_EQ(options.help, c.expected.help);
    EXPECT_EQ(options.version, c.expected.version);
    EXPECT_EQ(options.overwrite, c.expected.overwrite);
    EXPECT_EQ(options.recordFile, c.expected.recordFile);
    EXPECT_EQ(options.plotFile, c.expected.plotFile);
  }
}

// Every option the parser takes is in the help, and every exit code.
TEST(CommandLine, TheUsageListsEveryOptionAndExitCode) {
  const std::string usage = UsageText();
  EXPECT_TRUE(usage.starts_with("Usage: " + std::string(ProgramName()) + " [OPTION]...\n")) << usage;
  // The spaces are part of the search. They hold the column of the names, and the one after a name
  // keeps it from matching a longer word.
  for (const char* option : {"  -h, --help ", "      --version ", "      --overwrite ", "      --record FILE ",
                             "      --plot FILE ", "      --json FILE ", "      --csv FILE "}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  // The codes come from the program's own table, so a code added there is looked for here without
  // a change to the test. The space in front keeps code 1 from being found at the end of 11.
  for (const ExitCodeText& code : ExitCodeTexts()) {
    EXPECT_NE(usage.find(" " + std::to_string(code.code) + "  " + std::string(code.meaning) + "\n"), std::string::npos)
        << code.code;
  }
}

TEST(CommandLine, TheAnalysisOptionsAndTheSetAnswersInTheirOrder) {
  CommandOptions options;
  std::string message;
  // The first = ends the option's name and the rest is its argument, so --set=data_file=B.DAT
  // gives data_file=B.DAT.
  ASSERT_TRUE(ParseCommandLine({"--analysis", "A.TOML", "--set", "title=X", "--set=data_file=B.DAT",
                                "--save-analysis=S.TOML", "--set", "title=Y"},
                               options, message))
      << message;
  EXPECT_EQ(options.analysisFile, "A.TOML");
  EXPECT_EQ(options.saveAnalysisFile, "S.TOML");
  // Both titles stay, in the order given: the parser does not merge settings by key, so the later
  // one can win when they are applied.
  EXPECT_EQ(options.settings, (std::vector<std::string>{"title=X", "data_file=B.DAT", "title=Y"}));
  EXPECT_FALSE(ParseCommandLine({"--set"}, options, message));
  EXPECT_EQ(message, "option '--set' requires an argument");
}

TEST(CommandLine, TheStatisticsOptionsAreCheckedAndTakenAsNumbers) {
  CommandOptions options;
  std::string message;
  // Each --fh adds a pair, and the first one takes the place of the default: two are given and two
  // are held, not three. A trend score may be negative, while RHO and GAMMA may not.
  ASSERT_TRUE(ParseCommandLine({"--fh", "1,0", "--fh=0.5,2", "--trend-scores", "1,2.5,-4", "--pairwise-test=peto-peto",
                                "--strata", "TRT", "--more-statistics"},
                               options, message))
      << message;
  ASSERT_EQ(options.flemingHarrington.size(), 2u);
  EXPECT_EQ(options.flemingHarrington[1].rho, 0.5);
  EXPECT_EQ(options.flemingHarrington[1].gamma, 2.0);
  EXPECT_EQ(options.trendScores, (std::vector<double>{1, 2.5, -4}));
  EXPECT_EQ(options.pairwiseTest, "peto-peto");
  EXPECT_EQ(options.strataVariable, "TRT");
  EXPECT_TRUE(options.moreStatistics);

  CommandOptions defaults;
  ASSERT_TRUE(ParseCommandLine({}, defaults, message));
  ASSERT_EQ(defaults.flemingHarrington.size(), 1u);  // one FH(1, 0) when none is asked for
  EXPECT_EQ(defaults.flemingHarrington[0].rho, 1.0);
  EXPECT_EQ(defaults.flemingHarrington[0].gamma, 0.0);

  struct Refused {
    std::vector<std::string> words;
    std::string message;
  };
  // A word starting with a dash is still the argument, so -1,0 is refused for its value and not as
  // an option. Blanks, empty parts and nan are refused as well.
  const Refused refused[] = {
      {{"--fh", "1"}, "the argument '1' of '--fh' is not two numbers RHO,GAMMA of 0 or more"},
      {{"--fh", "1,0,2"}, "the argument '1,0,2' of '--fh' is not two numbers RHO,GAMMA of 0 or more"},
      {{"--fh", "-1,0"}, "the argument '-1,0' of '--fh' is not two numbers RHO,GAMMA of 0 or more"},
      {{"--fh", "1,x"}, "the argument '1,x' of '--fh' is not two numbers RHO,GAMMA of 0 or more"},
      {{"--fh", "1, 0"}, "the argument '1, 0' of '--fh' is not two numbers RHO,GAMMA of 0 or more"},
      {{"--trend-scores", "1,,3"}, "the argument '1,,3' of '--trend-scores' is not a list of numbers"},
      {{"--trend-scores", "1,nan"}, "the argument '1,nan' of '--trend-scores' is not a list of numbers"},
      {{"--pairwise-test", "wilcoxon"},
       "the argument 'wilcoxon' of '--pairwise-test' is not a test; the tests are log-rank gehan-breslow "
       "tarone-ware peto-peto modified-peto fleming-harrington"},
      {{"--fh"}, "option '--fh' requires an argument"},
  };
  for (const Refused& r : refused) {
    CommandOptions fresh;
    EXPECT_FALSE(ParseCommandLine(r.words, fresh, message)) << r.words[0];
    EXPECT_EQ(message, r.message);
  }
}

// The record limit: the default unless given, the ends of its range taken,
// and every other word refused with the option named.
TEST(CommandLine, TheRecordLimitIsAWholeNumberFromTheDefaultToTenMillion) {
  std::string message;
  CommandOptions defaults;
  ASSERT_TRUE(ParseCommandLine({}, defaults, message));
  EXPECT_EQ(defaults.maxRecords, 5000);
  EXPECT_FALSE(defaults.maxRecordsGiven);
  // 5000 equals the default, yet maxRecordsGiven tells it apart from a limit left out. Leading
  // zeros do not count: fifteen digits ending in 6000 are read as 6000.
  const struct {
    std::vector<std::string> words;
    int limit;
  } taken[] = {{{"--max-records", "5000"}, 5000}, {{"--max-records=10000000"}, 10000000}, {{"--max-rec", "7874"}, 7874},
                 {{"--max-records=000000000006000"}, 6000}};
  for (const auto& t : taken) {
    CommandOptions options;
    ASSERT_TRUE(ParseCommandLine(t.words, options, message)) << message;
    EXPECT_EQ(options.maxRecords, t.limit);
    EXPECT_TRUE(options.maxRecordsGiven);
  }
  // 4999 and 10000001 lie one outside the range, and 99999999999 is more than a 32-bit int holds.
  // An empty word, a sign, a blank, an exponent and a 0x are refused too.
  for (const char* bad : {"4999", "10000001", "99999999999", "", "7e3", "+6000", "6000 ", "0x2000", "-6000"}) {
    CommandOptions options;
    EXPECT_FALSE(ParseCommandLine({"--max-records=" + std::string(bad)}, options, message)) << bad;
    EXPECT_EQ(message, "the argument '" + std::string(bad) +
                           "' of '--max-records' is not a whole number from 5000 to 10000000");
    EXPECT_EQ(options.maxRecords, 5000) << bad;
  }
}

TEST(CommandLine, TheVersionNamesProgramVersionAndRealType) {
  const std::string version = VersionText();
  // VERTAL_PROJECT_VERSION has to be a string literal, since it is joined to its neighbours at
  // compile time.
  EXPECT_TRUE(version.starts_with(std::string(ProgramName()) + " (VERTAL) " VERTAL_PROJECT_VERSION "\n")) << version;
  // The wording follows the real type of the build, so the test fits either choice.
  EXPECT_NE(version.find(RealBits == 87 ? "32-bit IEEE singles" : "48-bit"), std::string::npos) << version;
  EXPECT_NE(version.find(std::string(ProgramIdentity())), std::string::npos) << version;
}

}  // namespace
