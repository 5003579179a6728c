// The cases of one pass: the per-case columns, built by the data reading
// and put in the analysis order by the case ordering, and the group table
// the census makes of them. The loop reserves the columns once and keeps
// them for the whole run.
#pragma once

#include <cstdint>
#include <string>

#include "base/real_types.h"
#include "base/storage.h"

// The records and cases a run holds unless it asks for more (--max-records),
// and the most it may ask for.
constexpr int MaxCases = 5000;
constexpr int LargestCaseCapacity = 10000000;
constexpr int MaxGroups = 6;
constexpr int GroupTableSize = 10;

// The group value the selection gives the cases it leaves out, so that
// they sort after every selected group.
inline StoredReal LeftOutGroupValue() { return StoredReal(1.0E30); }

// One column of the case table: a block of `capacity` entries, counted from 1.
template <typename T>
struct CaseColumn {
  T* block = nullptr;
  T& operator[](int i) { return block[i - 1]; }
  const T& operator[](int i) const { return block[i - 1]; }
};

// How the groups of a pass were formed: None when the data hold one group
// value, so that no group question was asked.
enum class GroupMode : std::uint8_t { None, Recode, Cutpoint, Select, AllCategories };

struct CaseTable {
  CaseColumn<StoredReal> caseId;
  CaseColumn<StoredReal> caseTime;
  CaseColumn<StoredReal> caseGroup;
  CaseColumn<std::uint8_t> caseCensored;  // 1 censored, 0 failure
  CaseColumn<StoredReal> caseStratum;     // the strata variable's value; reserved only with --strata
  std::int32_t caseCount = 0;
  std::int32_t capacity = MaxCases;  // the entries of each column, set by the reservation

  // The group table, entries 1 to groupCount.
  std::int32_t groupCount = 0;
  std::int32_t groupSize[GroupTableSize + 1] = {};
  StoredReal groupValue[GroupTableSize + 1] = {};
  std::string groupLabel[MaxGroups + 1];

  // The event was observed for the case at position i (it is not censored).
  bool IsFailure(int i) const { return caseCensored[i] == 0; }
  // First and last position of group g (1 to groupCount).
  int GroupFirst(int g) const;
  int GroupLast(int g) const { return GroupFirst(g) + groupSize[g] - 1; }

  ReservedBlocks blocks;  // the columns' storage
};

// Reserves the four columns (group, censored, time, id, in that order) of
// `capacity` entries each, and the strata column when the run is
// stratified (`withStrata`); false as soon as one cannot be had. Columns
// already held are given back first; the table reserved is cleared, a
// table of no case.
bool ReserveCaseTable(CaseTable& table, bool withStrata = false, int capacity = MaxCases);
void ReleaseCaseTable(CaseTable& table);
// Every entry of every column 0 and no case or group: the start of a pass.
void ClearCaseTable(CaseTable& table);
