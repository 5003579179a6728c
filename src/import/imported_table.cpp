// The column model of imported files: kinds, short names, labels.
#include "import/imported_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "base/field_number.h"
#include "base/plain_decimal.h"

namespace {

// Holds what the readers of imported files share: telling a kind by the name's ending, making
// short names, finding columns and labels, and turning number texts into stored values. Binary
// numbers are first written as text and then converted like any field, so both sources follow the
// same number rules. A column whose values wait keeps only the places of its texts until
// CompleteValues converts them through NumberAt.
struct KindEntry {
  std::string_view ending;
  ImportKind kind;
  std::string_view name;
};

constexpr KindEntry kKinds[] = {
    {".csv", ImportKind::Comma, "CSV"},        {".tsv", ImportKind::Tab, "TSV"},
    {".tab", ImportKind::Tab, "TSV"},          {".dta", ImportKind::Stata, "Stata"},
    {".sav", ImportKind::Spss, "SPSS"},        {".zsav", ImportKind::Spss, "SPSS"},
    {".por", ImportKind::SpssPortable, "SPSS portable"},
    {".sas7bdat", ImportKind::Sas, "SAS"},     {".xpt", ImportKind::SasTransport, "SAS transport"},
};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

// Works byte by byte, so a character of two bytes in UTF-8 becomes two underscores.
std::string UpperName(std::string_view name) {
  std::string out;
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    out += b > 32 && b < 127 ? Upper(c) : '_';
  }
  return out;
}

}  // namespace

ImportKind ImportKindOf(std::string_view fileName) {
  for (const KindEntry& entry : kKinds) {
    // The name must be longer than the ending: a file called just ".csv" is None. The dot is part
    // of the match, so "x.zsav" does not match ".sav".
    if (fileName.size() > entry.ending.size() &&
        SameLetters(fileName.substr(fileName.size() - entry.ending.size()), entry.ending)) {
      return entry.kind;
    }
  }
  return ImportKind::None;
}

std::string_view ImportKindName(ImportKind kind) {
  for (const KindEntry& entry : kKinds) {
    if (entry.kind == kind) return entry.name;
  }
  return "plain";
}

// The code is compared exactly, and the first entry wins when a code occurs twice.
const std::string* LabelOfCode(const ImportedColumn& column, StoredReal code) {
  for (const CodeLabel& entry : column.labels) {
    if (entry.code == code) return &entry.label;
  }
  return nullptr;
}

bool CodeOfLabel(const ImportedColumn& column, std::string_view text, StoredReal& code) {
  for (const CodeLabel& entry : column.labels) {
    if (SameLetters(entry.label, text)) {
      code = entry.code;
      return true;
    }
  }
  return false;
}

// Two passes over the names, so that a long name never takes the form of a short one that comes
// later. "TIMEPOINT1" and "TIMEPOINT2" become TIMEPOIN and TIMEPOI1; "TIME" and "time" become TIME
// and TIME1.
std::vector<std::string> ShortNames(const std::vector<std::string>& names) {
  constexpr std::size_t Length = 8;
  std::vector<std::string> shortNames(names.size());
  std::unordered_set<std::string> taken;
  // Names that fit keep their form, the first of equal ones winning; the
  // others are then cut and numbered around them.
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string upper = names[i].empty() ? "V" + std::to_string(i + 1) : UpperName(names[i]);
    // The length is tested before the insertion, so a name too long does not enter the set. Among
    // equal names only the first gets in; the others stay empty, which marks them for the second
    // pass.
    if (upper.size() <= Length && taken.insert(upper).second) shortNames[i] = upper;
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!shortNames[i].empty()) continue;
    const std::string upper = names[i].empty() ? "V" + std::to_string(i + 1) : UpperName(names[i]);
    if (upper.size() > Length && taken.insert(upper.substr(0, Length)).second) {
      shortNames[i] = upper.substr(0, Length);
      continue;
    }
    for (int n = 1;; ++n) {
      const std::string number = std::to_string(n);
      // The number replaces as many letters as it needs to stay within eight: from n = 10 on, six
      // letters are kept. A short name loses none unless the number would pass the eighth place.
      const std::string candidate = upper.substr(0, Length - number.size()) + number;
      if (taken.insert(candidate).second) {
        shortNames[i] = candidate;
        break;
      }
    }
  }
  return shortNames;
}

