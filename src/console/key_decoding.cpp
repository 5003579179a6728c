#include "console/key_decoding.h"

#include <string_view>

namespace {

struct KeySequence {
  std::string_view sequence;  // after the ESC
  int code;
};

// The common forms of xterm, VTE, tmux, rxvt and the Linux console.
constexpr KeySequence kSequences[] = {
    {"[A", PcKey::Up},       {"[B", PcKey::Down},     {"[C", PcKey::Right},
    {"[D", PcKey::Left},     {"[H", PcKey::Home},     {"[F", PcKey::End},
    {"[1~", PcKey::Home},    {"[7~", PcKey::Home},    {"[4~", PcKey::End},
    {"[8~", PcKey::End},     {"[2~", PcKey::Ins},     {"[3~", PcKey::Del},
    {"[5~", PcKey::PageUp},  {"[6~", PcKey::PageDown}, {"OA", PcKey::Up},
    {"OB", PcKey::Down},     {"OC", PcKey::Right},    {"OD", PcKey::Left},
    {"OH", PcKey::Home},     {"OF", PcKey::End},      {"[1;5D", PcKey::Left},
    {"[1;5C", PcKey::Right}, {"[1;2H", PcKey::Home},  {"[1;2F", PcKey::End},
};

}  // namespace

void KeyDecoder::FeedOrdinary(unsigned char byte, std::deque<int>& keys) {
  bool carriageReturn = byte == '\r';
  if (byte == '\n') {
    if (!lastWasCarriageReturn_) keys.push_back(PcKey::Enter);
  } else if (byte == '\r') {
    keys.push_back(PcKey::Enter);
  } else if (byte == 127) {
    keys.push_back(PcKey::Backspace);  // the byte most terminals send for Backspace
  } else if (byte != 0 && byte < 128) {
    // Bytes of 128 and more (UTF-8) could be taken for extended codes; no
    // field accepts them, so they are dropped here.
    keys.push_back(byte);
  }
  lastWasCarriageReturn_ = carriageReturn;
}

void KeyDecoder::Feed(unsigned char byte, std::deque<int>& keys) {
  if (pending_.empty()) {
    if (byte == 27) {
      pending_ = "\x1b";
      lastWasCarriageReturn_ = false;
    } else {
      FeedOrdinary(byte, keys);
    }
    return;
  }
  if (pending_.size() == 1) {
    if (byte == '[' || (terminal_ && byte == 'O')) {
      pending_ += static_cast<char>(byte);
      return;
    }
    keys.push_back(PcKey::Esc);  // a lone Esc
    pending_.clear();
    Feed(byte, keys);
    return;
  }
  // The Linux console's function keys are ESC [ [ and one letter.
  if (pending_ == "\x1b[" && byte == '[') {
    pending_ += '[';
    return;
  }
  pending_ += static_cast<char>(byte);
  bool finalByte = pending_[1] == 'O' ? true : (byte >= 0x40 && byte <= 0x7E);
  if (finalByte || pending_.size() > 16) FinishSequence(keys);
}

void KeyDecoder::FinishSequence(std::deque<int>& keys) {
  std::string_view body = std::string_view(pending_).substr(1);
  for (const KeySequence& known : kSequences) {
    if (known.sequence == body) {
      keys.push_back(0);
      keys.push_back(known.code);
      break;
    }
  }
  // Sequences of keys the program has no use for are dropped whole.
  pending_.clear();
}

void KeyDecoder::Flush(std::deque<int>& keys) {
  if (pending_.empty()) return;
  std::string rest = pending_.substr(1);
  pending_.clear();
  keys.push_back(PcKey::Esc);
  for (char c : rest) FeedOrdinary(static_cast<unsigned char>(c), keys);
}

std::string_view KeyScriptSequence(int code) {
  for (const KeySequence& known : kSequences) {
    if (known.code == code && known.sequence[0] == '[') return known.sequence;
  }
  return {};
}

std::deque<int> DecodeKeyScript(const std::string& script) {
  KeyDecoder decoder(false);
  std::deque<int> keys;
  for (char c : script) decoder.Feed(static_cast<unsigned char>(c), keys);
  decoder.Flush(keys);
  return keys;
}
