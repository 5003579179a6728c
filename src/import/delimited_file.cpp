// The CSV/TSV reader: fields scanned in place in the file's text, then
// each column classed as numbers or text levels.
#include "import/delimited_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <deque>

#include "base/plain_decimal.h"

namespace {

enum class Scan { Record, End, Bad };

// Bytes readable behind a text whose values wait for the pass, so that the
// scan can read 64 bytes at a time up to its end.
constexpr std::size_t SpareBytes = 64;

// The bytes of a window of 64 by their classes, one bit a byte.
struct WindowMasks {
  std::uint64_t delimiters = 0, returns = 0, newlines = 0, digits = 0, points = 0, signs = 0;
};

inline WindowMasks ClassifyWindow(const char* p, char delimiter) {
  WindowMasks m;
#if defined(__SSE2__)
  for (int part = 0; part < 4; ++part) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * part));
    auto mask = [part](__m128i bytes) {
      return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bytes))) << (16 * part);
    };
    const __m128i offset = _mm_sub_epi8(b, _mm_set1_epi8('0'));
    m.delimiters |= mask(_mm_cmpeq_epi8(b, _mm_set1_epi8(delimiter)));
    m.returns |= mask(_mm_cmpeq_epi8(b, _mm_set1_epi8('\r')));
    m.newlines |= mask(_mm_cmpeq_epi8(b, _mm_set1_epi8('\n')));
    m.digits |= mask(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset));
    m.points |= mask(_mm_cmpeq_epi8(b, _mm_set1_epi8('.')));
    m.signs |= mask(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('+')), _mm_cmpeq_epi8(b, _mm_set1_epi8('-'))));
  }
#else
  for (int k = 0; k < 64; ++k) {
    const char c = p[k];
    const std::uint64_t bit = std::uint64_t{1} << k;
    if (c == delimiter) m.delimiters |= bit;
    if (c == '\r') m.returns |= bit;
    if (c == '\n') m.newlines |= bit;
    if (c >= '0' && c <= '9') m.digits |= bit;
    if (c == '.') m.points |= bit;
    if (c == '+' || c == '-') m.signs |= bit;
  }
#endif
  return m;
}

#if defined(__SSE2__)
// Whether the first `length` of sixteen bytes are surely a number by the
// field rules: an optional sign, 1 to 8 digits, and a point with 1 to 8
// digits after it or none; such a number lies in the range of both reals.
[[gnu::always_inline]] inline bool SurelyNumber(__m128i bytes, int length) {
  if (length == 0) return false;
  const __m128i offset = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
  const auto digits =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset)));
  const auto points = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'))));
  const char first = static_cast<char>(_mm_cvtsi128_si32(bytes) & 0xFF);
  const int sign = first == '-' || first == '+' ? 1 : 0;
  const unsigned body = ((1u << length) - 1) & ~((1u << sign) - 1);
  const unsigned bodyPoints = points & body;
  if (((digits | points) & body) != body || (bodyPoints & (bodyPoints - 1)) != 0) return false;
  const int point = bodyPoints != 0 ? std::countr_zero(bodyPoints) : length;
  const int whole = point - sign;
  const int fraction = bodyPoints != 0 ? length - point - 1 : 0;
  return whole >= 1 && whole <= 8 && fraction <= 8 && (bodyPoints == 0 || fraction >= 1);
}
#endif

class FieldScanner {
 public:
  // `padding`: bytes that may be read behind the text.
  FieldScanner(std::string_view text, char delimiter, std::size_t padding = 0)
      : text_(text), delimiter_(delimiter), padding_(padding) {
    if (text_.starts_with("\xEF\xBB\xBF")) at_ = 3;  // a UTF-8 byte order mark
    stops_[static_cast<unsigned char>(delimiter)] = stops_['\r'] = stops_['\n'] = true;
  }

  // Whether field i of the record just read is surely a number.
  bool Sure(std::size_t i) const { return sure_[i] != 0; }

