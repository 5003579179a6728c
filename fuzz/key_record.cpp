// The key record: any keys the console can read (terminal or script bytes
// decoded as the console decodes them) written as a key script and read
// back as a script is read must be the same keys, in the same order.
#include <deque>
#include <string>

#include "console/key_decoding.h"
#include "console/key_record.h"
#include "fuzz_support.h"

namespace {

std::string Shown(const std::deque<int>& keys) {
  std::string text;
  for (int key : keys) text += std::to_string(key) + " ";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputBytes input(data, size);
  const bool terminal = input.Byte() & 1;
  KeyDecoder decoder(terminal);
  std::deque<int> keys;
  // A terminal's bytes come in reads, and a pause between two ends an
  // unfinished sequence: in the input a DEL before any byte but DEL marks
  // a pause there (two DELs are one DEL key).
  const std::string_view bytes = input.Rest();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x7f' && i + 1 < bytes.size()) {
      if (bytes[++i] != '\x7f') decoder.Flush(keys);
    }
    decoder.Feed(static_cast<unsigned char>(bytes[i]), keys);
  }
  decoder.Flush(keys);

  KeyScriptEncoder encoder;
  std::string script;
  for (int key : keys) script += KeyScriptBytes(encoder, key);
  FUZZ_CHECK(!encoder.extendedPending, "an extended key without its second byte");
  const std::deque<int> again = DecodeKeyScript(script);
  FUZZ_CHECK(again == keys, "read back as " + Shown(again) + "; recorded " + Shown(keys));
  return 0;
}
