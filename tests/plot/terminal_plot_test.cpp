// The plot on a real terminal, seen through tmux: this test program runs
// itself in a pane of a private tmux server, writes a text screen, plots
// the example data (or four groups) and, after the key, writes one more
// line; the test reads what the pane shows at each step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/cp437.h"
#include "console/screen_setup.h"
#include "console/standard_devices.h"
#include "plot/canvas.h"
#include "plot/cell_rendering.h"
#include "plot/graphics_screen.h"
#include "plot/plot_fixture.h"
#include "plot/survival_plot.h"
#include "support/scripted_console.h"
#include "support/shell_commands.h"

namespace {

constexpr const char* kPaneVariable = "VERTAL_PLOT_IN_PANE";

void PlotInPane(bool fourGroups) {
  auto device = OpenStandardDevice();
  ConsoleAttach(device.get(), 25);
  try {
    SetupScreen();
    PlotTestState state(false);
    SetColour(Colour::Field);
    WriteAt("BEFORE THE PLOT", 1, 1);
    SetColour(Colour::Text);
    WriteAt("ROW FIVE", 1, 5);
    ConsolePresent();  // on the terminal before the plot, as the report's last page is
    if (fourGroups) state.BuildFourGroups();
    else state.BuildLeukemia();
    state.settings.outputDestination = ReportDestination::Screen;
    state.Plot();
    WriteAt("PLOT CLOSED", 1, 7);
    WaitForKey();
  } catch (const InputEnded&) {
  }
  device->Restore(ConsoleScreen(), false);
  ConsoleAttach(nullptr, 25);
}

class PaneEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* pane = std::getenv(kPaneVariable);
    if (!pane) return;
    PlotInPane(std::string(pane) == "four");
    std::_Exit(0);
  }
};
[[maybe_unused]] ::testing::Environment* const paneEnvironment =
    ::testing::AddGlobalTestEnvironment(new PaneEnvironment);


class PlotPane {
 public:
  // Each pane a server of its own: one that was just killed may still hold its socket.
  static inline int panes = 0;
  // `settings`: what the pane's environment adds, "NO_COLOR=1" say.
  explicit PlotPane(bool fourGroups = false, const std::string& settings = "")
      : socket_("vertal-plot-" + std::to_string(getpid()) + "-" + std::to_string(++panes)) {
    char self[4096] = {};
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program(self, length > 0 ? static_cast<std::size_t>(length) : 0);
    Tmux("new-session -d -s t -x 80 -y 25 \"env -u DISPLAY -u WAYLAND_DISPLAY -u VERTAL_GRAPHICS -u NO_COLOR " +
         settings + " " + std::string(kPaneVariable) + "=" + (fourGroups ? "four" : "1") + " '" + program +
         "' --gtest_filter='TerminalPlot*'\"");
  }
  ~PlotPane() { Tmux("kill-server"); }

  std::string Tmux(const std::string& arguments) const {
    return RunShellCommand("tmux -L " + socket_ + " -f /dev/null " + arguments);
  }
  std::string Screen() const { return Tmux("capture-pane -p -t t"); }
  std::string Line(int row, bool colours = false) const {
    std::string line = Tmux(std::string("capture-pane -p ") + (colours ? "-e " : "") + "-t t -S " +
                            std::to_string(row - 1) + " -E " + std::to_string(row - 1));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
  }
  std::string Format(const std::string& format) const {
    std::string value = Tmux("display -p -t t '" + format + "'");
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

 private:
  std::string socket_;
};

// The cells of the plot as this process draws them.
std::string ExpectedCells(bool fourGroups = false) {
  PlotTestState state;
  ScriptedConsole console("x");
  if (fourGroups) state.BuildFourGroups();
  else state.BuildLeukemia();
  state.Plot();
  return CellRowsText(PlotCanvas());
}

TEST(TerminalPlotInTmux, CellsInPlaceOfTheTextScreenUntilTheKey) {
  if (RunShellCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string expected = ExpectedCells();
  PlotPane pane;
  // tmux answers the device-attributes query without sixels: the cells.
  ASSERT_TRUE(Eventually([&] { return pane.Screen() == expected; })) << pane.Screen();
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "0");
  pane.Tmux("send-keys -t t x");
  ASSERT_TRUE(Eventually([&] { return pane.Line(7) == "PLOT CLOSED"; })) << pane.Screen();
  // The text screen as it was: its rows, its colours, no trace of the plot.
  EXPECT_EQ(pane.Line(1), "BEFORE THE PLOT");
  EXPECT_NE(pane.Line(1, true).find("\x1b[93m"), std::string::npos) << pane.Line(1, true);
  EXPECT_EQ(pane.Line(5), "ROW FIVE");
  EXPECT_EQ(pane.Screen().find("\xe2\xa0"), std::string::npos);  // no braille left
  EXPECT_EQ(pane.Format("#{cursor_flag}"), "0");
}

// The foreground colours (SGR 30-37, 90-97, 38;...) a captured line sets.
std::set<std::string> Foregrounds(const std::string& line) {
  std::set<std::string> found;
  for (std::size_t at = line.find("\x1b["); at != std::string::npos; at = line.find("\x1b[", at + 1)) {
    std::size_t end = line.find('m', at);
    if (end == std::string::npos) break;
    std::string parameters = line.substr(at + 2, end - at - 2);
    std::size_t from = 0;
    while (from <= parameters.size()) {
      std::size_t next = parameters.find(';', from);
      std::string code = parameters.substr(from, next == std::string::npos ? std::string::npos : next - from);
      if (code.size() == 2 && (code[0] == '3' || code[0] == '9') && code != "39") found.insert(code);
      if (code == "38") {
        found.insert(parameters.substr(from));  // a 256-colour or RGB form: the rest names it
        break;
      }
      if (next == std::string::npos) break;
      from = next + 1;
    }
  }
  return found;
}

TEST(TerminalPlotInTmux, FourGroupsInFourColoursOrByTheirMarksAlone) {
  if (RunShellCommand("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
  const std::string expected = ExpectedCells(true);
  std::string marks[5];
  for (int g = 1; g <= 4; ++g) AppendUtf8(marks[g], SymbolMark(g));
  struct Case {
    std::string settings;
    std::size_t colours;
  };
  for (const Case& c : {Case{"TERM=xterm-256color", 4}, Case{"TERM=xterm-256color NO_COLOR=1", 0}}) {
    PlotPane pane(true, c.settings);
    ASSERT_TRUE(Eventually([&] { return pane.Screen() == expected; })) << c.settings << "\n" << pane.Screen();
    const std::string legend = pane.Line(24, true);
    EXPECT_EQ(Foregrounds(legend).size(), c.colours) << c.settings << ": " << legend;
    std::size_t previous = 0;
    for (int g = 1; g <= 4; ++g) {  // each mark, in the order of the groups
      std::size_t at = legend.find(marks[g], previous);
      EXPECT_NE(at, std::string::npos) << c.settings << " group " << g;
      if (at != std::string::npos) previous = at;
    }
    pane.Tmux("send-keys -t t x");
    ASSERT_TRUE(Eventually([&] { return pane.Line(7) == "PLOT CLOSED"; })) << pane.Screen();
  }
}

}  // namespace
