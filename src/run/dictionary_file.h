// The dictionary file: a data file's variable names kept for later runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

bool LoadDictionary();
void SaveDictionary();

// The bytes of a dictionary file of these names and this title.
std::vector<unsigned char> DictionaryFileBytes(const std::vector<std::string>& names, std::string_view title);
