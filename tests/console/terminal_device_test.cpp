// The real terminal device, seen through tmux: this test program runs itself
// in a tmux pane as a small dialog (a text field behind samples of the
// colour roles) and the tests read what the pane shows and what the program
// sent to it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/field_input.h"
#include "console/screen_setup.h"
#include "console/standard_devices.h"
#include "support/shell_commands.h"

namespace {

// DialogPane sets this variable for the program in the pane and DialogEnvironment looks it up, so
// one binary serves as both test and dialog.
constexpr const char* kDialogVariable = "VERTAL_TERMINAL_DIALOG";

// What runs in the pane.
void RunDialog() {
  auto device = OpenStandardDevice();
  ConsoleAttach(device.get(), 25);
  try {
    SetupScreen();
    int column = 1;
    // The names start at columns 1, 7, 13 and 19, six apart, and CheckDialog reads the colours
    // back at exactly these columns.
    for (auto [code, name] : {std::pair{Colour::Text, "TEXT"}, {Colour::TitleBox, "TITLE"},
                              {Colour::MoreBox, "MORE"}, {Colour::WaitBox, "WAIT"}}) {
      SetColour(code);
      WriteAt(name, column, 1);
      column += 6;
    }
    SetColour(Colour::Text);
    char display[64];
    std::snprintf(display, sizeof display, "VIDEO %d NORMAL %04X INSERT %04X", ConsoleVideoMode(),
                  consoleState.normalShape, consoleState.insertShape);
    WriteAt(display, 1, 2);
    // Seven characters, so the field of eight begins at column 8 and reaches column 15.
    WriteAt("Field? ", 1, 4);
    std::string answer;
    ReadTextField(answer, "", 8);
    WriteAt("Done.", 1, 6);
    // Keeps the process alive after the answer: tmux closes a pane when its command exits, and the
    // rows could then no longer be read.
    WaitForKey();
  } catch (const InputEnded&) {
  }
  // Reached after a finished dialog and after InputEnded alike, so the terminal is restored either
  // way, and the console is detached while the device still exists.
  device->Restore(ConsoleScreen(), false);
  ConsoleAttach(nullptr, 25);
}

// Runs the dialog instead of the tests when this program was started in the pane.
class DialogEnvironment : public ::testing::Environment {
 public:
  // GoogleTest sets up global environments before the first test, so in the pane the process draws
  // the dialog and leaves through _Exit. If it went on to the tests, it would open further panes.
  void SetUp() override {
    if (!std::getenv(kDialogVariable)) return;
    RunDialog();
    std::_Exit(0);
  }
};
// Registered during static initialisation, ahead of RUN_ALL_TESTS; GoogleTest takes ownership, so
// nothing here deletes the object.
[[maybe_unused]] ::testing::Environment* const dialogEnvironment =
    ::testing::AddGlobalTestEnvironment(new DialogEnvironment);


// One cell of a captured pane line, with the SGR state it was drawn in.
struct ShownCell {
  std::string character;
  // 39 and 49 are the SGR codes for the default colours, so a fresh cell describes the state after
  // a reset.
  int foreground = 39, background = 49;
  bool bold = false, blink = false, reverse = false;
};

// Applies the parameters from left to right, so a reset clears what stood before it: "0;1;97" ends
// bold with foreground 97. An empty parameter counts as 0, which makes a sequence without
// parameters a reset.
void ApplySgr(const std::string& parameters, ShownCell& state) {
  std::vector<int> codes;
  std::size_t at = 0;
  do {
    std::size_t end = parameters.find(';', at);
    std::string code = parameters.substr(at, end == std::string::npos ? end : end - at);
    codes.push_back(code.empty() ? 0 : std::stoi(code));
    at = end == std::string::npos ? end : end + 1;
  } while (at != std::string::npos);
  for (int code : codes) {
    if (code == 0) state = ShownCell{};
    else if (code == 1) state.bold = true;
    else if (code == 5) state.blink = true;
    else if (code == 7) state.reverse = true;
    else if (code == 22) state.bold = false;
    else if (code == 25) state.blink = false;
    else if (code == 27) state.reverse = false;
    else if ((code >= 30 && code <= 39) || (code >= 90 && code <= 97)) state.foreground = code;
    else if ((code >= 40 && code <= 49) || (code >= 100 && code <= 107)) state.background = code;
  }
}

// Carries one SGR state along the line and gives each character a copy, since a sequence holds
// until a later one changes it.
std::vector<ShownCell> ParseLine(const std::string& line) {
  std::vector<ShownCell> cells;
  ShownCell state;
  for (std::size_t at = 0; at < line.size();) {
    if (line[at] == '\x1b' && at + 1 < line.size() && line[at + 1] == '[') {
      std::size_t end = line.find('m', at);
      ApplySgr(line.substr(at + 2, end - at - 2), state);
      at = end + 1;
      continue;
    }
    // The lead byte of a UTF-8 character tells its length: 0xE2 starts three bytes, which must
    // fill one cell for the column numbers to hold.
    std::size_t length = 1;
    auto lead = static_cast<unsigned char>(line[at]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    ShownCell cell = state;
    cell.character = line.substr(at, length);
    cells.push_back(cell);
    at += length;
  }
  return cells;
}

// The text of columns first..last (1-based) of parsed cells.
std::string Text(const std::vector<ShownCell>& cells, int first, int last) {
  std::string text;
  for (int column = first; column <= last && column <= static_cast<int>(cells.size()); ++column) {
    text += cells[column - 1].character;
  }
  return text;
}

// A line that ends before `last` fails, so that a row cut short cannot pass on the cells it does
// have.
bool AllCells(const std::vector<ShownCell>& cells, int first, int last,
              const std::function<bool(const ShownCell&)>& test) {
  if (static_cast<int>(cells.size()) < last) return false;
  for (int column = first; column <= last; ++column) {
    if (!test(cells[column - 1])) return false;
  }
  return true;
}

// A tmux server of its own running the dialog in an 80 x 25 pane.
class DialogPane {
 public:
  // The process id and the counter keep the socket and output file apart from those of other panes
  // and of test processes running alongside.
  explicit DialogPane(const std::string& environment)
      : socket_("vertal-dialog-" + std::to_string(getpid()) + "-" + std::to_string(++count_)),
        output_(std::string(::testing::TempDir()) + socket_ + ".out") {
    char self[4096] = {};
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program(self, length > 0 ? static_cast<std::size_t>(length) : 0);
    std::remove(output_.c_str());
    // NO_COLOR is unset ahead of the test's own assignments, so an inherited value cannot decide
    // the colours while the test can still set one. The filter has to select some test, because
    // GoogleTest sets up no environments when it has nothing to run.
    Tmux("new-session -d -s t -x 80 -y 25 \"env -u NO_COLOR " + environment + " " + kDialogVariable +
         "=1 '" + program + "' --gtest_filter='TerminalDevice.*'\"");
  }
  ~DialogPane() {
    Tmux("kill-server");
    std::remove(output_.c_str());
  }

  std::string Tmux(const std::string& arguments) const {
    return RunShellCommand("tmux -L " + socket_ + " -f /dev/null " + arguments);
  }
  // tmux counts the visible lines from 0, so row 4 is captured with -S 3 -E 3.
  std::vector<ShownCell> Line(int row) const {
    std::string line = Tmux("capture-pane -p -e -t t -S " + std::to_string(row - 1) + " -E " +
                            std::to_string(row - 1));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return ParseLine(line);
  }
  bool Shows(int row, const std::string& text) const {
    return Text(Line(row), 1, static_cast<int>(text.size())) == text;
  }
  std::string Format(const std::string& format) const {
    std::string value = Tmux("display -p -t t '" + format + "'");
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }
  // The argument is a list of tmux keys separated by blanks: "a b" presses two keys and no space,
  // and "IC" is the Insert key.
  void Keys(const std::string& keys) const { Tmux("send-keys -t t " + keys); }

  // Records what the program sends from now on.
  void Record() const { Tmux("pipe-pane -O -t t 'cat >>" + output_ + "'"); }
  std::string Recorded() const { return RunShellCommand("cat '" + output_ + "'"); }

 private:
  static inline int count_ = 0;
  std::string socket_;
  std::string output_;
};

// The cursor style (DECSCUSR parameter) of the last cursor shown in `output`.
std::string LastCursorStyle(const std::string& output) {
  // Searches backwards from the last "show cursor" for the style set before it: a 4 in the
  // DECSCUSR sequence gives "4". The result is empty if no cursor was shown or no style precedes
  // it.
  std::size_t shown = output.rfind("\x1b[?25h");
  if (shown == std::string::npos) return "";
  std::size_t end = output.rfind(" q", shown);
  std::size_t start = output.rfind("\x1b[", end);
  if (end == std::string::npos || start == std::string::npos) return "";
  return output.substr(start + 2, end - start - 2);
}

// Sends keys and waits until the program has sent a cursor again after them.
std::string CursorStyleAfter(const DialogPane& pane, const std::string& keys,
                             const std::string& expectedRow) {
  // Output before this point is left out, or the style of an earlier cursor could be returned. The
  // row is checked first, as the sign that the keys have taken effect.
  std::size_t before = pane.Recorded().size();
  pane.Keys(keys);
  std::string style;
  Eventually([&] {
    if (!pane.Shows(4, expectedRow)) return false;
    style = LastCursorStyle(pane.Recorded().substr(before));
    return !style.empty();
  });
  return style;
}

struct Rendering {
  const char* environment;
  const char* display;  // the dialog's second row
  std::function<bool(const ShownCell&)> text, title, more, wait, field;
};

void CheckDialog(const Rendering& r) {
  if (RunShellCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  DialogPane pane(r.environment);
  // The field is the last thing drawn before the program waits for input, so once it shows, the
  // rows above it are complete too.
  ASSERT_TRUE(Eventually([&] { return pane.Shows(4, "Field? ________"); })) << "no field";
  auto roles = pane.Line(1);
  EXPECT_EQ(Text(roles, 1, 22), "TEXT  TITLE MORE  WAIT");
  EXPECT_TRUE(AllCells(roles, 1, 4, r.text)) << "ordinary text";
  EXPECT_TRUE(AllCells(roles, 7, 11, r.title)) << "title box";
  EXPECT_TRUE(AllCells(roles, 13, 16, r.more)) << "MORE box";
  EXPECT_TRUE(AllCells(roles, 19, 22, r.wait)) << "WAIT box";
  EXPECT_TRUE(pane.Shows(2, r.display));

  auto field = pane.Line(4);
  EXPECT_TRUE(AllCells(field, 1, 6, r.text)) << "prompt";
  EXPECT_TRUE(AllCells(field, 8, 15, r.field)) << "underscores in the field colour";
  // tmux counts the cursor position from 0: x 7 and y 3 are column 8 of row 4, the first place of
  // the field.
  EXPECT_EQ(pane.Format("#{cursor_flag} #{cursor_x} #{cursor_y}"), "1 7 3");

  pane.Record();
  std::string overwrite = CursorStyleAfter(pane, "a b", "Field? AB______");
  EXPECT_TRUE(AllCells(pane.Line(4), 8, 15, r.field)) << "typed letters in the field colour";
  EXPECT_EQ(pane.Format("#{cursor_flag} #{cursor_x}"), "1 9");
  // The Insert key leaves the text as it was, so the cursor style is what shows the change of
  // mode.
  std::string insert = CursorStyleAfter(pane, "IC", "Field? AB______");
  EXPECT_FALSE(overwrite.empty());
  EXPECT_NE(insert, overwrite) << "insert and overwrite cursors look the same";
  // Insertion pushes AB to the right; overwriting at the first place would have given XB.
  EXPECT_EQ(CursorStyleAfter(pane, "Home x", "Field? XAB_____"), insert);

  pane.Keys("Enter");
  ASSERT_TRUE(Eventually([&] { return pane.Shows(6, "Done."); }));
  auto answered = pane.Line(4);
  EXPECT_EQ(Text(answered, 1, 10), "Field? XAB");
  EXPECT_EQ(Text(answered, 11, 15).find('_'), std::string::npos) << "underscores left";
  EXPECT_TRUE(AllCells(answered, 8, 10, r.field)) << "the answer stays in the field colour";
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "0") << "a cursor while no field is read";
  pane.Keys("Enter");
}

bool Colourless(const ShownCell& c) { return c.foreground == 39 && c.background == 49; }

TEST(TerminalDevice, ColourTerminalShowsTheRolesInTheirColours) {
  CheckDialog({
      "TERM=xterm-256color",
      "VIDEO 3 NORMAL 0607 INSERT 0507",
      [](const ShownCell& c) { return c.foreground == 97 && c.background == 40 && !c.blink; },
      [](const ShownCell& c) { return c.foreground == 32 && c.background == 40; },
      [](const ShownCell& c) { return c.foreground == 37 && c.background == 42 && !c.blink; },
      [](const ShownCell& c) { return c.foreground == 37 && c.background == 42 && c.blink; },
      [](const ShownCell& c) { return c.foreground == 93 && c.background == 40; },
  });
}

// The roles keep the terminal's default colours here, so bold, reverse and blinking have to tell
// them apart.
TEST(TerminalDevice, NoColourGivesTheMonochromeDisplay) {
  CheckDialog({
      "TERM=xterm-256color NO_COLOR=1",
      "VIDEO 7 NORMAL 0B0C INSERT 090C",
      [](const ShownCell& c) { return Colourless(c) && c.bold && !c.reverse && !c.blink; },
      [](const ShownCell& c) { return Colourless(c) && !c.bold && !c.reverse && !c.blink; },
      [](const ShownCell& c) { return Colourless(c) && !c.bold && c.reverse && !c.blink; },
      [](const ShownCell& c) { return Colourless(c) && !c.bold && c.reverse && c.blink; },
      [](const ShownCell& c) { return Colourless(c) && c.bold && !c.reverse; },
  });
}

}  // namespace
