// The CSV/TSV reader on any bytes: a table it accepts holds together (every
// column as long as the table, text levels sorted and coded 1..k, number
// texts that read back as their values, short names unique and at most 8
// characters), and the table written back as CSV, every field quoted,
// reads back as the same table, whether or not its values waited to be
// converted; a text refused either way is refused alike.
#include <bit>
#include <set>
#include <string>

#include "base/real_types.h"
#include "fuzz_support.h"
#include "import/delimited_file.h"

namespace {

using Bits = std::array<char, sizeof(StoredReal)>;
Bits BitsOf(StoredReal v) { return std::bit_cast<Bits>(v); }

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

void CheckTable(const ImportedTable& table) {
  std::set<std::string> shortNames;
  for (const ImportedColumn& column : table.columns) {
    FUZZ_CHECK(column.shortName.size() >= 1 && column.shortName.size() <= 8, "short name " + column.shortName);
    FUZZ_CHECK(shortNames.insert(column.shortName).second, "two columns named " + column.shortName);
    const auto rows = static_cast<std::size_t>(table.rows);
    FUZZ_CHECK(column.values.size() == rows && column.missing.size() == rows, "a column of another length");
    FUZZ_CHECK(column.text ? column.numberText.empty() : column.numberText.size() == rows, "number texts");
    for (std::size_t k = 0; k < column.labels.size(); ++k) {
      FUZZ_CHECK(column.text, "labels of a number column");
      FUZZ_CHECK(column.labels[k].code == StoredReal(static_cast<int>(k) + 1), "a level's code");
      if (k > 0) FUZZ_CHECK(column.labels[k - 1].label < column.labels[k].label, "levels out of order");
    }
    for (std::size_t r = 0; r < rows; ++r) {
      if (column.missing[r]) {
        FUZZ_CHECK(column.values[r] == StoredReal(0), "a missing value that is not 0");
      } else if (column.text) {
        FUZZ_CHECK(LabelOfCode(column, column.values[r]) != nullptr, "a code without its level");
      } else {
        StoredReal value{};
        FUZZ_CHECK(FieldTextValue(column.numberText[r], value), "a number text that is no number");
        FUZZ_CHECK(BitsOf(value) == BitsOf(column.values[r]), "a number text of another value");
      }
    }
  }
}

std::string WrittenBack(const ImportedTable& table) {
  std::string text;
  for (std::size_t c = 0; c < table.columns.size(); ++c) text += (c ? "," : "") + Quoted(table.columns[c].name);
  text += "\r\n";
  for (int r = 0; r < table.rows; ++r) {
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
      const ImportedColumn& column = table.columns[c];
      const auto row = static_cast<std::size_t>(r);
      std::string field;
      if (!column.missing[row]) field = column.text ? *LabelOfCode(column, column.values[row]) : column.numberText[row];
      text += (c ? "," : "") + Quoted(field);
    }
    text += "\n";
  }
  return text;
}

void CheckSame(const ImportedTable& a, const ImportedTable& b) {
  FUZZ_CHECK(a.rows == b.rows && a.columns.size() == b.columns.size(), "another shape read back");
  for (std::size_t c = 0; c < a.columns.size(); ++c) {
    const ImportedColumn& x = a.columns[c];
    const ImportedColumn& y = b.columns[c];
    FUZZ_CHECK(x.name == y.name && x.shortName == y.shortName && x.text == y.text, "column " + x.name);
    FUZZ_CHECK(x.missing == y.missing && x.numberText == y.numberText, "column " + x.name + ": values");
    FUZZ_CHECK(x.labels.size() == y.labels.size(), "column " + x.name + ": levels");
    for (std::size_t k = 0; k < x.labels.size(); ++k) FUZZ_CHECK(x.labels[k].label == y.labels[k].label, "a level");
    for (std::size_t r = 0; r < x.values.size(); ++r) FUZZ_CHECK(BitsOf(x.values[r]) == BitsOf(y.values[r]), "a value");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputBytes input(data, size);
  const std::uint8_t settings = input.Byte();
  DelimitedOptions options;
  options.delimiter = settings & 1 ? '\t' : ',';
  options.maxRows = settings & 2 ? 1 + (settings >> 3) % 8 : 1 << 30;
  // Values that wait for the pass give, once converted, what reading them at once gives.
  options.deferValues = (settings & 4) != 0;
  const std::string_view text = input.Rest();
  ImportedTable table;
  std::string problem;
  const bool read = ReadDelimitedText(text, options, table, problem);
  // Read the other way, the text is refused alike, for the same reason.
  DelimitedOptions other = options;
  other.deferValues = !options.deferValues;
  ImportedTable otherTable;
  std::string otherProblem;
  FUZZ_CHECK(ReadDelimitedText(text, other, otherTable, otherProblem) == read && otherProblem == problem,
             "read at once and deferred: \"" + problem + "\" and \"" + otherProblem + "\"");
  if (!read) {
    FUZZ_CHECK(!problem.empty(), "a refusal without its reason");
    return 0;
  }
  for (std::size_t c = 0; c < table.columns.size(); ++c) CompleteValues(table, c);
  CheckTable(table);
  DelimitedOptions back;
  back.missingTokens = options.missingTokens;
  ImportedTable again;
  FUZZ_CHECK(ReadDelimitedText(WrittenBack(table), back, again, problem), "the table written back: " + problem);
  CheckSame(table, again);
  return 0;
}
