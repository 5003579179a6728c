/*
 * Checks the rules for includes between modules, first on the program's own source and then on
 * small trees that break one rule at a time. A tree is written to a scratch directory with a
 * layers.txt, and IncludeProblems reads it from there and returns one line per breach. Joined
 * turns these lines into one text, so that a failing test prints every problem found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/include_check.h"
#include "support/scratch_directory.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(IncludeRules, TheProgramKeepsThem) {
  EXPECT_EQ(Joined(IncludeProblems(SourcePath("src"))), "");
}

// A small source tree: layers.txt and files by path, with what the check
// must say of it (every expected text a part of one problem line).
struct Tree {
  // The files go by their path below the root of the tree. The number of expected texts must equal
  // the number of problems, so a tree without any has to pass the check.
  const char* what;
  std::map<std::string, std::string> files;
  std::vector<std::string> expected;
};

// An entry that ends in a slash takes what is left of its folder: low/a and low/b are in base,
// while low/c falls to middle, although all three share a folder.
const std::string kLayers = "# lowest first\nbase  low/a low/b\nmiddle low/\ntop   high/\n";

// Each tree also holds empty low/a.h, low/b.h and high/top.h where it
// does not give them, so that every entry of the layers takes a module.
const Tree kTrees[] = {
    {"includes downwards and within a layer",
     {{"low/b.h", "#include \"low/a.h\"\n"},
      {"low/b.cpp", "#include \"low/b.h\"\n#include <vector>\n"},
      {"low/c.h", ""},
      {"low/c.cpp", "#include \"low/b.h\"\n"},
      {"high/d.cpp", "#include \"low/c.h\"\n  #  include \"low/a.h\"\n#include \"high/top.h\"\n"}},
     {}},
    {"a header includes a higher layer",
     {{"low/a.h", "#include \"high/top.h\"\n"}},
     {"low/a (base) includes high/top (top), a higher layer"}},
    {"a source file includes a higher layer",
     {{"low/c.cpp", "#include \"low/a.h\"\n#  include \"high/top.h\"\n"}},
     {"low/c (middle) includes high/top (top), a higher layer"}},
    {"the folder's rest lies above the modules named before it",
     {{"low/a.cpp", "#include \"low/c.h\"\n"}, {"low/c.h", ""}},
     {"low/a (base) includes low/c (middle), a higher layer"}},
    {"two modules include each other",
     {{"high/d.cpp", "#include \"high/e.h\"\n"}, {"high/e.cpp", "#include \"high/d.h\"\n"},
      {"high/d.h", ""}, {"high/e.h", ""}},
     {"cycle of includes: high/d -> high/e -> high/d"}},
    {"a cycle round three modules, through headers",
     {{"high/d.h", "#include \"high/e.h\"\n"}, {"high/e.h", "#include \"high/f.h\"\n"},
      {"high/f.h", "#include \"high/d.h\"\n"}},
     {"cycle of includes: high/d -> high/e -> high/f -> high/d"}},
    {"a commented-out include is no include",
     {{"low/a.h", "// #include \"high/top.h\"\n/* was: */ int x;\n"}},
     {}},
    {"an include of something that is no module",
     {{"low/a.cpp", "#include \"low/gone.h\"\n"}},
     {"low/a includes low/gone.h, which is no module of the program"}},
    {"a module that no layer takes",
     {{"other/x.h", ""}},
     {"other/x is in no layer"}},
};

TEST(IncludeRules, SmallTreesShowEachBreach) {
  for (const Tree& tree : kTrees) {
    // The files are written by relative paths and read back from scratch.Path(), so the scratch
    // directory has to be the working directory while it exists. A new one for each tree keeps out
    // the files of the tree before.
    ScratchDirectory scratch;
    WriteBytes("layers.txt", kLayers);
    std::map<std::string, std::string> files = tree.files;
    // emplace leaves an existing entry alone, so a tree's own low/a.h keeps its text. Without
    // these files an entry of layers.txt could take no module, which is a problem of its own and
    // would upset the count.
    for (const char* path : {"low/a.h", "low/b.h", "high/top.h"}) files.emplace(path, "");
    for (const auto& [path, text] : files) {
      std::filesystem::create_directories(std::filesystem::path(path).parent_path());
      WriteBytes(path, text);
    }
    const std::vector<std::string> problems = IncludeProblems(scratch.Path());
    const std::string all = Joined(problems);
    // The count catches problems that no expected text covers; the search below only shows that
    // the expected ones are there.
    EXPECT_EQ(problems.size(), tree.expected.size()) << tree.what << ":\n" << all;
    for (const std::string& expected : tree.expected) {
      EXPECT_NE(all.find(expected), std::string::npos) << tree.what << ":\n" << all;
    }
  }
}

TEST(IncludeRules, AnEntryThatTakesNothingIsNamed) {
  ScratchDirectory scratch;
  // Only low/a.h exists, so low/moved takes nothing. An entry left behind after a module has moved
  // is reported instead of being passed over.
  WriteBytes("layers.txt", "base low/a low/moved\n");
  std::filesystem::create_directories("low");
  WriteBytes("low/a.h", "");
  EXPECT_EQ(Joined(IncludeProblems(scratch.Path())), "layers.txt names low/moved, which holds no module\n");
}

}  // namespace
