// Typed file names met with a case-sensitive file system: the existence
// test of the dialogs and the path a typed name stands for.
#include "console/file_names.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// The entry of `directory` whose name equals `component` but for case.
std::string MatchInDirectory(const std::string& directory, const std::string& component) {
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (!listing) return {};
  std::vector<std::string> matches;
  while (dirent* entry = readdir(listing)) {
    if (strcasecmp(entry->d_name, component.c_str()) == 0) matches.emplace_back(entry->d_name);
  }
  closedir(listing);
  if (matches.empty()) return {};
  std::sort(matches.begin(), matches.end());  // the same choice on every run
  return matches.front();
}

}  // namespace

std::string ResolveFileName(std::string_view typed) {
  std::string name(typed);
  if (name.empty() || Exists(name)) return name;
  std::string resolved = name.front() == '/' ? "/" : "";
  std::size_t at = name.front() == '/' ? 1 : 0;
  while (at <= name.size()) {
    std::size_t slash = name.find('/', at);
    if (slash == std::string::npos) slash = name.size();
    std::string component = name.substr(at, slash - at);
    at = slash + 1;
    if (component.empty()) continue;
    std::string candidate = resolved + component;
    if (!Exists(candidate)) {
      std::string match = MatchInDirectory(resolved, component);
      if (match.empty()) {
        // Not there in any case: the rest is taken as typed.
        return resolved + name.substr(at - component.size() - 1);
      }
      candidate = resolved + match;
    }
    resolved = candidate;
    if (slash < name.size()) resolved += "/";
  }
  return resolved;
}

bool FileExists(std::string_view name) {
  if (name.find_first_of("?*") != std::string_view::npos || name.empty()) return false;
  struct stat info {};
  return stat(ResolveFileName(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool NamesSameFile(std::string_view name, std::string_view other) {
  if (name.empty() || other.empty()) return false;
  struct stat a {}, b {};
  if (stat(ResolveFileName(name).c_str(), &a) != 0) return false;
  if (stat(ResolveFileName(other).c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
