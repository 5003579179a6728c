// The command line, read in the GNU way: long options with their argument
// after "=" or as the next word, unique abbreviations of long options, "-h",
// and "--" before words that are not options (this program takes none).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/command_options.h"

// Fills `options` from the words after the program name. False, with a
// one-line `message` (no program name, no line end), when a word is not an
// option of this program, an option's argument is missing, or the plot
// file's name does not say its format.
bool ParseCommandLine(const std::vector<std::string>& words, CommandOptions& options, std::string& message);

// The --help text: usage, the options, the exit codes.
std::string UsageText();
// The --version text: program, version and the build's real type.
std::string VersionText();
