// The plot on a real terminal, seen through tmux: this test program runs
// itself in a pane of a private tmux server, writes a text screen, plots
// the example data and, after the key, writes one more line; the test
// reads what the pane shows at each step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "console/console.h"
#include "console/screen_setup.h"
#include "console/standard_devices.h"
#include "support/shell_commands.h"
#include "plot/canvas.h"
#include "plot/cell_rendering.h"
#include "plot/plot_fixture.h"
#include "plot/survival_plot.h"
#include "run/analysis_state.h"
#include "support/scripted_console.h"

namespace {

constexpr const char* kPaneVariable = "VERTAL_PLOT_IN_PANE";

void PlotInPane() {
  auto device = OpenStandardDevice();
  ConsoleAttach(device.get(), 25);
  try {
    SetupScreen();
    SetStartValues();
    ReserveCaseTable();
    SetColour(Colour::Field);
    WriteAt("BEFORE THE PLOT", 1, 1);
    SetColour(Colour::Text);
    WriteAt("ROW FIVE", 1, 5);
    ConsolePresent();  // on the terminal before the plot, as the report's last page is
    BuildLeukemiaState();
    analysis.outputName = "CON";
    PlotBuiltState();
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
    if (!std::getenv(kPaneVariable)) return;
    PlotInPane();
    std::_Exit(0);
  }
};
[[maybe_unused]] ::testing::Environment* const paneEnvironment =
    ::testing::AddGlobalTestEnvironment(new PaneEnvironment);


class PlotPane {
 public:
  PlotPane() : socket_("vertal-plot-" + std::to_string(getpid())) {
    char self[4096] = {};
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program(self, length > 0 ? static_cast<std::size_t>(length) : 0);
    Tmux("new-session -d -s t -x 80 -y 25 \"env -u DISPLAY -u WAYLAND_DISPLAY -u VERTAL_GRAPHICS " +
         std::string(kPaneVariable) + "=1 '" + program + "' --gtest_filter='TerminalPlot*'\"");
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

// The cells of the example plot as this process draws them.
std::string ExpectedCells() {
  PlotTestState state;
  ScriptedConsole console("x");
  BuildLeukemiaState();
  PlotBuiltState();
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

}  // namespace
