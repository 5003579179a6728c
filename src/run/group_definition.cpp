// The group dialogs and the rewriting of caseGroup that they ask for.
#include "run/group_definition.h"

#include "console/answer_source.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/formatting.h"
#include "run/imported_data.h"

namespace {

const std::string& GroupVariableName() { return analysis.variableName[analysis.groupVariable]; }

std::string ValueText(StoredReal value) { return FixedText(value, 9, 3); }

// A value as a label where no one gives one: 2 for 2.000, 2.5 for 2.500.
std::string ValueLabel(std::string_view prefix, StoredReal value) {
  std::string text = FixedText(value, 0, 3);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return (std::string(prefix) + text).substr(0, NameLength);
}

// The count of Select and Cutpoint, asked again silently until it is in
// range; `key` is the list of the file that gives it.
void AskCategoryCount(int lowest, std::string_view key) {
  const Question question{key, QuestionKind::Count};
  for (;;) {
    ConsoleLineEnd();
    ConsoleWrite("How many categories to be defined for " + GroupVariableName() + "? ");
    analysis.groupCount = 0;
    analysis.groupCount = ReadInteger(analysis.groupCount, 0, 0, question);
    if (analysis.groupCount >= lowest && analysis.groupCount <= MaxGroups) return;
    const int given = key == "cutpoints" ? analysis.groupCount - 1 : analysis.groupCount;
    AnswerRefused(question, std::to_string(given) + " values; " + std::to_string(key == "cutpoints" ? 1 : lowest) +
                                " to " + std::to_string(key == "cutpoints" ? MaxGroups - 1 : MaxGroups) +
                                " may be given");
  }
}

// A label read at `column` of the current row behind `prompt`, the field
// starting with `initial`; `fallback` labels the group when no one gives a
// label and the field starts empty.
void ReadLabelAt(int column, const char* prompt, int k, GroupEntries& entries, const std::string& fallback,
                 const std::string& initial = {}) {
  ConsoleGoto(column, ConsoleRow());
  ConsoleWrite(prompt);
  analysis.groupLabel[k] = initial;
  ReadTextField(analysis.groupLabel[k], "", NameLength, {"labels", k, fallback});
  entries.label[k] = analysis.groupLabel[k];
}

bool IsSelected(StoredReal group, const GroupEntries& entries) {
  for (int k = 1; k <= entries.count; ++k) {
    if (group == entries.value[k]) return true;
  }
  return false;
}

}  // namespace

GroupMode AskGroupMode() {
  ConsoleLineEnd();
  ConsoleWrite(" Variable " + GroupVariableName() + " has " + std::to_string(analysis.groupCount) +
               " distinct values:");
  ConsoleLineEnd();
  ConsoleLineEnd();
  if (analysis.groupCount <= MaxGroups) {
    for (int k = 1; k <= analysis.groupCount; ++k) ConsoleWrite(ValueText(analysis.groupValue[k]));
  }
  ShowCodeTable(analysis.groupVariable);
  ConsoleLineEnd();
  ConsoleWrite("Enter choice: (R)ecode, (C)utpoint, (S)elect or (A)ll categories? ");
  switch (ReadChoice(0, "RCSA", {"group_mode"})) {
    case 'R': return GroupMode::Recode;
    case 'C': return GroupMode::Cutpoint;
    case 'S': return GroupMode::Select;
    default: return GroupMode::AllCategories;
  }
}

void RecodeGroups() {
  StoredReal newValue[MaxGroups + 1] = {};
  for (int k = 1; k <= analysis.groupCount; ++k) {
    ConsoleLineEnd();
    ConsoleWrite("Value " + ValueText(analysis.groupValue[k]) + " recode to ");
    newValue[k] = ReadReal(0, 3, {"recode", k});
  }
  ConsoleLineEnd();
  for (int i = 1; i <= analysis.caseCount; ++i) {
    for (int k = 1; k <= analysis.groupCount; ++k) {
      if (analysis.caseGroup[i] == analysis.groupValue[k]) {
        analysis.caseGroup[i] = newValue[k];
        break;
      }
    }
  }
}

void AskGroupLabels() {
  ConsoleLineEnd();
  for (int k = 1; k <= analysis.groupCount; ++k) {
    ConsoleLineEnd();
    ConsoleWrite("Label for category : " + ValueText(analysis.groupValue[k]) + " ? ");
    ConsoleGoto(40, ConsoleRow());
    ConsoleWrite("  Label is? ");
    analysis.groupLabel[k] = DefaultGroupLabel(analysis.groupVariable, analysis.groupValue[k]);
    ReadTextField(analysis.groupLabel[k], "", NameLength, {"labels", k, ValueLabel("", analysis.groupValue[k])});
  }
  ConsoleLineEnd();
}

bool SelectGroups(GroupEntries& entries) {
  AskCategoryCount(1, "select");
  entries.count = analysis.groupCount;
  for (int k = 1; k <= entries.count; ++k) {
    ConsoleLineEnd();
    ConsoleLineEnd();
    ConsoleWrite("Value for category " + IntegerText(k, 3) + "? ");
    entries.value[k] = ReadReal(0, 3, {"select", k});
    // The label that a file read as it comes gives the value, if any.
    ReadLabelAt(39, "Label for category? ", k, entries, ValueLabel("", entries.value[k]),
                DefaultGroupLabel(analysis.groupVariable, entries.value[k]));
  }
  ConsoleLineEnd();
  bool marked = false;
  for (int i = 1; i <= analysis.caseCount; ++i) {
    if (!IsSelected(analysis.caseGroup[i], entries)) {
      analysis.caseGroup[i] = LeftOutValue();
      marked = true;
    }
  }
  return marked;
}

void CutpointGroups(GroupEntries& entries) {
  AskCategoryCount(2, "cutpoints");
  const int categories = analysis.groupCount;
  StoredReal cutpoint[MaxGroups + 1] = {};
  for (int k = 1; k < categories; ++k) {
    ConsoleLineEnd();
    ConsoleLineEnd();
    ConsoleWrite("Value for cutpoint " + IntegerText(k, 3) + "? ");
    cutpoint[k] = ReadReal(0, 3, {"cutpoints", k});
    ReadLabelAt(39, "Label for category LE cutpoint? ", k, entries, ValueLabel("LE ", cutpoint[k]));
  }
  ConsoleLineEnd();
  ConsoleWrite(std::string(38, ' '));
  ReadLabelAt(39, "Label for category GT cutpoint? ", categories, entries,
              ValueLabel("GT ", cutpoint[categories - 1]));
  ConsoleLineEnd();
  for (int i = 1; i <= analysis.caseCount; ++i) {
    int category = 1;
    for (int k = 1; k < categories; ++k) {
      if (analysis.caseGroup[i] > cutpoint[k]) ++category;
    }
    analysis.caseGroup[i] = StoredReal(category);
  }
  entries.count = categories;
  for (int k = 1; k <= categories; ++k) {
    analysis.groupValue[k] = StoredReal(k);
    entries.value[k] = StoredReal(k);
  }
}

void MatchGroupLabels(const GroupEntries& entries) {
  for (int g = 1; g <= analysis.groupCount && g <= MaxGroups; ++g) {
    std::string label;
    for (int k = entries.count; k >= 1; --k) {
      if (entries.value[k] == analysis.groupValue[g]) label = entries.label[k];
    }
    analysis.groupLabel[g] = label;
  }
}