void NameColumns(ImportedTable& table) {
  std::vector<std::string> names;
  for (const ImportedColumn& column : table.columns) names.push_back(column.name);
  const std::vector<std::string> shortNames = ShortNames(names);
  for (std::size_t i = 0; i < names.size(); ++i) table.columns[i].shortName = shortNames[i];
}

// All short names are tried before any original one. With columns "A B" (A_B) and "A_B" (A_B1),
// the name A_B therefore finds the first.
int FindImportedColumn(const ImportedTable& table, std::string_view name) {
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (SameLetters(table.columns[i].shortName, name)) return static_cast<int>(i) + 1;
  }
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (SameLetters(table.columns[i].name, name)) return static_cast<int>(i) + 1;
  }
  return 0;
}

bool FieldTextValue(std::string_view text, StoredReal& value) {
  // Refused here, before the copy into the field further down, which relies on this bound.
  if (text.empty() || text.size() > static_cast<std::size_t>(MaxFieldLength)) return false;
  // Without a point at either end the point rules change nothing: what
  // ConvertField does, without the copy.
  if (text.front() != '.' && text.back() != '.') {
    PlainDecimal decimal;
    // A text that the quick route does not take is not yet wrong; the general conversion decides.
    if (ParsePlainDecimal(text, decimal) && RoundPlainDecimal(decimal, value)) return true;
    return TextToStoredReal(text, value);
  }
  DataField field;
  std::memcpy(field.TextBegin(), text.data(), text.size());
  field.length = static_cast<int>(text.size());
  return ConvertField(field, value);
}

bool BinaryNumberValue(double value, bool isFloat, std::string& text, StoredReal& stored) {
  if (!std::isfinite(value)) return false;
  char buffer[64];
  // A float is written as a float: 0.1f gives "0.1", where its value as a double would give
  // "0.10000000149011612".
  const std::to_chars_result written = isFloat ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                                               : std::to_chars(buffer, buffer + sizeof buffer, value);
  if (written.ec != std::errc()) return false;
  text.assign(buffer, written.ptr);
  return FieldTextValue(text, stored);
}

bool NumberAt(const char* p, std::size_t length, bool padded, StoredReal& value) {
#if defined(__SSE2__)
  // The load below takes sixteen bytes whatever the length, so the caller must vouch for them with
  // `padded`. Texts with a point at either end go to FieldTextValue, which has the rules for
  // those.
  if (padded && length >= 1 && length <= 16 && p[0] != '.' && p[length - 1] != '.') {
    PlainDecimal decimal;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (ParsePlainDecimalWide(bytes, static_cast<int>(length), decimal) && RoundPlainDecimal(decimal, value)) {
      return true;
    }
  }
#endif
  return FieldTextValue({p, length}, value);
}

// Can be called before every use: once a column is converted, or if it never waited, the call
// returns at once. Missing rows keep the value 0, so `missing` must be asked before a value is
// used.
void CompleteValues(ImportedTable& table, std::size_t c) {
  ImportedColumn& column = table.columns[c];
  if (!column.valuesPending) return;
  column.values.assign(static_cast<std::size_t>(table.rows), StoredReal(0));
  for (std::size_t r = 0; r < column.cells.size(); ++r) {
    if (column.missing[r]) continue;
    const CellSpan span = column.cells[r];
    // The top bit of the length chooses the text and is masked off before the conversion:
    // 0x80000005 means five bytes in extraText, 5 means five bytes in cellText.
    const bool extra = (span.length & CellSpan::Extra) != 0;
    const char* p = (extra ? table.extraText.data() : table.cellText.data()) + span.offset;
    NumberAt(p, span.length & ~CellSpan::Extra, true, column.values[r]);  // a number: the reading checked it
  }
  column.cells = {};
  column.valuesPending = false;
}
