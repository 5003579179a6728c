// Golden files: a reviewed reference under tests/golden/. On a mismatch the
// actual text is written beside it (NAME.actual) for a diff; a missing
// reference fails. VERTAL_UPDATE_GOLDEN=1 writes the references instead,
// for review before they are committed.
#pragma once

#include <string>

#include <gtest/gtest.h>

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual);
// A report of either build: the golden NAME_PROGRAM.txt of this build where
// the builds' reports differ beyond their identity line, else NAME.txt,
// in which the identity is written as @PROGRAM_IDENTITY@.
::testing::AssertionResult MatchesBuildGolden(const std::string& base, const std::string& actual);
std::string ReadSourceFile(const std::string& relativePath);
std::string SourcePath(const std::string& relativePath);
