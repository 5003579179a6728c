// Terminal and transcript devices. The terminal is driven with termios and
// the control sequences every xterm-compatible terminal understands; the
// screen model is compared with what the terminal shows and only changed
// cells are sent.
#include "console/standard_devices.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/program_end.h"
#include "console/cell_screen.h"
#include "console/cp437.h"
#include "console/key_decoding.h"
#include "console/output_file.h"

namespace {

// ---- Terminal modes, restorable from signal handlers ----------------------

struct termios savedInputModes;
volatile sig_atomic_t inputRaw = 0;
volatile sig_atomic_t screenTaken = 0;   // alternate screen and hidden cursor
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;

constexpr char kLeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?1049l";

// The errno of the first write to standard output that failed; 0 while
// none did.
volatile sig_atomic_t standardOutputError = 0;

void NoteStandardOutputError(int error) {
  if (!standardOutputError) standardOutputError = error != 0 ? error : EIO;
}

void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (fd == STDOUT_FILENO) NoteStandardOutputError(errno);
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void EnterRawInput() {
  if (inputRaw || !isatty(STDIN_FILENO)) return;
  if (tcgetattr(STDIN_FILENO, &savedInputModes) != 0) return;
  struct termios raw = savedInputModes;
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON | INLCR | IGNCR);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);  // ISIG stays: Ctrl-C ends the run
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  inputRaw = 1;
}

void TakeScreen() {
  if (screenTaken) return;
  static constexpr char kTake[] = "\x1b[?1049h\x1b[?25l\x1b[H\x1b[2J";
  WriteAll(STDOUT_FILENO, kTake, sizeof kTake - 1);
  screenTaken = 1;
}

void HandleEndingSignal(int signalNumber) {
  RestoreTerminalModes();
  SettleUnfinishedOutputFiles();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void InstallStopHandler();

void HandleStop(int) {
  bool hadScreen = screenTaken;
  bool hadRaw = inputRaw;
  RestoreTerminalModes();
  continued = (hadScreen ? 2 : 0) | (hadRaw ? 1 : 0);
  // Stop here, inside the handler: SIGTSTP is blocked while it runs.
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, nullptr);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
}

void HandleContinue(int) {
  InstallStopHandler();
  if (continued & 1) EnterRawInput();
  if (continued & 2) TakeScreen();
  resized = 1;  // everything is drawn again
}

// No SA_RESTART: the read that waited for a key returns, so the screen is
// drawn again when the program is continued, before the next key.
void InstallStopHandler() {
  struct sigaction action {};
  action.sa_handler = HandleStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTSTP, &action, nullptr);
}

void HandleResize(int) { resized = 1; }

// The signals sent to end the program from outside: an unfinished file
// is then removed (the key record kept) before the default action.
void InstallEndingSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU}) signal(s, HandleEndingSignal);
}

// On a terminal the faults restore it too. A closed output pipe and a file
// grown past its limit are not here: the program ignores those signals
// and meets them as errors of the write.
void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallEndingSignalHandlers();
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(s, HandleEndingSignal);
  struct sigaction action {};
  action.sa_handler = HandleResize;  // no SA_RESTART: a waiting read wakes up
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, nullptr);
  action.sa_handler = HandleContinue;
  sigaction(SIGCONT, &action, nullptr);
  InstallStopHandler();
}

// ---- Standard output ------------------------------------------------------

void WriteStandardOutput(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) NoteStandardOutputError(errno);
}

void FlushTranscript() {
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) NoteStandardOutputError(errno);
}

// A closed pipe on standard output ends the run before the next key:
// no one reads its questions any more. What was written is kept.
void EndWhenNoOneReads() {
  if (standardOutputError == EPIPE) {
    EndProgram(ExitCode::OutputLost, "standard output could not be written (" + std::string(std::strerror(EPIPE)) +
                                         "): the run was ended");
  }
}

// ---- Keys -----------------------------------------------------------------

class KeySource {
 public:
  KeySource() : terminal_(isatty(STDIN_FILENO)), decoder_(terminal_) {
    if (terminal_) EnterRawInput();
  }

