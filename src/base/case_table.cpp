/*
 * Takes a CaseTable's columns from its block store, zeroes them and gives them back. Reserving
 * begins with a release and ends with a clear, so a table can be reserved again at another
 * capacity, while clearing alone readies the same storage for a new pass. A null block marks a
 * column not held.
 */
#include "base/case_table.h"

#include <cstring>

namespace {

template <typename T>
bool ReserveColumn(ReservedBlocks& blocks, CaseColumn<T>& column, int capacity) {
  column.block = blocks.Reserve<T>(static_cast<std::size_t>(capacity));
  return column.block != nullptr;
}

template <typename T>
void ClearColumn(CaseColumn<T>& column, int capacity) {
  // The strata column has no block in an unstratified run, and is then skipped.
  if (column.block) std::memset(static_cast<void*>(column.block), 0, static_cast<std::size_t>(capacity) * sizeof(T));
}

}  // namespace

// Groups lie one after another from position 1: with sizes 4 and 3, group 3 starts at 1 + 4 + 3 =
// 8.
int CaseTable::GroupFirst(int g) const {
  int first = 1;
  for (int k = 1; k < g; ++k) first += groupSize[k];
  return first;
}

bool ReserveCaseTable(CaseTable& table, bool withStrata, int capacity) {
  ReleaseCaseTable(table);
  table.capacity = capacity;
  const bool reserved = ReserveColumn(table.blocks, table.caseGroup, capacity) &&
                        ReserveColumn(table.blocks, table.caseCensored, capacity) &&
                        ReserveColumn(table.blocks, table.caseTime, capacity) &&
                        ReserveColumn(table.blocks, table.caseId, capacity) &&
                        (!withStrata || ReserveColumn(table.blocks, table.caseStratum, capacity));
  if (reserved) ClearCaseTable(table);
  return reserved;
}

void ReleaseCaseTable(CaseTable& table) {
  table.blocks.ReleaseAll();
  table.caseGroup.block = nullptr;
  table.caseCensored.block = nullptr;
  table.caseTime.block = nullptr;
  table.caseId.block = nullptr;
  table.caseStratum.block = nullptr;
}

void ClearCaseTable(CaseTable& table) {
  ClearColumn(table.caseGroup, table.capacity);
  ClearColumn(table.caseCensored, table.capacity);
  ClearColumn(table.caseTime, table.capacity);
  ClearColumn(table.caseId, table.capacity);
  ClearColumn(table.caseStratum, table.capacity);
  table.caseCount = 0;
  table.groupCount = 0;
}
