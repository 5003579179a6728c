// The key record: every key the session reads, written as it is read into
// a key script that a later `vertal87 < FILE` reads as the same keys. Enter
// is a line end, an extended key the ESC [ sequence the script reader
// knows, every other key its own byte.
#pragma once

#include <string>

// The state of turning key bytes into script bytes: an extended key comes
// as two bytes, and an Esc must not run into a following "[".
struct KeyScriptEncoder {
  bool extendedPending = false;
  bool lastWasEsc = false;
};

// The script bytes of one key byte (see ConsoleDevice::ReadKeyByte); empty
// while the first of an extended key's two bytes waits for its second.
std::string KeyScriptBytes(KeyScriptEncoder& encoder, int keyByte);

// Starts writing the record for `path`, which it replaces when the record
// is stopped (or the program is ended by a signal); a record that cannot
// be started is noted as an output failure and the run goes on without it.
void StartKeyRecord(const std::string& path);
// Appends one key byte read by the console; nothing when no record runs.
void RecordKeyByte(int keyByte);
// A key that ended a wait outside the console (a key in the plot's window).
void RecordKeyOutsideConsole();
// Closes and commits the record; a write that failed is noted for the end
// of the run, and the file named is then left as it was.
void StopKeyRecord();
