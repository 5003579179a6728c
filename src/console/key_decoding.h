// Bytes from a terminal or a key script turned into the PC key bytes that
// the console's key reading returns: an ordinary key as its code, an
// extended key as 0 followed by its second code.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace PcKey {
// The ordinary keys the program acts on, by their codes.
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Esc = 27;
// Second codes of the extended keys the program knows.
constexpr int Home = 71;
constexpr int Up = 72;
constexpr int PageUp = 73;
constexpr int Left = 75;
constexpr int Right = 77;
constexpr int End = 79;
constexpr int Down = 80;
constexpr int PageDown = 81;
constexpr int Ins = 82;
constexpr int Del = 83;
}  // namespace PcKey

class KeyDecoder {
 public:
  // `terminal`: also decode the ESC O forms that terminals send; a key
  // script knows only the ESC [ forms.
  explicit KeyDecoder(bool terminal) : terminal_(terminal) {}

  void Feed(unsigned char byte, std::deque<int>& keys);
  // No more bytes are coming for now: an unfinished ESC sequence is taken
  // as the keys that were typed.
  void Flush(std::deque<int>& keys);
  bool InSequence() const { return !pending_.empty(); }

 private:
  void FeedOrdinary(unsigned char byte, std::deque<int>& keys);
  void FinishSequence(std::deque<int>& keys);

  bool terminal_;
  bool lastWasCarriageReturn_ = false;
  std::string pending_;
};

// The sequence after ESC by which a key script gives the extended key
// `code`: the first ESC [ form of the table; empty for a code not in it.
std::string_view KeyScriptSequence(int code);

// Decodes a whole key script at once (the script's end flushes).
std::deque<int> DecodeKeyScript(const std::string& script);