  // A record field by field, with no list of its fields: whether a record
  // begins (`line` the line it starts on), its next field (and whether
  // that one is surely a number), and whether another field follows it
  // (else the line's end is passed).
  bool RecordBegins(int& line) {
    line = line_;
    return at_ < text_.size();
  }
  bool Field(std::string_view& field, bool& quoted, bool& sure, std::string& problem) {
    sure_field_ = false;
    const bool read = NextField(field, quoted, problem);
    sure = sure_field_;
    return read;
  }
  bool FieldFollows() {
    if (at_ < text_.size() && text_[at_] == delimiter_) {
      ++at_;
      return true;
    }
    EndLine();
    return false;
  }

  // From a field's start on, the fields that are surely numbers by the
  // field rules (as Field tells them), found 64 bytes at a time:
  // `cell(offset, length)` for each, then `lineEnd()` when its line ends,
  // which says whether to go on. Stops before the first other field (one
  // quoted, with blanks or text, empty, or near the end), which Field then
  // reads.
  template <typename Cell, typename LineEnd>
  [[gnu::always_inline]] void SureFields(Cell&& cell, LineEnd&& lineEnd) {
    // No field ends on the window's last byte, whose CR might have its LF beyond.
    constexpr std::uint64_t kBeforeLast = ~(std::uint64_t{1} << 63);
    while (at_ + 64 <= text_.size() + padding_) {
      const char first = text_[at_];
      if ((first < '0' || first > '9') && first != '-' && first != '+') return;
      const WindowMasks m = ClassifyWindow(text_.data() + at_, delimiter_);
      const std::uint64_t crlf = m.returns & m.newlines >> 1;
      const std::uint64_t lineEnds = m.returns | (m.newlines & ~(m.returns << 1));
      const std::uint64_t ends = (m.delimiters | lineEnds) & kBeforeLast;
      const std::uint64_t others = ~(m.delimiters | m.returns | m.newlines | m.digits | m.points | m.signs);
      int start = 0;
      for (;;) {
        const std::uint64_t from = ~std::uint64_t{0} << start;
        const std::uint64_t next = ends & from;
        if (next == 0 && start == 0) return;  // longer than any number it takes
        if (next == 0) break;                 // the field goes on in the next window
        const int end = std::countr_zero(next);
        const std::uint64_t field = from & ((std::uint64_t{1} << end) - 1);
        const std::uint64_t signs = m.signs & field;
        const std::uint64_t points = m.points & field;
        const int sign = signs != 0 ? 1 : 0;
        const int point = points != 0 ? std::countr_zero(points) : end;
        const int whole = point - start - sign;
        const int fraction = points != 0 ? end - point - 1 : 0;
        if (end == start || (others & field) != 0 || (signs & ~(std::uint64_t{1} << start)) != 0 ||
            (points & (points - 1)) != 0 || whole < 1 || whole > 8 || fraction > 8 ||
            (points != 0 && fraction < 1)) {
          at_ += static_cast<std::size_t>(start);
          return;
        }
        cell(at_ + static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        const std::uint64_t endBit = std::uint64_t{1} << end;
        start = end + 1;
        if ((lineEnds & endBit) != 0) {
          if ((crlf & endBit) != 0) ++start;
          ++line_;
          if (!lineEnd()) {
            at_ += static_cast<std::size_t>(start);
            return;
          }
        }
        if (start >= 64) break;
      }
      at_ += static_cast<std::size_t>(start);
    }
  }

  int Line() const { return line_; }
  std::size_t Position() const { return at_; }

  // The fields of the next record that is not blank; `line` is the line it starts on.
  Scan NextRecord(std::vector<std::string_view>& fields, int& line, std::string& problem) {
    for (;;) {
      if (at_ >= text_.size()) return Scan::End;
      fields.clear();
      sure_.clear();
      line = line_;
      bool quotedField = false;
      for (;;) {
        std::string_view field;
        if (!NextField(field, quotedField, problem)) return Scan::Bad;
        fields.push_back(field);
        sure_.push_back(sure_field_);
        sure_field_ = false;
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

  [[gnu::always_inline]] bool NextField(std::string_view& field, bool& quoted, std::string& problem) {
#if defined(__SSE2__)
    // A short unquoted field without blanks around it, found sixteen bytes at a time.
    if (at_ + 16 <= text_.size() + padding_) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text_.data() + at_));
      const __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(delimiter_)),
                                         _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r')),
                                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
      const char first = text_[at_];
      if (mask != 0 && first != '"' && !Blank(first)) {
        const auto length = static_cast<std::size_t>(std::countr_zero(mask));
        if (at_ + length <= text_.size() && (length == 0 || !Blank(text_[at_ + length - 1]))) {
          quoted = false;
          field = text_.substr(at_, length);
          at_ += length;
          sure_field_ = SurelyNumber(bytes, static_cast<int>(length));
          return true;
        }
      }
    }
#endif
    return OtherField(field, quoted, problem);
  }

