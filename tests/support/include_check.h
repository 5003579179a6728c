// The include rules of the program's sources: a module (a .h/.cpp pair)
// includes only modules of its own layer or a lower one, as layers.txt
// orders them, and no chain of includes between modules comes back to
// where it started.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Every breach found under `sourceRoot` (which holds layers.txt), one line
// each; empty when the sources keep the rules.
std::vector<std::string> IncludeProblems(const std::filesystem::path& sourceRoot);
