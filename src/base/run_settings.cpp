/*
 * Finds variables by name and holds small helpers for the run settings. A lookup returns an index
 * from 1, or 0 when nothing matches. With imported names, a search that ignores ASCII case runs
 * first, and the exact search follows only if it fails.
 */
#include "base/run_settings.h"

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

int FindImportedName(const RunSettings& settings, std::string_view name) {
  for (int i = 1; i <= settings.variableCount; ++i) {
    if (SameLetters(settings.variableName[i], name)) return i;
  }
  // A separate pass, so that a short name wins over another variable's original name.
  for (int i = 1; i <= settings.variableCount; ++i) {
    if (SameLetters(settings.originalName[i], name)) return i;
  }
  return 0;
}

}  // namespace

int FindVariable(const RunSettings& settings, std::string_view name) {
  if (settings.importedNames && !name.empty()) {
    if (const int found = FindImportedName(settings, name)) return found;
  }
  // Cut only after the imported search, which compares whole names: TREATMENT is sought here as
  // TREATMEN.
  name = name.substr(0, NameLength);
  int found = 0;
  for (int i = 1; i <= settings.variableCount; ++i) {
    // The loop runs on after a match, so the last of duplicate names wins.
    if (settings.variableName[i] == name) found = i;
  }
  return found;
}

void ClearRoles(RunSettings& settings) {
  settings.timeVariable = 0;
  settings.responseVariable = 0;
  settings.groupVariable = 0;
  settings.idVariable = 0;
}

int PageLength(ReportDestination destination) { return destination == ReportDestination::Screen ? 24 : 60; }

std::string_view RelationSymbol(Relation relation) {
  switch (relation) {
    case Relation::Equal: return "=";
    case Relation::NotEqual: return "<>";
    case Relation::AtLeast: return ">=";
    case Relation::AtMost: return "<=";
    case Relation::Less: return "<";
    case Relation::Greater: return ">";
    case Relation::None: break;
  }
  return "";
}
