// The whole program on a small data file, driven by a key script: every
// run ends normally, at the end of its keys or at one of the stops a data
// set can lead to, and gives back every block it reserved. The input is
// the data file's length (two bytes), the data file LEUKEMIA.DAT, then the
// keys; the example's dictionary LEUKEMIA.DIC lies beside it.
#include <fstream>
#include <iterator>
#include <string>

#include "base/program_end.h"
#include "base/storage.h"
#include "fuzz_support.h"
#include "run/program.h"

namespace {

const std::string& ExampleDictionary() {
  static const std::string bytes = [] {
    std::ifstream file(VERTAL_SOURCE_DIR "/examples/LEUKEMIA.DIC", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzScratch();
  ClearScratch();
  InputBytes input(data, size);
  const std::size_t dataLength = (input.Byte() | (input.Byte() << 8)) % 4096;
  WriteScratchFile("leukemia.dat", input.Take(dataLength));
  WriteScratchFile("LEUKEMIA.DIC", ExampleDictionary());
  FuzzDevice device(std::string(input.Rest()));
  const int code = RunProgram(device);
  FUZZ_CHECK(code == ExitCode::Normal || code == ExitCode::InputEnded || code == ExitCode::DataStop ||
                 code == ExitCode::NotADictionary || code == ExitCode::SingularMatrix,
             "exit code " + std::to_string(code));
  FUZZ_CHECK(BlocksHeld() == 0, std::to_string(BlocksHeld()) + " blocks still held at the end");
  return 0;
}
