/*
 * Keeps the text screen as an array of cells and turns its rows into transcript lines. Written
 * characters go into the cells at the cursor and mark their row as changed; when the cursor leaves
 * the row by a wrap, a line end or a move, the row is sent to the sink. A record per row remembers
 * what was sent, so that an open prompt line can be continued and an erasure sends nothing. The
 * flush routines send the rows still waiting. Window edges and cursor are stored as physical
 * positions, counted from 1.
 */
#include "console/cell_screen.h"

#include <algorithm>

namespace {

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Whether `now` is `before` with some of its characters turned into blanks.
bool OnlyBlanked(std::string_view before, std::string_view now) {
  // Both texts come without trailing blanks, so `now` may be the shorter one: after "Wait", the
  // texts "", "Wa" and " ait" pass, while "Wait." fails at its fifth character.
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i] != ' ' && (i >= before.size() || now[i] != before[i])) return false;
  }
  return true;
}

}  // namespace

// One record more than there are rows lets a physical row, counted from 1, index its record
// directly.
CellScreen::CellScreen(int rows)
    : rows_(rows), cells_(static_cast<std::size_t>(rows) * Columns), bottom_(rows), records_(rows + 1) {}

void CellScreen::SetWindow(int left, int top, int right, int bottom) {
  // A window that does not fit is ignored as a whole, and the old window and cursor stay.
  if (left < 1 || top < 1 || right > Columns || bottom > rows_ || left > right || top > bottom) return;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  MoveCursor(1, 1);
}

void CellScreen::Clear() {
  // Text still pending must reach the transcript before its cells are blanked. This covers the
  // whole screen, while only the window's rows are cleared and forgotten below.
  FlushAll();
  for (int row = top_; row <= bottom_; ++row) {
    for (int column = left_; column <= right_; ++column) cells_[Index(column, row)] = {' ', attribute_};
    records_[row] = RowRecord{};
  }
  cursorColumn_ = left_;
  cursorRow_ = top_;
}

void CellScreen::ClearToEndOfLine() {
  for (int column = cursorColumn_; column <= right_; ++column) {
    cells_[Index(column, cursorRow_)] = {' ', attribute_};
  }
  Touch(cursorRow_);
}

void CellScreen::MoveCursor(int column, int row) {
  int physicalColumn = left_ + column - 1;
  int physicalRow = top_ + row - 1;
  if (column < 1 || row < 1 || physicalColumn > right_ || physicalRow > bottom_) return;
  // Moving to another row finishes the old one in the transcript; a move within the row leaves it
  // pending.
  if (physicalRow != cursorRow_) LeaveRow(cursorRow_);
  cursorColumn_ = physicalColumn;
  cursorRow_ = physicalRow;
}

void CellScreen::Write(std::string_view text) {
  for (char c : text) {
    auto code = static_cast<std::uint8_t>(c);
    switch (code) {
      case 7: ++bellCount_; break;
      case 8: if (cursorColumn_ > left_) --cursorColumn_; break;
      case 10: Touch(cursorRow_); NextRow(); break;
      case 13: cursorColumn_ = left_; break;
      default: Put(code); break;
    }
  }
}

void CellScreen::LineEnd() {
  // Marks the row even if nothing was written on it, so that an empty row still gives a blank
  // transcript line.
  Touch(cursorRow_);
  cursorColumn_ = left_;
  NextRow();
}

void CellScreen::Put(std::uint8_t character) {
  cells_[Index(cursorColumn_, cursorRow_)] = {character, attribute_};
  Touch(cursorRow_);
  // The wrap comes as soon as the last column is filled. In a full-width window, 80 characters
  // followed by LineEnd advance two rows and leave a blank one between.
  if (++cursorColumn_ > right_) {
    cursorColumn_ = left_;
    NextRow();
  }
}

void CellScreen::NextRow() {
  ++rowAdvances_;
  LeaveRow(cursorRow_);
  if (cursorRow_ < bottom_) {
    ++cursorRow_;
  } else {
    ScrollUp();
  }
}

void CellScreen::ScrollUp() {
  // The top row is overwritten by the loop below, so it is sent first.
  EmitRow(top_, false);
  for (int row = top_; row < bottom_; ++row) {
    for (int column = left_; column <= right_; ++column) {
      cells_[Index(column, row)] = cells_[Index(column, row + 1)];
    }
    // The record moves with its text; otherwise a row already sent would be compared with another
    // row's text.
    records_[row] = records_[row + 1];
  }
  for (int column = left_; column <= right_; ++column) cells_[Index(column, bottom_)] = {' ', attribute_};
  records_[bottom_] = RowRecord{};
}

