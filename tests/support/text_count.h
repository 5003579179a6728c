// Counting the places where a text occurs, as the dialog and transcript
// tests count prompts and notices.
#pragma once

#include <string>

// How many times `part` occurs in `text`, overlapping occurrences included.
inline int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}
