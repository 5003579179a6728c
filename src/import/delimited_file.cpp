// The CSV/TSV reader: fields scanned in place in the file's text, then
// each column classed as numbers or text levels.
#include "import/delimited_file.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

enum class Scan { Record, End, Bad };

class FieldScanner {
 public:
  FieldScanner(std::string_view text, char delimiter) : text_(text), delimiter_(delimiter) {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;  // a UTF-8 byte order mark
  }

  // The fields of the next record that is not blank; `line` is the line it starts on.
  Scan NextRecord(std::vector<std::string_view>& fields, int& line, std::string& problem) {
    for (;;) {
      if (at_ >= text_.size()) return Scan::End;
      fields.clear();
      line = line_;
      bool quotedField = false;
      for (;;) {
        std::string_view field;
        if (!NextField(field, quotedField, problem)) return Scan::Bad;
        fields.push_back(field);
        if (at_ < text_.size() && text_[at_] == delimiter_) {
          ++at_;
          continue;
        }
        EndLine();
        break;
      }
      if (fields.size() == 1 && fields[0].empty() && !quotedField) continue;  // a blank line
      return Scan::Record;
    }
  }

 private:
  bool Blank(char c) const { return c == ' ' || (c == '\t' && delimiter_ != '\t'); }

  void SkipBlanks() {
    while (at_ < text_.size() && Blank(text_[at_])) ++at_;
  }

  void EndLine() {
    if (at_ < text_.size() && text_[at_] == '\r') ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
    ++line_;
  }

  bool NextField(std::string_view& field, bool& quoted, std::string& problem) {
    SkipBlanks();
    quoted = at_ < text_.size() && text_[at_] == '"';
    if (!quoted) {
      const std::size_t start = at_;
      while (at_ < text_.size() && text_[at_] != delimiter_ && text_[at_] != '\r' && text_[at_] != '\n') ++at_;
      std::size_t end = at_;
      while (end > start && Blank(text_[end - 1])) --end;
      field = text_.substr(start, end - start);
      return true;
    }
    const int startLine = line_;
    ++at_;
    std::string joined;
    bool doubled = false;
    std::size_t start = at_;
    for (;;) {
      const std::size_t quote = text_.find('"', at_);
      if (quote == std::string_view::npos) {
        problem = "line " + std::to_string(startLine) + ": a quoted field does not end";
        return false;
      }
      line_ += static_cast<int>(std::count(text_.begin() + static_cast<std::ptrdiff_t>(at_),
                                           text_.begin() + static_cast<std::ptrdiff_t>(quote), '\n'));
      joined.append(text_.substr(at_, quote - at_));
      at_ = quote + 1;
      if (at_ < text_.size() && text_[at_] == '"') {
        joined += '"';
        doubled = true;
        ++at_;
        continue;
      }
      if (!doubled) field = text_.substr(start, quote - start);
      break;
    }
    if (doubled) field = unquoted_.emplace_back(std::move(joined));
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] != delimiter_ && text_[at_] != '\r' && text_[at_] != '\n') {
      problem = "line " + std::to_string(line_) + ": text after the closing quote of a field";
      return false;
    }
    return true;
  }

  std::string_view text_;
  char delimiter_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::deque<std::string> unquoted_;  // fields whose doubled quotes were made single
};

// Whether the text has the form of a number by the field rules (a point
// first or last counting as "0." or ".0"); one that does and still is no
// number lies outside the range of the build's reals.
bool NumberForm(std::string_view text) {
  std::size_t at = 0;
  auto digits = [&] {
    const std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at > start;
  };
  const bool leadingPoint = !text.empty() && text[0] == '.';
  if (!leadingPoint && at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  if (!leadingPoint && !digits()) return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!digits() && at != text.size()) return false;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (!digits()) return false;
  }
  return at == text.size() && text != ".";
}

struct Cells {
  std::vector<std::vector<std::string_view>> columns;
  std::vector<int> lines;  // the line each record starts on
};

