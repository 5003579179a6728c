// The dictionary file: a data file's variable names kept for later runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/run_settings.h"

// Asks for a dictionary to load; its variable list, when one is named,
// replaces that of `settings`. False when the user names none.
bool LoadDictionary(RunSettings& settings);
// Asks for the name to save the variable list of `settings` under; the name
// saved under is kept in dictionaryName, which is empty when nothing was saved.
void SaveDictionary(RunSettings& settings);

// The bytes of a dictionary file of these names and this title.
std::vector<unsigned char> DictionaryFileBytes(const std::vector<std::string>& names, std::string_view title);