  // A field with blanks around it, quoted, long or near the end: kept out
  // of line, so that the common short field costs no call.
  [[gnu::noinline]] bool OtherField(std::string_view& field, bool& quoted, std::string& problem) {
    SkipBlanks();
    quoted = at_ < text_.size() && text_[at_] == '"';
    if (!quoted) {
      const std::size_t start = at_;
      const char* p = text_.data() + at_;
      const char* end = text_.data() + text_.size();
      while (p < end && !stops_[static_cast<unsigned char>(*p)]) ++p;
      at_ = static_cast<std::size_t>(p - text_.data());
      std::size_t last = at_;
      while (last > start && Blank(text_[last - 1])) --last;
      field = text_.substr(start, last - start);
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
  std::size_t padding_;
  std::size_t at_ = 0;
  int line_ = 1;
  std::deque<std::string> unquoted_;  // fields whose doubled quotes were made single
  bool stops_[256] = {};              // the bytes that end an unquoted field
  std::vector<std::uint8_t> sure_;    // of each field of the record: surely a number
  bool sure_field_ = false;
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

// A column as it is read: its values as numbers until a field that is no
// number makes it a column of text levels, whose texts are then kept.
struct ColumnBuild {
  bool text = false;
  int textFrom = 0;  // the first record whose text is kept
  std::vector<std::string_view> texts;
};

// The missing tokens, with the bytes that begin one: most cells begin
// with none of them and are told apart at once.
struct MissingTokens {
  explicit MissingTokens(const std::vector<std::string>& all) : tokens(all) {
    for (const std::string& token : tokens) {
      if (!token.empty()) first[static_cast<unsigned char>(token[0])] = true;
    }
  }
  bool Match(std::string_view cell) const {
    if (cell.empty()) return true;
    if (!first[static_cast<unsigned char>(cell[0])]) return false;
    for (const std::string& token : tokens) {
      if (cell == token) return true;
    }
    return false;
  }
  const std::vector<std::string>& tokens;
  bool first[256] = {};
};

// Where a cell's text lies: in the file's text, or (its doubled quotes
// made single) in the table's extra text.
CellSpan SpanOf(std::string_view cell, std::uintptr_t textStart, std::size_t textSize, ImportedTable& table) {
  const auto at = reinterpret_cast<std::uintptr_t>(cell.data());
  if (at >= textStart && at + cell.size() <= textStart + textSize) {
    return {static_cast<std::uint32_t>(at - textStart), static_cast<std::uint32_t>(cell.size())};
  }
  const auto offset = static_cast<std::uint32_t>(table.extraText.size());
  table.extraText.append(cell);
  table.extraText.append(16, '\0');  // so that it, too, can be read sixteen bytes at a time
  return {offset, static_cast<std::uint32_t>(cell.size()) | CellSpan::Extra};
}

// Whether a cell is a number, and its value unless the values wait for
// the pass: a short plain decimal is surely one (no more than 8 digits on
// either side of the point), which is checked without rounding.
bool CellIsNumber(std::string_view cell, bool padded, bool defer, StoredReal& value) {
#if defined(__SSE2__)
  if (defer && padded && cell.size() <= 16 && cell.front() != '.' && cell.back() != '.') {
    PlainDecimal decimal;
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell.data()));
    if (ParsePlainDecimalWide(bytes, static_cast<int>(cell.size()), decimal)) return true;
  }
#endif
  return NumberAt(cell.data(), cell.size(), padded, value);
}

struct TextPlace {
  std::uintptr_t start;
  std::size_t size;
  std::size_t padding;
};

// Cell r of a column, classed: false for a number outside the range.
[[gnu::always_inline]] inline bool TakeCell(std::string_view cell, bool sure, const TextPlace& place, int r, int line,
              const DelimitedOptions& options, const MissingTokens& tokens, ImportedTable& table,
              ImportedColumn& column, ColumnBuild& build, std::string& problem) {
  const bool missing = tokens.Match(cell);
  const auto at = reinterpret_cast<std::uintptr_t>(cell.data());
  const bool padded = at >= place.start && at + 16 <= place.start + place.size + place.padding;
  StoredReal value{};
  if (build.text) {
    build.texts.push_back(missing ? std::string_view() : cell);
  } else if (!missing && !(sure && options.deferValues) && !CellIsNumber(cell, padded, options.deferValues, value)) {
    if (NumberForm(cell)) {
      problem = "line " + std::to_string(line) + ", column " + column.name + ": the number " + std::string(cell) +
                " lies outside the range of this program's reals";
      return false;
    }
    build.text = true;
    build.textFrom = r;
    build.texts.push_back(cell);
  }
  const auto row = static_cast<std::size_t>(r);
  column.missing[row] = missing ? 1 : 0;
  if (build.text) return true;
  if (options.deferValues) {
    column.cells[row] = missing ? CellSpan{} : SpanOf(cell, place.start, place.size, table);
  } else {
    column.values.push_back(value);
  }
  if (options.keepNumberText) column.numberText.emplace_back(missing ? std::string_view() : cell);
  return true;
}

// A field of row `row` that the window scan found surely a number, at
// `offset` in the text, taken as TakeCell takes it.
[[gnu::always_inline]] inline void TakeSureCell(std::string_view cell, std::uint32_t offset, std::size_t row,
                                                const DelimitedOptions& options, const MissingTokens& tokens,
                                                ImportedColumn& column, ColumnBuild& build) {
  const bool missing = tokens.Match(cell);
  column.missing[row] = missing ? 1 : 0;
  if (build.text) {
    build.texts.push_back(missing ? std::string_view() : cell);
    return;
  }
  column.cells[row] = missing ? CellSpan{} : CellSpan{offset, static_cast<std::uint32_t>(cell.size())};
  if (options.keepNumberText) column.numberText.emplace_back(missing ? std::string_view() : cell);
}

std::string FieldCountProblem(int line, std::size_t count, std::size_t width) {
  return "line " + std::to_string(line) + " has " + std::to_string(count) + (count == 1 ? " field" : " fields") +
         ", the header " + std::to_string(width);
}

// Text levels: every value that is not missing, sorted by its bytes,
// numbered from 1.
void MakeLevels(ImportedColumn& column, const std::vector<std::string_view>& texts) {
  column.text = true;
  column.numberText.clear();
  column.cells.clear();
  column.values.assign(texts.size(), StoredReal(0));
  std::vector<std::string_view> levels;
  for (std::size_t r = 0; r < texts.size(); ++r) {
    if (!column.missing[r]) levels.push_back(texts[r]);
  }
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  for (std::size_t k = 0; k < levels.size(); ++k) {
    column.labels.push_back({StoredReal(static_cast<int>(k) + 1), std::string(levels[k])});
  }
  for (std::size_t r = 0; r < texts.size(); ++r) {
    if (column.missing[r]) continue;
    const auto at = std::lower_bound(levels.begin(), levels.end(), texts[r]);
    column.values[r] = StoredReal(static_cast<int>(at - levels.begin()) + 1);
  }
}

}  // namespace