  // The next PC key byte; `onWake` runs when a signal interrupted the wait.
  int Next(const std::function<void()>& onWake) {
    while (keys_.empty()) {
      if (terminal_ && decoder_.InSequence()) {
        struct pollfd input {STDIN_FILENO, POLLIN, 0};
        int ready = poll(&input, 1, 50);
        if (ready == 0) {
          decoder_.Flush(keys_);
          continue;
        }
        if (ready < 0 && errno == EINTR) {
          onWake();
          continue;
        }
      }
      unsigned char buffer[256];
      ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) {
          onWake();
          continue;
        }
        got = 0;  // a failing input ends it like its end
      }
      if (got == 0) {
        decoder_.Flush(keys_);
        if (keys_.empty()) throw InputEnded{};
        break;
      }
      for (ssize_t i = 0; i < got; ++i) decoder_.Feed(buffer[i], keys_);
    }
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  bool Terminal() const { return terminal_; }
  bool Pending() const { return !keys_.empty(); }

 private:
  bool terminal_;
  KeyDecoder decoder_;
  std::deque<int> keys_;
};

void SleepMilliseconds(int milliseconds) {
  struct timespec pause {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

// ---- The drawn terminal -----------------------------------------------------

bool WantsColour() {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour && *noColour) return false;
  std::string term = std::getenv("TERM") ? std::getenv("TERM") : "";
  if (term.ends_with("-mono") || term.ends_with("-m") || term == "vt100" || term == "vt102" ||
      term == "vt220" || term == "vt52") {
    return false;
  }
  return true;
}

bool CanAddressCursor() {
  const char* term = std::getenv("TERM");
  return term && *term && std::strcmp(term, "dumb") != 0;
}

void TerminalSize(int& columns, int& rows) {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  } else {
    columns = 80;
    rows = 25;
  }
}

// PC colour numbers in the order of the terminal's eight colours.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

class TerminalDevice : public ConsoleDevice {
 public:
  TerminalDevice() : colour_(WantsColour()) {
    const char* term = std::getenv("TERM");
    linuxConsole_ = term && std::strcmp(term, "linux") == 0;
    int columns = 0;
    TerminalSize(columns, rows_);
    rows_ = rows_ >= 43 ? 43 : 25;
    InstallSignalHandlers();
    TakeScreen();
  }

  int ReadKeyByte(const CellScreen& screen) override {
    for (;;) {
      Present(screen);
      EndWhenNoOneReads();
      int key = keys_.Next([&] { Present(screen); });
      // Keys typed at the too-small message are not meant as answers.
      if (!tooSmall_ || !keys_.Terminal()) return key;
    }
  }

  void Present(const CellScreen& screen) override {
    // The plot's picture takes the 80 x 25 cells whatever the window.
    const int needed = overlayActive_ ? 25 : screen.Rows();
    int columns = 0, rows = 0;
    TerminalSize(columns, rows);
    if (columns < CellScreen::Columns || rows < needed) {
      ShowTooSmall(columns, rows, needed);
      return;
    }
    if (tooSmall_) {
      tooSmall_ = false;
      resized = 1;
    }
    if (PresentOverlay()) return;
    if (resized) {
      resized = 0;
      shown_.clear();
    }
    Draw(screen);
  }

  void Bell() override { WriteAll(STDOUT_FILENO, "\a", 1); }
  void Delay(int milliseconds) override { SleepMilliseconds(milliseconds); }
  bool Colour() const override { return colour_; }
  int Rows() const override { return rows_; }
  int OutputError() const override { return standardOutputError; }

  // Pictures over the text screen: defined below.
  bool TakesOverlay() const override { return true; }
  std::string QueryTerminal(std::string_view request, int timeoutMs) override;
  void ShowOverlay(std::string_view bytes) override;
  void EndOverlay() override;
  bool KeyWaiting(int timeoutMs) override;

  void Restore(const CellScreen& screen, bool keepScreen) override {
    RestoreTerminalModes();
    if (!keepScreen) return;
    // The stop's message stays readable on the normal screen.
    int last = screen.Rows();
    while (last > 0 && screen.RowText(last).empty()) --last;
    std::string text;
    for (int row = 1; row <= last; ++row) text += Cp437ToUtf8(screen.RowText(row)) + "\n";
    WriteAll(STDOUT_FILENO, text.data(), text.size());
  }