bool ClassColumn(const std::vector<std::string_view>& cells, const std::vector<int>& lines,
                 const DelimitedOptions& options, ImportedColumn& column, std::string& problem) {
  const std::size_t rows = cells.size();
  column.values.assign(rows, StoredReal(0));
  column.missing.assign(rows, 0);
  column.numberText.assign(rows, std::string());
  bool text = false;
  for (std::size_t r = 0; r < rows; ++r) {
    const std::string_view cell = cells[r];
    if (cell.empty() || std::find(options.missingTokens.begin(), options.missingTokens.end(), cell) !=
                            options.missingTokens.end()) {
      column.missing[r] = 1;
    } else if (FieldTextValue(cell, column.values[r])) {
      column.numberText[r] = cell;
    } else if (NumberForm(cell)) {
      problem = "line " + std::to_string(lines[r]) + ", column " + column.name + ": the number " + std::string(cell) +
                " lies outside the range of this program's reals";
      return false;
    } else {
      text = true;
    }
  }
  if (!text) return true;
  // Text levels: every value that is not missing, sorted by its bytes,
  // numbered from 1.
  column.text = true;
  column.numberText.clear();
  std::map<std::string_view, int> levels;
  for (std::size_t r = 0; r < rows; ++r) {
    if (!column.missing[r]) levels.emplace(cells[r], 0);
  }
  int code = 0;
  for (auto& [level, number] : levels) {
    number = ++code;
    column.labels.push_back({StoredReal(code), std::string(level)});
  }
  for (std::size_t r = 0; r < rows; ++r) {
    column.values[r] = column.missing[r] ? StoredReal(0) : StoredReal(levels[cells[r]]);
  }
  return true;
}

}  // namespace

bool ReadDelimitedText(std::string_view text, const DelimitedOptions& options, ImportedTable& table,
                       std::string& problem) {
  table = ImportedTable();
  FieldScanner scanner(text, options.delimiter);
  std::vector<std::string_view> fields;
  int line = 0;
  switch (scanner.NextRecord(fields, line, problem)) {
    case Scan::Bad: return false;
    case Scan::End: problem = "the file has no header line"; return false;
    case Scan::Record: break;
  }
  for (std::string_view name : fields) {
    ImportedColumn column;
    column.name = name;
    table.columns.push_back(std::move(column));
  }
  const std::size_t width = fields.size();
  Cells cells;
  cells.columns.resize(width);
  for (;;) {
    const Scan scan = scanner.NextRecord(fields, line, problem);
    if (scan == Scan::Bad) return false;
    if (scan == Scan::End) break;
    if (fields.size() != width) {
      problem = "line " + std::to_string(line) + " has " + std::to_string(fields.size()) +
                (fields.size() == 1 ? " field" : " fields") + ", the header " + std::to_string(width);
      return false;
    }
    if (table.rows == options.maxRows) {
      table.moreRows = true;
      break;
    }
    ++table.rows;
    cells.lines.push_back(line);
    for (std::size_t c = 0; c < width; ++c) cells.columns[c].push_back(fields[c]);
  }
  for (std::size_t c = 0; c < width; ++c) {
    if (!ClassColumn(cells.columns[c], cells.lines, options, table.columns[c], problem)) return false;
  }
  NameColumns(table);
  return true;
}

bool ReadDelimitedFile(const std::string& path, const DelimitedOptions& options, ImportedTable& table,
                       std::string& problem) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  if (!file.is_open() || file.bad()) {
    problem = "the file cannot be read";
    return false;
  }
  return ReadDelimitedText(text.view(), options, table, problem);
}

bool FirstLineIsNumbers(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \r\n");
  if (start == std::string_view::npos) return false;
  const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
  const std::string_view line = text.substr(start, end - start);
  std::size_t at = 0;
  bool any = false;
  while (at < line.size()) {
    const std::size_t next = std::min(line.find_first_of(" ,", at), line.size());
    const std::string_view field = line.substr(at, next - at);
    StoredReal ignored{};
    if (!field.empty()) {
      if (!FieldTextValue(field, ignored)) return false;
      any = true;
    }
    at = next + 1;
  }
  return any;
}
