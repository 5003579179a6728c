// Fixtures of the data-reading tests: data files in a private temporary
// directory, and the settings of a pass as the dialogs would leave them.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "base/run_settings.h"

class TemporaryFiles {
 public:
  TemporaryFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vertal-data-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
  }
  ~TemporaryFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  std::string PathOf(const std::string& name) const { return (directory_ / name).string(); }
  std::string Write(const std::string& name, const std::string& content) const {
    std::ofstream(PathOf(name), std::ios::binary) << content;
    return PathOf(name);
  }

 private:
  std::filesystem::path directory_;
};

// The variable list and roles of a pass; the restriction off, the
// uncensored code 1.
inline RunSettings PassSettings(std::initializer_list<const char*> names, int time, int response, int group,
                                int id) {
  RunSettings settings;
  settings.variableCount = static_cast<std::int16_t>(names.size());
  int i = 0;
  for (const char* name : names) settings.variableName[++i] = name;
  settings.timeVariable = static_cast<std::int16_t>(time);
  settings.responseVariable = static_cast<std::int16_t>(response);
  settings.groupVariable = static_cast<std::int16_t>(group);
  settings.idVariable = static_cast<std::int16_t>(id);
  settings.uncensoredCode = 1;
  return settings;
}