 private:
  std::string Style(std::uint8_t attribute) const {
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    bool blink = attribute & 0x80;
    std::string sgr = "\x1b[0";
    if (colour_) {
      if (foreground < 8) sgr += ";" + std::to_string(30 + kAnsiOfPc[foreground]);
      else if (linuxConsole_) sgr += ";1;" + std::to_string(30 + kAnsiOfPc[foreground - 8]);
      else sgr += ";" + std::to_string(90 + kAnsiOfPc[foreground - 8]);
      sgr += ";" + std::to_string(40 + kAnsiOfPc[background]);
    } else {
      // Normal, bright, reverse and blink keep the roles apart.
      if (foreground >= 8) sgr += ";1";
      if (background != 0) sgr += ";7";
    }
    if (blink) sgr += ";5";
    return sgr + "m";
  }

  void Draw(const CellScreen& screen) {
    const int rows = screen.Rows();
    std::string out;
    if (shown_.size() != static_cast<std::size_t>(rows * CellScreen::Columns)) {
      shown_.assign(rows * CellScreen::Columns, Cell{0, 0});
      out += "\x1b[0m\x1b[2J";
      currentStyle_ = -1;
    }
    int atColumn = -1, atRow = -1;
    for (int row = 1; row <= rows; ++row) {
      for (int column = 1; column <= CellScreen::Columns; ++column) {
        const Cell& cell = screen.At(column, row);
        Cell& shown = shown_[(row - 1) * CellScreen::Columns + (column - 1)];
        if (cell == shown) continue;
        if (atRow != row || atColumn != column) {
          out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
        }
        if (currentStyle_ != cell.attribute) {
          out += Style(cell.attribute);
          currentStyle_ = cell.attribute;
        }
        AppendUtf8(out, cell.character == 0 ? U' ' : Cp437ToUnicode(cell.character));
        shown = cell;
        atRow = row;
        atColumn = column + 1;
      }
    }
    // The cursor: hidden, or a bar-like shape for overwrite and a block for insert.
    std::uint16_t shape = screen.CursorShape();
    int column = 0, row = 0;
    ScreenCursor(screen, column, row);
    out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    if (!screen.CursorVisible()) {
      out += "\x1b[?25l";
    } else {
      int height = (shape & 0x1F) - ((shape >> 8) & 0x1F) + 1;
      out += height >= 3 ? "\x1b[1 q" : "\x1b[3 q";
      out += "\x1b[?25h";
    }
    WriteAll(STDOUT_FILENO, out.data(), out.size());
  }

  // The cursor's physical position: the model keeps it window-relative.
  static void ScreenCursor(const CellScreen& screen, int& column, int& row) {
    column = screen.CursorColumn();
    row = screen.CursorRow();
    if (column > CellScreen::Columns) column = CellScreen::Columns;
    if (row > screen.Rows()) row = screen.Rows();
  }

  void ShowTooSmall(int columns, int rows, int needed) {
    tooSmall_ = true;
    shown_.clear();
    std::string text = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l"
                       "This program needs a terminal of at least 80 columns and " +
                       std::to_string(needed) + " rows; this one has " + std::to_string(columns) +
                       " columns and " + std::to_string(rows) + " rows.\r\n" +
                       "Enlarge it to go on, or press Ctrl-C to stop.";
    WriteAll(STDOUT_FILENO, text.data(), text.size());
    currentStyle_ = -1;
  }

  KeySource keys_;
  bool colour_;
  bool linuxConsole_ = false;
  bool tooSmall_ = false;
  int rows_ = 25;
  int currentStyle_ = -1;
  std::vector<Cell> shown_;

  bool PresentOverlay();
  bool overlayActive_ = false;
  std::string overlay_;
};

// ---- The plain transcript ---------------------------------------------------