namespace {

// The table of `text`, behind which `padding` bytes may be read; with
// deferred values the text is the table's own.
bool ParseDelimited(std::string_view text, std::size_t padding, const DelimitedOptions& options,
                    ImportedTable& table, std::string& problem) {
  FieldScanner scanner(text, options.delimiter, padding);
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
  std::vector<ColumnBuild> builds(width);
  // Room for as many records as the header's length suggests, the limit at most.
  const std::size_t guess = std::min<std::size_t>(static_cast<std::size_t>(options.maxRows),
                                                  text.size() / std::max<std::size_t>(2 * width, 1) + 1);
  // The missing flags and the cells are written by row, into room made
  // for `capacity` rows (grown as records come), and cut to the rows at the end.
  std::size_t capacity = 0;
  auto makeRoom = [&](std::size_t rows) {
    if (rows < capacity) return;
    capacity = std::max(guess, 2 * capacity);
    for (ImportedColumn& column : table.columns) {
      column.missing.resize(capacity, 0);
      if (options.deferValues) column.cells.resize(capacity);
    }
  };
  makeRoom(0);
  for (ImportedColumn& column : table.columns) {
    if (!options.deferValues) column.values.reserve(guess);
    if (options.keepNumberText) column.numberText.reserve(guess);
  }
  if (text.size() > UINT32_MAX) {
    problem = "the file is too large";
    return false;
  }
  // Sixteen bytes can be read from a field that far in the text (not from
  // one whose doubled quotes were made single, kept elsewhere).
  const TextPlace place{reinterpret_cast<std::uintptr_t>(text.data()), text.size(), padding};
  const MissingTokens tokens(options.missingTokens);
  // Each field is taken as it is scanned; a record's wrong number of fields
  // is told before a cell of it that could not be taken.
  std::string cellProblem;
  std::size_t count = 0;  // the fields of the record so far
  line = 0;  // where the record begins
  bool full = false;
  bool taken = true;
  // The fields that are surely numbers are taken from whole windows, where
  // their values wait for the pass.
  const bool windows = options.deferValues && padding >= SpareBytes;
  bool failed = false;
  auto sureCell = [&](std::size_t offset, std::size_t length) {
    if (count < width) {
      TakeSureCell(std::string_view(text.data() + offset, length), static_cast<std::uint32_t>(offset),
                   static_cast<std::size_t>(table.rows), options, tokens, table.columns[count], builds[count]);
    }
    ++count;
  };
  auto sureLineEnd = [&] {
    if (count != width) {
      problem = FieldCountProblem(line, count, width);
      failed = true;
      return false;
    }
    count = 0;
    line = scanner.Line();
    makeRoom(static_cast<std::size_t>(++table.rows));
    return table.rows < options.maxRows;
  };
  for (;;) {
    if (count == 0) {
      if (!scanner.RecordBegins(line)) break;
      full = table.rows == options.maxRows;
      taken = true;
    }
    if (windows && !full && taken) {
      const std::size_t before = scanner.Position();
      scanner.SureFields(sureCell, sureLineEnd);
      if (failed) return false;
      if (scanner.Position() != before && count == 0) continue;
    }
    std::string_view field;
    bool quoted = false;
    bool sure = false;
    if (!scanner.Field(field, quoted, sure, problem)) return false;
    const bool follows = scanner.FieldFollows();
    if (count == 0 && !follows && field.empty() && !quoted) continue;  // a blank line
    if (!full && taken && count < width) {
      taken = TakeCell(field, sure, place, table.rows, line, options, tokens, table, table.columns[count],
                       builds[count], cellProblem);
    }
    ++count;
    if (follows) continue;
    if (count != width) {
      problem = FieldCountProblem(line, count, width);
      return false;
    }
    if (full) {
      table.moreRows = true;
      break;
    }
    if (!taken) {
      problem = std::move(cellProblem);
      return false;
    }
    makeRoom(static_cast<std::size_t>(++table.rows));
    count = 0;
  }
  for (ImportedColumn& column : table.columns) {
    column.missing.resize(static_cast<std::size_t>(table.rows));
    if (options.deferValues) column.cells.resize(static_cast<std::size_t>(table.rows));
  }
  // A column that became text after some records: their texts, read again.
  int rescan = 0;
  for (const ColumnBuild& build : builds) rescan = std::max(rescan, build.text ? build.textFrom : 0);
  FieldScanner again(text, options.delimiter);  // its fields live as long as the levels are made
  if (rescan > 0) {
    std::vector<std::vector<std::string_view>> earlier(width);
    again.NextRecord(fields, line, problem);
    for (int r = 0; r < rescan && again.NextRecord(fields, line, problem) == Scan::Record; ++r) {
      for (std::size_t c = 0; c < width; ++c) {
        if (builds[c].text && r < builds[c].textFrom) earlier[c].push_back(fields[c]);
      }
    }
    for (std::size_t c = 0; c < width; ++c) {
      if (earlier[c].empty()) continue;
      earlier[c].insert(earlier[c].end(), builds[c].texts.begin(), builds[c].texts.end());
      builds[c].texts.swap(earlier[c]);
    }
  }
  for (std::size_t c = 0; c < width; ++c) {
    if (builds[c].text) MakeLevels(table.columns[c], builds[c].texts);
    else table.columns[c].valuesPending = options.deferValues;
  }
  NameColumns(table);
  return true;
}

// The text owned by the table when its values wait for the pass, with
// SpareBytes behind it.
std::string_view KeepText(std::string text, const DelimitedOptions& options, ImportedTable& table,
                          std::string& own) {
  const std::size_t size = text.size();
  text.append(SpareBytes, '\0');
  std::string& kept = options.deferValues ? table.cellText : own;
  kept = std::move(text);
  return {kept.data(), size};
}

}  // namespace

