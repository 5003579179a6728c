#include "console/key_record.h"

#include <fcntl.h>

#include <cerrno>

#include "base/program_end.h"
#include "console/key_decoding.h"
#include "console/output_system.h"

namespace {

int recordFile = -1;
std::string recordPath;
KeyScriptEncoder recordEncoder;
bool recordFailed = false;

void NoteRecordFailure(int error) {
  if (recordFailed) return;
  recordFailed = true;
  NoteOutputFailure("the key record " + recordPath + " could not be written: " + Reason(error));
}

void WriteRecord(const std::string& bytes) {
  if (recordFile < 0 || bytes.empty() || recordFailed) return;
  // Written at once, so that a session that is killed keeps its keys.
  if (!WriteAll(recordFile, bytes)) NoteRecordFailure(errno);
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

bool StartKeyRecord(const std::string& path, std::string& problem) {
  recordFile = Output().Open(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (recordFile < 0) {
    problem = Reason(errno);
    return false;
  }
  recordPath = path;
  recordEncoder = {};
  recordFailed = false;
  return true;
}

void RecordKeyByte(int keyByte) {
  if (recordFile >= 0) WriteRecord(KeyScriptBytes(recordEncoder, keyByte));
}

void RecordKeyOutsideConsole() { RecordKeyByte(' '); }

void StopKeyRecord() {
  if (recordFile < 0) return;
  if (Output().Close(recordFile) != 0) NoteRecordFailure(errno);
  recordFile = -1;
}
