#include "base/case_table.h"

#include <cstring>

namespace {

template <typename T>
bool ReserveColumn(ReservedBlocks& blocks, CaseColumn<T>& column) {
  column.block = blocks.Reserve<T>(MaxCases);
  return column.block != nullptr;
}

template <typename T>
void ClearColumn(CaseColumn<T>& column) {
  if (column.block) std::memset(static_cast<void*>(column.block), 0, MaxCases * sizeof(T));
}

}  // namespace

int CaseTable::GroupFirst(int g) const {
  int first = 1;
  for (int k = 1; k < g; ++k) first += groupSize[k];
  return first;
}

bool ReserveCaseTable(CaseTable& table, bool withStrata) {
  ReleaseCaseTable(table);
  const bool reserved = ReserveColumn(table.blocks, table.caseGroup) && ReserveColumn(table.blocks, table.caseCensored) &&
         ReserveColumn(table.blocks, table.caseTime) && ReserveColumn(table.blocks, table.caseId) &&
         (!withStrata || ReserveColumn(table.blocks, table.caseStratum));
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
  ClearColumn(table.caseGroup);
  ClearColumn(table.caseCensored);
  ClearColumn(table.caseTime);
  ClearColumn(table.caseId);
  ClearColumn(table.caseStratum);
  table.caseCount = 0;
  table.groupCount = 0;
}
