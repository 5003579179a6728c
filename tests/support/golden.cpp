/*
 * Compares a text byte for byte with a stored reference, or writes the reference in update mode.
 * MatchesBuildGolden prefers a reference named for the running build and hands that to
 * MatchesGolden; otherwise it fills the build's identity into the shared reference and compares
 * the result itself.
 */
#include "support/golden.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/real_types.h"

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

namespace {

constexpr std::string_view kIdentityMark = "@PROGRAM_IDENTITY@";

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` cannot loop:
  // "a" to "aa" turns "aba" into "aabaa".
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

::testing::AssertionResult MatchesBuildGolden(const std::string& base, const std::string& actual) {
  const std::string own = base + "_" + std::string(ProgramName()) + ".txt";
  // Update mode comes through here too, but rewrites a build's own reference only if it already
  // exists; a new one has to be created first.
  if (std::filesystem::exists(SourcePath("tests/golden/" + own))) return MatchesGolden(own, actual);
  const std::string identity(ProgramIdentity());
  const char* update = std::getenv("VERTAL_UPDATE_GOLDEN");
  // The identity goes back to the mark, so the file written serves other builds as well.
  if (update && std::string(update) == "1") return MatchesGolden(base + ".txt", Replaced(actual, identity, kIdentityMark));
  const std::string path = SourcePath("tests/golden/" + base + ".txt");
  std::ifstream in(path, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden file " << path;
  std::ostringstream golden;
  golden << in.rdbuf();
  // Without the mark nothing would be replaced, and a report lacking its identity could match
  // unnoticed.
  if (golden.str().find(kIdentityMark) == std::string::npos) {
    return ::testing::AssertionFailure() << path << " has no " << kIdentityMark << " line";
  }
  if (Replaced(golden.str(), kIdentityMark, identity) == actual) return ::testing::AssertionSuccess();
  std::ofstream(path + ".actual", std::ios::binary) << actual;
  return ::testing::AssertionFailure() << "differs from " << path << " with the identity " << identity
                                       << "; actual text in " << path << ".actual";
}
