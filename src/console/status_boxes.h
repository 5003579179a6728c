// Screen furniture of the dialogs and reports: the title box, the WAIT
// and MORE boxes and the bottom-row notice.
#pragma once

#include <cstdint>
#include <string_view>

void WriteCentred(std::string_view text, int row, std::uint8_t colour);
void ShowTitleBox();
void ShowWaitBox(bool on);
void ShowMoreBox();
// The MORE box over the top row while a key is awaited, the row then put
// back as it was and the cursor where it was: a hold within a screen page.
void HoldAtMoreBox();
void PressAnyKey(std::string_view message);
