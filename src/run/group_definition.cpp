// The group dialogs and the rewriting of caseGroup that they ask for.
#include "run/group_definition.h"

#include "console/answer_source.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/formatting.h"
#include "run/imported_data.h"

namespace {

// Turns the distinct values of the group variable into a few groups as the user chooses, rewriting
// caseGroup in place. AskGroupMode shows the values and returns the choice; recoding, selecting
// and cutting each ask for their values before they touch a case. Select and Cutpoint also keep
// what was entered in GroupEntries, because the groups are counted again afterwards, and
// MatchGroupLabels must run after that count to bring the labels back by value. The arrays of
// groups and cases are used from index 1.
const std::string& GroupVariableName(const RunSettings& settings) {
  return settings.variableName[settings.groupVariable];
}

std::string ValueText(StoredReal value) { return FixedText(value, 9, 3); }

// A value as a label where no one gives one: 2 for 2.000, 2.5 for 2.500.
std::string ValueLabel(std::string_view prefix, StoredReal value) {
  // Three decimals guarantee a point, and the point stops the stripping of zeros: 10.000 becomes
  // 10. and then 10, not 1.
  std::string text = FixedText(value, 0, 3);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return (std::string(prefix) + text).substr(0, NameLength);
}

// The count of Select and Cutpoint, asked again silently until it is in
// range; `key` is the list of the file that gives it.
void AskCategoryCount(const RunSettings& settings, CaseTable& cases, int lowest, std::string_view key) {
  const Question question{key, QuestionKind::Count};
  for (;;) {
    ConsoleLineEnd();
    ConsoleWrite("How many categories to be defined for " + GroupVariableName(settings) + "? ");
    cases.groupCount = 0;
    cases.groupCount = ReadInteger(cases.groupCount, 0, 0, question);
    if (cases.groupCount >= lowest && cases.groupCount <= MaxGroups) return;
    // The cutpoints list is one shorter than the number of categories, so the refusal counts list
    // entries: with at most six groups, 7 categories are reported as 6 values where 1 to 5 may be
    // given.
    const int given = key == "cutpoints" ? cases.groupCount - 1 : cases.groupCount;
    AnswerRefused(question, std::to_string(given) + " values; " + std::to_string(key == "cutpoints" ? 1 : lowest) +
                                " to " + std::to_string(key == "cutpoints" ? MaxGroups - 1 : MaxGroups) +
                                " may be given");
  }
}

// A label read at `column` of the current row behind `prompt`, the field
// starting with `initial`; `fallback` labels the group when no one gives a
// label and the field starts empty.
void ReadLabelAt(CaseTable& cases, int column, const char* prompt, int k, GroupEntries& entries,
                 const std::string& fallback,
                 const std::string& initial = {}) {
  ConsoleGoto(column, ConsoleRow());
  ConsoleWrite(prompt);
  cases.groupLabel[k] = initial;
  ReadTextField(cases.groupLabel[k], "", NameLength, {"labels", k, fallback});
  entries.label[k] = cases.groupLabel[k];
}

bool IsSelected(StoredReal group, const GroupEntries& entries) {
  for (int k = 1; k <= entries.count; ++k) {
    if (group == entries.value[k]) return true;
  }
  return false;
}

}  // namespace

GroupMode AskGroupMode(const RunSettings& settings, const ImportedData& imported, const CaseTable& cases) {
  ConsoleLineEnd();
  ConsoleWrite(" Variable " + GroupVariableName(settings) + " has " + std::to_string(cases.groupCount) +
               " distinct values:");
  ConsoleLineEnd();
  ConsoleLineEnd();
  if (cases.groupCount <= MaxGroups) {
    for (int k = 1; k <= cases.groupCount; ++k) ConsoleWrite(ValueText(cases.groupValue[k]));
  }
  ShowCodeTable(settings, imported, settings.groupVariable);
  ConsoleLineEnd();
  ConsoleWrite("Enter choice: (R)ecode, (C)utpoint, (S)elect or (A)ll categories? ");
  switch (ReadChoice(0, "RCSA", {"group_mode"})) {
    case 'R': return GroupMode::Recode;
    case 'C': return GroupMode::Cutpoint;
    case 'S': return GroupMode::Select;
    default: return GroupMode::AllCategories;
  }
}

void RecodeGroups(CaseTable& cases) {
  StoredReal newValue[MaxGroups + 1] = {};
  for (int k = 1; k <= cases.groupCount; ++k) {
    ConsoleLineEnd();
    ConsoleWrite("Value " + ValueText(cases.groupValue[k]) + " recode to ");
    // Two old values may get the same new one, which merges their groups; groupValue keeps the old
    // values here.
    newValue[k] = ReadReal(0, 3, {"recode", k});
  }
  ConsoleLineEnd();
  for (int i = 1; i <= cases.caseCount; ++i) {
    for (int k = 1; k <= cases.groupCount; ++k) {
      if (cases.caseGroup[i] == cases.groupValue[k]) {
        cases.caseGroup[i] = newValue[k];
        // One replacement per case: with 1 recoded to 2 and 2 to 3, a case of 1 would otherwise
        // become 2, match again and end as 3.
        break;
      }
    }
  }
}

