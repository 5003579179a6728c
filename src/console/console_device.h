// What shows the screen model and supplies keys: the real terminal, the
// plain transcript of a scripted run, or a test's scripted keys.
#pragma once

#include <string>
#include <string_view>

class CellScreen;

// Thrown when the keys run out while the program waits for one.
struct InputEnded {};

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  // The next byte of the PC key codes: an ordinary key is its character
  // code, an extended key is 0 followed by its second code.
  virtual int ReadKeyByte(const CellScreen& screen) = 0;
  // Makes the display show the model as it is now.
  virtual void Present(const CellScreen&) {}
  virtual void Bell() {}
  virtual void Delay(int /*milliseconds*/) {}
  // Transcript text (code page 437) of finished rows, when the device keeps one.
  virtual bool KeepsTranscript() const { return false; }
  virtual void WriteTranscript(std::string_view) {}
  // The display's class: false when it offers no colour.
  virtual bool Colour() const { return true; }
  // Rows of text the display can show; 43 or more selects the tall window.
  virtual int Rows() const { return 25; }
  // Back to the state the display had before the program; safe to repeat.
  // `keepScreen` leaves the last screen readable (a stop with a message).
  virtual void Restore(const CellScreen&, bool /*keepScreen*/) {}
  // The errno of the first write to the display that failed (a full
  // device, a closed pipe); 0 while none did.
  virtual int OutputError() const { return 0; }

  // ---- Pictures shown over the text screen (the survival plot) ----------
  // True when the display is a terminal that can show output of its own
  // in place of the text screen.
  virtual bool TakesOverlay() const { return false; }
  // Sends `request` to the terminal and returns its answer, a control
  // sequence; empty when none came within `timeoutMs`.
  virtual std::string QueryTerminal(std::string_view /*request*/, int /*timeoutMs*/) { return {}; }
  // Shows `bytes` (terminal output) in place of the text screen, again
  // whenever the terminal is redrawn, until EndOverlay.
  virtual void ShowOverlay(std::string_view /*bytes*/) {}
  // The text screen again, drawn in full at the next Present.
  virtual void EndOverlay() {}
  // Rows of UTF-8 text with their line ends, for the transcript.
  virtual void WriteTranscriptRows(std::string_view /*utf8*/) {}
  // True when a key can be read at once, after waiting up to `timeoutMs`;
  // a device whose keys never keep it waiting always says so.
  virtual bool KeyWaiting(int /*timeoutMs*/) { return true; }
};
