// Fixtures of the data-reading tests: data files in a private temporary
// directory, and a pass of the analysis state set up as the dialogs would.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "base/analysis_state.h"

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
// uncensored code 1, the case table cleared.
inline void SetUpPass(std::initializer_list<const char*> names, int time, int response, int group,
                      int id) {
  SetDialogDefaults();
  ResetForPass();
  analysis.variableCount = static_cast<std::int16_t>(names.size());
  int i = 0;
  for (const char* name : names) analysis.variableName[++i] = name;
  analysis.timeVariable = static_cast<std::int16_t>(time);
  analysis.responseVariable = static_cast<std::int16_t>(response);
  analysis.groupVariable = static_cast<std::int16_t>(group);
  analysis.idVariable = static_cast<std::int16_t>(id);
  analysis.uncensoredCode = 1;
  analysis.restrictCases = false;
  analysis.caseCount = 0;
  analysis.groupCount = 0;
}
