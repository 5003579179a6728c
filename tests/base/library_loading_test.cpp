/*
 * Checks that a library opened at run time fills a set of function pointers completely or not at
 * all, and that a failure is explained. The sets are declared from lists of names; the real maths
 * library serves for the success and for the lacking function, an invented file name for the
 * missing library.
 */
#include "base/library_loading.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string>

// Declared for its type only: no library defines it.
extern "C" double vertal_function_no_library_has(double);

namespace {

// A list applies F to each name, and each name becomes a pointer member of the set, as in
// math.sqrtf.
#define VERTAL_TEST_MATH_FUNCTIONS(F) F(sqrtf) F(cosf)
VERTAL_LIBRARY_FUNCTIONS(MathFunctions, VERTAL_TEST_MATH_FUNCTIONS);

#define VERTAL_TEST_LACKING_FUNCTIONS(F) F(sqrtf) F(vertal_function_no_library_has)
VERTAL_LIBRARY_FUNCTIONS(LackingFunctions, VERTAL_TEST_LACKING_FUNCTIONS);

const LoadableLibrary kMath{"libm.so.6", "libc6", "to test the loader", "the test"};

TEST(LibraryLoading, EveryFunctionIsFoundInTheLibraryOpened) {
  MathFunctions math;
  LibraryProblem problem;
  ASSERT_NE(LoadLibraryFunctions(kMath, math, problem), nullptr) << problem.detail;
  ASSERT_NE(math.sqrtf, nullptr);
  ASSERT_NE(math.cosf, nullptr);
  // Calling through the pointers shows that they lead to the right functions, not merely that they
  // are set.
  EXPECT_EQ(math.sqrtf(16.0f), 4.0f);
  EXPECT_EQ(math.cosf(0.0f), 1.0f);
}

// Neither failure fills the functions half: a caller that keeps them
// finds none of them set.
TEST(LibraryLoading, AMissingLibraryNamesItsPackageAndALackingFunctionItsUser) {
  const LoadableLibrary missing{"libvertal-not-installed.so.9", "vertal-test-package", "to test the loader",
                                "the test"};
  MathFunctions math;
  LibraryProblem problem;
  EXPECT_EQ(LoadLibraryFunctions(missing, math, problem), nullptr);
  EXPECT_EQ(math.sqrtf, nullptr);
  EXPECT_NE(problem.detail.find("libvertal-not-installed.so.9"), std::string::npos) << problem.detail;
  EXPECT_EQ(problem.message, "this program needs the library libvertal-not-installed.so.9 to test the loader; "
                             "install the Debian package vertal-test-package (" + problem.detail + ")");

  LackingFunctions lacking;
  // Emptied so that the text of the first failure cannot pass for that of the second.
  problem = LibraryProblem();
  EXPECT_EQ(LoadLibraryFunctions(kMath, lacking, problem), nullptr);
  // The library does have sqrtf, yet it stays null because the other name is not found.
  EXPECT_EQ(lacking.sqrtf, nullptr);
  EXPECT_EQ(lacking.vertal_function_no_library_has, nullptr);
  EXPECT_EQ(problem.detail, "libm.so.6 lacks a function the test needs");
  EXPECT_EQ(problem.message, "the library libm.so.6 lacks a function the test needs");
}

}  // namespace
