// File names as the user types them (upper case, as every answer is) met
// with a file system whose names are case-sensitive.
#pragma once

#include <string>
#include <string_view>

// True when the name holds neither "?" nor "*" and names an existing file
// (hidden and read-only files included, directories not), its letters
// matched without regard to case where the exact name does not exist.
bool FileExists(std::string_view name);

// The path to open for a typed name: the exact name when it exists, else
// the existing entry whose name differs only in case (component by
// component), else the name as typed (for a file to be created).
std::string ResolveFileName(std::string_view name);

// True when both typed names reach one existing file, whatever the case of
// their letters or the links between them.
bool NamesSameFile(std::string_view name, std::string_view other);
