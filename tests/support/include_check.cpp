// Reads the quoted includes of every source file, gives each module its
// layer from layers.txt, and walks the module graph for upward includes
// and cycles.
#include "support/include_check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

struct Module {
  int layer = -1;
  std::set<std::string> includes;  // modules, itself left out
};

using Modules = std::map<std::string, Module>;

// The module a file belongs to: its path below the root without the
// ending (.h, .cpp, or .h.in for a header made by the build).
std::string ModuleName(const fs::path& root, const fs::path& file) {
  std::string name = fs::relative(file, root).generic_string();
  for (const std::string_view ending : {".h.in", ".h", ".cpp"}) {
    if (name.size() > ending.size() && name.ends_with(ending)) {
      return name.substr(0, name.size() - ending.size());
    }
  }
  return {};
}

Modules ReadModules(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\.h")");
  Modules modules;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = ModuleName(root, entry.path());
    if (name.empty()) continue;
    Module& module = modules[name];
    std::ifstream file(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(file, line)) {
      if (std::regex_search(line, match, include) && match[1] != name) module.includes.insert(match[1]);
    }
  }
  return modules;
}

// Gives each module the layer of the first entry that takes it; returns
// the layers' names, lowest first.
std::vector<std::string> AssignLayers(const fs::path& root, Modules& modules,
                                      std::vector<std::string>& problems) {
  std::vector<std::string> layers;
  std::ifstream file(root / "layers.txt");
  if (!file) problems.push_back("layers.txt is missing");
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string layer, entry;
    words >> layer;
    const int rank = static_cast<int>(layers.size());
    layers.push_back(layer);
    while (words >> entry) {
      bool found = false;
      for (auto& [name, module] : modules) {
        const bool taken = entry.back() == '/' ? name.rfind(entry, 0) == 0 : name == entry;
        if (!taken) continue;
        found = true;
        if (module.layer < 0) module.layer = rank;
      }
      if (!found) problems.push_back("layers.txt names " + entry + ", which holds no module");
    }
  }
  return layers;
}

// Depth-first walk; a module met again while still on the path closes a cycle.
void FindCycles(const Modules& modules, const std::string& name, std::vector<std::string>& path,
                std::map<std::string, int>& state, std::vector<std::string>& problems) {
  state[name] = 1;  // on the path
  path.push_back(name);
  for (const std::string& next : modules.at(name).includes) {
    if (!modules.count(next)) continue;
    if (state[next] == 1) {
      std::string cycle;
      for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at) cycle += *at + " -> ";
      problems.push_back("cycle of includes: " + cycle + next);
    } else if (state[next] == 0) {
      FindCycles(modules, next, path, state, problems);
    }
  }
  path.pop_back();
  state[name] = 2;  // done
}

}  // namespace

std::vector<std::string> IncludeProblems(const fs::path& sourceRoot) {
  std::vector<std::string> problems;
  Modules modules = ReadModules(sourceRoot);
  const std::vector<std::string> layers = AssignLayers(sourceRoot, modules, problems);
  for (const auto& [name, module] : modules) {
    if (module.layer < 0) {
      problems.push_back(name + " is in no layer");
      continue;
    }
    for (const std::string& included : module.includes) {
      auto found = modules.find(included);
      if (found == modules.end()) {
        problems.push_back(name + " includes " + included + ".h, which is no module of the program");
      } else if (found->second.layer > module.layer) {
        problems.push_back(name + " (" + layers[module.layer] + ") includes " + included + " (" +
                           layers[found->second.layer] + "), a higher layer");
      }
    }
  }
  std::map<std::string, int> state;
  std::vector<std::string> path;
  for (const auto& [name, module] : modules) {
    if (state[name] == 0) FindCycles(modules, name, path, state, problems);
  }
  return problems;
}
