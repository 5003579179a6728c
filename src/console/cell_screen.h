// The text screen as a model: 80 columns of cells (a code page 437
// character and an attribute byte), a window, a cursor that wraps and
// scrolls, and a record of the rows as they are finished, from which the
// plain-text transcript of a run is made. It never builds an escape
// sequence; whoever shows it reads the cells.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

class CellScreen {
 private:
  // Transcript bookkeeping per physical row.
  struct RowRecord {
    long pendingSince = 0;  // 0: nothing new since it was last written
    bool emittedValid = false;
    std::string emitted;    // what the transcript last showed of the row
    std::string openPrefix; // written without a line end (the cursor row)
    bool open = false;
  };

 public:
  static constexpr int Columns = 80;

  explicit CellScreen(int rows = 25);

  int Rows() const { return rows_; }

  // Window and cursor positions are 1-based; the cursor is relative to the window.
  void SetWindow(int left, int top, int right, int bottom);
  void Clear();
  void ClearToEndOfLine();
  void MoveCursor(int column, int row);
  int CursorColumn() const { return cursorColumn_ - left_ + 1; }
  int CursorRow() const { return cursorRow_ - top_ + 1; }

  void SetAttribute(std::uint8_t attribute) { attribute_ = attribute; }
  std::uint8_t Attribute() const { return attribute_; }

  // Writes at the cursor; code 7 rings the bell, 8 backs up, 10 and 13 move
  // the cursor, every other byte is shown. Wraps at the window's right edge.
  void Write(std::string_view text);
  void LineEnd();

  std::uint16_t CursorShape() const { return cursorShape_; }
  void SetCursorShape(std::uint16_t shape) { cursorShape_ = shape; }
  bool CursorVisible() const { return (cursorShape_ & 0x2000) == 0; }

  int BellCount() const { return bellCount_; }
  // Times the cursor went on to a next row (line ends, wraps, scrolls).
  long RowAdvances() const { return rowAdvances_; }

  // A physical row as it stands, with what the transcript has shown of it,
  // so that whatever is written over it for a while can be taken away again
  // without a trace on the screen or in the transcript.
  class SavedRow {
    friend class CellScreen;
    int row_ = 0;
    std::vector<Cell> cells_;
    RowRecord record_;
  };
  SavedRow SaveRow(int row) const;
  void RestoreRow(const SavedRow& saved);

  // Physical cells, 1-based.
  const Cell& At(int column, int row) const { return cells_[Index(column, row)]; }
  // A physical row's characters, trailing blanks dropped.
  std::string RowText(int row) const;

  // Transcript: finished rows are written to the sink as code page 437
  // text with line ends. `FlushShown` writes every row touched so far; the
  // cursor row is written only up to the cursor and left open, so that an
  // answer typed behind a prompt continues the same transcript line.
  void SetTranscriptSink(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }
  void FlushShown();
  void FlushAll();

 private:
  int Index(int column, int row) const { return (row - 1) * Columns + (column - 1); }
  void Put(std::uint8_t character);
  void NextRow();
  void ScrollUp();
  void Touch(int row);
  void LeaveRow(int row);
  void EmitRow(int row, bool partial);
  void EmitOpenRow(int row, RowRecord& record);
  void EmitFinishedRow(int row, RowRecord& record);
  void EmitChangedRows(int skip);
  void Send(std::string_view text);

  int rows_;
  std::vector<Cell> cells_;
  int left_ = 1, top_ = 1, right_ = Columns, bottom_;
  int cursorColumn_ = 1, cursorRow_ = 1;  // physical
  std::uint8_t attribute_ = 0x07;
  std::uint16_t cursorShape_ = 0x0607;
  int bellCount_ = 0;
  long rowAdvances_ = 0;

  std::vector<RowRecord> records_;
  long sequence_ = 0;
  std::function<void(std::string_view)> sink_;
};
