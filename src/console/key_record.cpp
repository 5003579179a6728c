#include "console/key_record.h"

#include "base/program_end.h"
#include "console/key_decoding.h"
#include "console/output_file.h"

namespace {

OutputFile recordFile;
KeyScriptEncoder recordEncoder;
bool recordFailed = false;

void NoteRecordFailure() {
  if (recordFailed) return;
  recordFailed = true;
  NoteOutputFailure("the key record " + recordFile.Path() + " could not be written: " + recordFile.Problem());
}

void WriteRecord(const std::string& bytes) {
  if (!recordFile.IsOpen() || bytes.empty() || recordFailed) return;
  // Written at once, so that a session ended by a signal keeps its keys.
  if (!recordFile.Write(bytes)) NoteRecordFailure();
}

}  // namespace

std::string KeyScriptBytes(KeyScriptEncoder& encoder, int keyByte) {
  std::string bytes;
  if (encoder.extendedPending) {
    encoder.extendedPending = false;
    bytes = "\x1b" + std::string(KeyScriptSequence(keyByte));
  } else if (keyByte == 0) {
    encoder.extendedPending = true;
    return bytes;
  } else if (keyByte == PcKey::Enter) {
    bytes = "\n";
  } else {
    bytes = std::string(1, static_cast<char>(keyByte));
  }
  // The script reader would take ESC [ as the start of a sequence; a NUL
  // between them is read as nothing.
  if (encoder.lastWasEsc && bytes[0] == '[') bytes.insert(bytes.begin(), '\0');
  encoder.lastWasEsc = keyByte == PcKey::Esc && bytes == "\x1b";
  return bytes;
}

void StartKeyRecord(const std::string& path) {
  recordEncoder = {};
  recordFailed = false;
  if (!recordFile.Open(path, OutputStart::Empty, OnEndingSignal::Commit)) NoteRecordFailure();
}

void RecordKeyByte(int keyByte) {
  if (recordFile.IsOpen()) WriteRecord(KeyScriptBytes(recordEncoder, keyByte));
}

void RecordKeyOutsideConsole() { RecordKeyByte(' '); }

void StopKeyRecord() {
  if (!recordFile.IsOpen()) return;
  if (!recordFile.Commit()) NoteRecordFailure();
}
