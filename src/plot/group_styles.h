// How the plot tells its groups apart: each group's colour, and, where the
// cells have no colour and the plot no symbols, the pattern of dots that
// its curve and its legend line keep.
#pragma once

#include <cstdint>

#include "base/case_table.h"
#include "plot/graphics_device.h"

// The drawing colour of group g (1 to MaxGroups).
constexpr int kGroupColour[MaxGroups + 1] = {DefaultDrawingColour, 9, 4, 2, 5, 6, 3};

// The dots a curve keeps along its length, a period of six: solid, long
// dashes, dots, dash and dot, short dashes, sparse dots. Six dots are the
// legend line's length, so that the legend shows the whole pattern.
constexpr int LinePatternPeriod = 6;
constexpr std::uint8_t kGroupLinePattern[MaxGroups + 1] = {0x3F, 0x3F, 0x07, 0x15, 0x17, 0x03, 0x01};

// The group whose colour `colour` is, 0 for none.
constexpr int GroupOfColour(int colour) {
  for (int g = 1; g <= MaxGroups; ++g) {
    if (kGroupColour[g] == colour) return g;
  }
  return 0;
}

// Whether a dot of group g at dot column x and dot row y is kept: the
// pattern runs along a horizontal stretch and down a vertical drop alike.
constexpr bool LinePatternKeeps(int g, int x, int y) {
  return (kGroupLinePattern[g] >> ((x + y) % LinePatternPeriod)) & 1;
}
