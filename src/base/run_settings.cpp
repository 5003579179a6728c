#include "base/run_settings.h"

int FindVariable(const RunSettings& settings, std::string_view name) {
  name = name.substr(0, NameLength);
  int found = 0;
  for (int i = 1; i <= settings.variableCount; ++i) {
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