void AskGroupLabels(const RunSettings& settings, const ImportedData& imported, CaseTable& cases) {
  ConsoleLineEnd();
  for (int k = 1; k <= cases.groupCount; ++k) {
    ConsoleLineEnd();
    ConsoleWrite("Label for category : " + ValueText(cases.groupValue[k]) + " ? ");
    ConsoleGoto(40, ConsoleRow());
    ConsoleWrite("  Label is? ");
    // The field starts with the imported label of the value, or empty when there is none; the
    // value written as text is the fallback.
    cases.groupLabel[k] = DefaultGroupLabel(imported, settings.groupVariable, cases.groupValue[k]);
    ReadTextField(cases.groupLabel[k], "", NameLength, {"labels", k, ValueLabel("", cases.groupValue[k])});
  }
  ConsoleLineEnd();
}

bool SelectGroups(const RunSettings& settings, const ImportedData& imported, CaseTable& cases, GroupEntries& entries) {
  AskCategoryCount(settings, cases, 1, "select");
  entries.count = cases.groupCount;
  for (int k = 1; k <= entries.count; ++k) {
    ConsoleLineEnd();
    ConsoleLineEnd();
    ConsoleWrite("Value for category " + IntegerText(k, 3) + "? ");
    // The value is not compared with the distinct ones. One that no case holds selects nothing,
    // and MatchGroupLabels drops its label.
    entries.value[k] = ReadReal(0, 3, {"select", k});
    // The label that a file read as it comes gives the value, if any.
    ReadLabelAt(cases, 39, "Label for category? ", k, entries, ValueLabel("", entries.value[k]),
                DefaultGroupLabel(imported, settings.groupVariable, entries.value[k]));
  }
  ConsoleLineEnd();
  bool marked = false;
  for (int i = 1; i <= cases.caseCount; ++i) {
    if (!IsSelected(cases.caseGroup[i], entries)) {
      // Unselected cases are marked, not removed, so caseCount and the places of the other cases
      // stay as they were.
      cases.caseGroup[i] = LeftOutGroupValue();
      marked = true;
    }
  }
  return marked;
}

void CutpointGroups(const RunSettings& settings, CaseTable& cases, GroupEntries& entries) {
  AskCategoryCount(settings, cases, 2, "cutpoints");
  const int categories = cases.groupCount;
  StoredReal cutpoint[MaxGroups + 1] = {};
  for (int k = 1; k < categories; ++k) {
    ConsoleLineEnd();
    ConsoleLineEnd();
    ConsoleWrite("Value for cutpoint " + IntegerText(k, 3) + "? ");
    cutpoint[k] = ReadReal(0, 3, {"cutpoints", k});
    ReadLabelAt(cases, 39, "Label for category LE cutpoint? ", k, entries, ValueLabel("LE ", cutpoint[k]));
  }
  ConsoleLineEnd();
  ConsoleWrite(std::string(38, ' '));
  ReadLabelAt(cases, 39, "Label for category GT cutpoint? ", categories, entries,
              ValueLabel("GT ", cutpoint[categories - 1]));
  ConsoleLineEnd();
  for (int i = 1; i <= cases.caseCount; ++i) {
    int category = 1;
    for (int k = 1; k < categories; ++k) {
      // The category is 1 plus the number of cutpoints below the value: with 10 and 20, a value of
      // 10 stays in category 1, 15 falls in 2 and 25 in 3. A value equal to a cutpoint is not
      // above it, as the LE in the label says.
      if (cases.caseGroup[i] > cutpoint[k]) ++category;
    }
    cases.caseGroup[i] = StoredReal(category);
  }
  entries.count = categories;
  for (int k = 1; k <= categories; ++k) {
    // From here the category numbers are the group values, so the label entered for category k is
    // found under the value k.
    cases.groupValue[k] = StoredReal(k);
    entries.value[k] = StoredReal(k);
  }
}

void MatchGroupLabels(CaseTable& cases, const GroupEntries& entries) {
  for (int g = 1; g <= cases.groupCount && g <= MaxGroups; ++g) {
    std::string label;
    // Counting down lets the first entry win when a value was entered twice: if entries 1 and 3
    // both hold the value 2, label 1 is assigned last. A group without an entry gets an empty
    // label.
    for (int k = entries.count; k >= 1; --k) {
      if (entries.value[k] == cases.groupValue[g]) label = entries.label[k];
    }
    cases.groupLabel[g] = label;
  }
}
