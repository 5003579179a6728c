// Switching from the text screen to graphics before the plot, and telling
// the user in text when that cannot be done.
#pragma once

#include <string>
#include <string_view>

class GraphicsDevice;

// The largest x and y of the started graphics screen.
struct ScreenExtent {
  int maxX = 0;
  int maxY = 0;
};

extern ScreenExtent screenExtent;

// The graphics the plot draws with: the program's canvas.
GraphicsDevice& Graphics();

// On success graphics are on and `screenExtent` is known; on failure the
// user has been told and has pressed a key.
void StartGraphics(bool& failed);
void ShowDriverError(std::string_view familyName);
void StripLeadingBlanks(std::string& text);