bool ReadDelimitedText(std::string_view text, const DelimitedOptions& options, ImportedTable& table,
                       std::string& problem) {
  table = ImportedTable();
  if (!options.deferValues) return ParseDelimited(text, options.padding, options, table, problem);
  std::string own;
  return ParseDelimited(KeepText(std::string(text), options, table, own), SpareBytes, options, table, problem);
}

bool ReadDelimitedFile(const std::string& path, const DelimitedOptions& options, ImportedTable& table,
                       std::string& problem) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (descriptor < 0 || fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (descriptor >= 0) close(descriptor);
    problem = "the file cannot be read";
    return false;
  }
  // Read straight into the text, with room for the spare bytes put behind
  // it (so that the scan can read whole windows up to its end); it grows
  // if the file has grown.
  std::string text(static_cast<std::size_t>(info.st_size) + SpareBytes + 1, '\0');
  std::size_t size = 0;
  for (;;) {
    if (size == text.size()) text.resize(2 * text.size());
    const ssize_t got = read(descriptor, text.data() + size, text.size() - size);
    if (got > 0) {
      size += static_cast<std::size_t>(got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    close(descriptor);
    if (got < 0) {
      problem = "the file cannot be read";
      return false;
    }
    break;
  }
  text.resize(size);
  table = ImportedTable();
  std::string own;
  const std::string_view kept = KeepText(std::move(text), options, table, own);
  return ParseDelimited(kept, SpareBytes, options, table, problem);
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
