// What shows the screen model and supplies keys: the real terminal, the
// plain transcript of a scripted run, or a test's scripted keys.
#pragma once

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
};