CellScreen::SavedRow CellScreen::SaveRow(int row) const {
  SavedRow saved;
  saved.row_ = row;
  // All 80 columns are saved, whatever the window, to match the record, which is kept for the
  // whole row.
  saved.cells_.assign(cells_.begin() + Index(1, row), cells_.begin() + Index(1, row) + Columns);
  saved.record_ = records_[row];
  return saved;
}

void CellScreen::RestoreRow(const SavedRow& saved) {
  std::copy(saved.cells_.begin(), saved.cells_.end(), cells_.begin() + Index(1, saved.row_));
  records_[saved.row_] = saved.record_;
}

std::string CellScreen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= Columns; ++column) text += static_cast<char>(At(column, row).character);
  return TrimRight(text);
}

void CellScreen::Touch(int row) {
  // Only the first change since the row was sent takes a number, which gives the flush its order.
  // Counting starts at 1, as 0 means nothing pending.
  if (records_[row].pendingSince == 0) records_[row].pendingSince = ++sequence_;
}

void CellScreen::LeaveRow(int row) { EmitRow(row, false); }

void CellScreen::Send(std::string_view text) {
  if (sink_ && !text.empty()) sink_(text);
}

void CellScreen::EmitRow(int row, bool partial) {
  RowRecord& record = records_[row];
  if (record.pendingSince == 0 && !record.open) return;
  if (partial) {
    EmitOpenRow(row, record);
  } else {
    EmitFinishedRow(row, record);
  }
}

// The cursor row up to the cursor, left open for the answer that follows.
void CellScreen::EmitOpenRow(int row, RowRecord& record) {
  std::string upToCursor;
  for (int column = 1; column < cursorColumn_; ++column) {
    upToCursor += static_cast<char>(At(column, row).character);
  }
  if (record.open) {
    // With "Name: " already sent and "Name: AB" now before the cursor, only "AB" is sent. A
    // changed beginning cannot be taken back, so it starts a new line.
    if (upToCursor.starts_with(record.openPrefix)) {
      Send(std::string_view(upToCursor).substr(record.openPrefix.size()));
    } else {
      Send("\n");
      Send(upToCursor);
    }
    record.openPrefix = upToCursor;
  } else if (!TrimRight(upToCursor).empty()) {
    Send(upToCursor);
    record.open = true;
    record.openPrefix = upToCursor;
  }
}

// The whole row with its line end, the rest of an open row behind what
// was written of it.
void CellScreen::EmitFinishedRow(int row, RowRecord& record) {
  std::string text = RowText(row);
  record.pendingSince = 0;
  if (record.open) {
    record.open = false;
    if (text.starts_with(record.openPrefix)) {
      Send(std::string_view(text).substr(record.openPrefix.size()));
      // RowText drops trailing blanks, so an unanswered "Name: " reads "Name:" here and no longer
      // starts with the prefix; only the line end is missing.
      Send("\n");
    } else if (text == TrimRight(record.openPrefix)) {
      Send("\n");
    } else {
      Send("\n");
      Send(text);
      Send("\n");
    }
    record.emitted = text;
    record.emittedValid = true;
    return;
  }
  // Cells blanked after the row was shown (a status box or a notice taken
  // away, the whole row cleared) are an erasure, not a new line.
  if (record.emittedValid && OnlyBlanked(record.emitted, text)) {
    record.emitted = text;
    return;
  }
  Send(text);
  Send("\n");
  record.emitted = text;
  record.emittedValid = true;
}

// Every row with something new but `skip` (0: none), in the order in which
// the rows were first changed.
void CellScreen::EmitChangedRows(int skip) {
  std::vector<std::pair<long, int>> order;
  for (int row = 1; row <= rows_; ++row) {
    const RowRecord& record = records_[row];
    if (row != skip && (record.pendingSince != 0 || record.open)) order.emplace_back(record.pendingSince, row);
  }
  std::sort(order.begin(), order.end());
  for (auto [since, row] : order) EmitRow(row, false);
}

void CellScreen::FlushShown() {
  // The cursor row goes last: it is left without a line end, and another row sent after it would
  // run on in the same line.
  EmitChangedRows(cursorRow_);
  EmitRow(cursorRow_, true);
}

void CellScreen::FlushAll() { EmitChangedRows(0); }
