#include "report/product_limit_rows.h"

#include <algorithm>
#include <string>

#include "console/formatting.h"

#include "console/report_channel.h"

TableRow CaseRow(const ProductLimitRow& estimate) {
  TableRow row;
  row.time = estimate.time;
  row.censored = estimate.censored;
  row.showEstimates = !estimate.censored;
  row.survival = estimate.survival;
  row.error = estimate.error;
  row.failures = estimate.failures;
  row.casesAfter = estimate.casesAfter;
  row.id = estimate.id;
  return row;
}

namespace {

// The columns of a value written with two decimals: the widest of the
// largest and the smallest value, as rounding only adds digits further
// from zero.
template <typename Row>
TableWidths WidestOf(const std::vector<Row>& rows) {
  TableWidths widths;
  if (rows.empty()) return widths;
  StoredReal lowTime = rows.front().time, highTime = lowTime, lowId = rows.front().id, highId = lowId;
  int failures = 0;
  for (const Row& row : rows) {
    if (row.time < lowTime) lowTime = row.time;
    if (row.time > highTime) highTime = row.time;
    if (row.id < lowId) lowId = row.id;
    if (row.id > highId) highId = row.id;
    if (row.failures > failures) failures = row.failures;
  }
  const auto columns = [](StoredReal value) { return static_cast<int>(FixedText(value, 0, 2).size()); };
  widths.time = std::max({widths.time, columns(lowTime), columns(highTime)});
  // The identification follows the cases at risk with no blank of its own: one is kept before it.
  widths.id = std::max({widths.id, columns(lowId) + 1, columns(highId) + 1});
  widths.failures = std::max(widths.failures, static_cast<int>(std::to_string(failures).size()));
  return widths;
}

}  // namespace

TableWidths WidestFields(const std::vector<ProductLimitRow>& rows) { return WidestOf(rows); }
TableWidths WidestFields(const std::vector<ChosenTimeRow>& rows) { return WidestOf(rows); }

void WriteTableRow(ReportPager& pager, const TableRow& row, const TableWidths& widths) {
  pager.LineEnd();
  pager.Real(row.time, widths.time, 2);
  pager.Text(row.censored ? "+" : " ");
  pager.Text(std::string(8, ' '));
  if (row.showEstimates) {
    pager.Real(row.survival, 8, 5);
    pager.Text(std::string(6, ' '));
    pager.Real(row.error, 8, 5);
  } else {
    pager.Text(std::string(22, ' '));
  }
  pager.Text(std::string(6, ' '));
  pager.Integer(row.failures, widths.failures);
  pager.Integer(row.casesAfter, 12);
  if (row.hasId) pager.Real(row.id, widths.id, 2);
}