class TranscriptDevice : public ConsoleDevice {
 public:
  TranscriptDevice() {
    if (keys_.Terminal()) InstallSignalHandlers();
    else InstallEndingSignalHandlers();
  }

  int ReadKeyByte(const CellScreen&) override {
    FlushTranscript();
    EndWhenNoOneReads();
    return keys_.Next([] {});
  }
  void Present(const CellScreen&) override { FlushTranscript(); }
  bool KeepsTranscript() const override { return true; }
  void WriteTranscript(std::string_view text) override { WriteStandardOutput(Cp437ToUtf8(text)); }
  void Restore(const CellScreen&, bool) override {
    FlushTranscript();
    RestoreTerminalModes();
  }
  int OutputError() const override { return standardOutputError; }
  // Pictures: defined below.
  void WriteTranscriptRows(std::string_view utf8) override;
  bool KeyWaiting(int timeoutMs) override;

 private:
  KeySource keys_;
};

// ---- Pictures over the text screen ----------------------------------------
// The plot's picture replaces the text screen until it ends, and is sent
// again when the terminal was resized or continued; the text screen is
// then drawn again in full.

bool InputReadable(int timeoutMs) {
  struct pollfd input {STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, timeoutMs) > 0;
}

long MonotonicMilliseconds() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// The terminal's answer: the first control sequence ESC [ ... final byte
// within the time. Bytes before it would be keys typed in those few
// milliseconds; they are dropped with the answer's own bytes.
std::string ReadTerminalAnswer(int timeoutMs) {
  const long deadline = MonotonicMilliseconds() + timeoutMs;
  std::string answer;
  for (;;) {
    long left = deadline - MonotonicMilliseconds();
    if (left <= 0 || !InputReadable(static_cast<int>(left))) return {};
    unsigned char byte = 0;
    if (read(STDIN_FILENO, &byte, 1) != 1) return {};
    if (byte == 0x1b) answer.clear();
    if (answer.empty() && byte != 0x1b) continue;
    answer += static_cast<char>(byte);
    if (answer.size() == 2 && byte != '[') answer.clear();
    if (answer.size() > 2 && byte >= 0x40 && byte <= 0x7e) return answer;
    if (answer.size() > 256) answer.clear();
  }
}

std::string TerminalDevice::QueryTerminal(std::string_view request, int timeoutMs) {
  // Only a terminal on standard input can answer; a file there holds keys.
  if (!keys_.Terminal()) return {};
  WriteAll(STDOUT_FILENO, request.data(), request.size());
  return ReadTerminalAnswer(timeoutMs);
}

void TerminalDevice::ShowOverlay(std::string_view bytes) {
  overlay_ = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  overlay_ += bytes;
  overlayActive_ = true;
  WriteAll(STDOUT_FILENO, overlay_.data(), overlay_.size());
}

void TerminalDevice::EndOverlay() {
  overlayActive_ = false;
  overlay_.clear();
  shown_.clear();
}

bool TerminalDevice::PresentOverlay() {
  if (!overlayActive_) return false;
  if (resized) {
    resized = 0;
    WriteAll(STDOUT_FILENO, overlay_.data(), overlay_.size());
  }
  return true;
}

bool TerminalDevice::KeyWaiting(int timeoutMs) {
  return keys_.Pending() || !keys_.Terminal() || InputReadable(timeoutMs);
}

void TranscriptDevice::WriteTranscriptRows(std::string_view utf8) { WriteStandardOutput(utf8); }

bool TranscriptDevice::KeyWaiting(int timeoutMs) {
  return keys_.Pending() || !keys_.Terminal() || InputReadable(timeoutMs);
}

}  // namespace

void RestoreTerminalModes() {
  if (screenTaken) {
    WriteAll(STDOUT_FILENO, kLeaveScreen, sizeof kLeaveScreen - 1);
    screenTaken = 0;
  }
  if (inputRaw) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedInputModes);
    inputRaw = 0;
  }
}

std::unique_ptr<ConsoleDevice> OpenStandardDevice() {
  if (isatty(STDOUT_FILENO) && CanAddressCursor()) return std::make_unique<TerminalDevice>();
  return std::make_unique<TranscriptDevice>();
}
