// A row of the product-limit table and how it is written: the table's
// rows of every case and its rows at the chosen times are both such rows.
#pragma once

#include <vector>

#include "base/real_types.h"
#include "console/report_channel.h"
#include "estimation/product_limit_estimates.h"

// One row of the table, wherever its values come from (a case of the group,
// or the curve read off at a chosen time).
struct TableRow {
  StoredReal time = 0;
  bool censored = false;       // marks the time with "+"
  bool showEstimates = false;  // else blanks stand for S and SE
  StoredReal survival = 0;
  StoredReal error = 0;
  int failures = 0;  // cumulative failure count
  int casesAfter = 0;  // the group's cases after the row
  bool hasId = true;
  StoredReal id = 0;
};

// The widths of the table's columns that a large run can outgrow: a value
// wider than its field otherwise widens its row alone.
struct TableWidths {
  int time = 12;
  int failures = 3;
  int id = 12;
};

// The widths that hold every value of `rows`, each at least its field's.
TableWidths WidestFields(const std::vector<ProductLimitRow>& rows);
TableWidths WidestFields(const std::vector<ChosenTimeRow>& rows);

// The row of a case; S and SE are shown for a failure only.
TableRow CaseRow(const ProductLimitRow& row);

// Ends the line before and writes the row, leaving its line open; each
// column widened on its left to `widths`.
void WriteTableRow(ReportPager& pager, const TableRow& row, const TableWidths& widths = {});
