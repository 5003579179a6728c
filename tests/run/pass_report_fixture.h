// The fixture of the tests that read a pass's data and write its report:
// the data files in a private directory, the pass's answers, the case
// table reserved, the report's pager, and the clock fixed so that the
// report's date and time are the same in every run.
#pragma once

#include <gtest/gtest.h>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "console/formatting.h"
#include "console/report_channel.h"
#include "run/data_test_support.h"

class PassReportTest : public ::testing::Test {
 protected:
  explicit PassReportTest(const ClockReading& clock) : clock_(clock) {}
  void SetUp() override {
    ASSERT_TRUE(ReserveCaseTable(table));
    FixClockForTests(&clock_);
  }
  void TearDown() override {
    pager.Close();
    FixClockForTests(nullptr);
  }

  TemporaryFiles files;
  RunSettings settings;
  CaseTable table;
  ReportPager pager;

 private:
  ClockReading clock_;
};
