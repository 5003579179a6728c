// Screen furniture of the dialogs and reports: the title box, the WAIT
// and MORE boxes, the bottom-row notice, and the report's paging.
#pragma once

#include <cstdint>
#include <string_view>

void WriteCentred(std::string_view text, int row, std::uint8_t colour);
void ShowTitleBox();
void ShowWaitBox(bool on);
void ShowMoreBox();
void PressAnyKey(std::string_view message);
// Index of the last variable named `name` (cut to 8 characters), 0 if none.
int FindVariable(std::string_view name);

void WritePageHeader();
void NewPage();
void EnsureRoom(int lines);
