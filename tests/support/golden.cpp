#include "support/golden.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

std::string SourcePath(const std::string& relativePath) {
  return std::string(VERTAL_SOURCE_DIR) + "/" + relativePath;
}

std::string ReadSourceFile(const std::string& relativePath) {
  std::ifstream in(SourcePath(relativePath), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual) {
  const std::string path = SourcePath("tests/golden/" + name);
  const char* update = std::getenv("VERTAL_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return ::testing::AssertionSuccess() << "written " << path;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::ofstream(path + ".actual", std::ios::binary) << actual;
    return ::testing::AssertionFailure() << "no golden file " << path << " (actual text in .actual)";
  }
  std::ostringstream expected;
  expected << in.rdbuf();
  if (expected.str() == actual) return ::testing::AssertionSuccess();
  std::ofstream(path + ".actual", std::ios::binary) << actual;
  return ::testing::AssertionFailure() << "differs from " << path << "; actual text in " << path
                                       << ".actual";
}
