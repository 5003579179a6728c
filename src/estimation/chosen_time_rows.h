// The product-limit table read off at the user's chosen times.
#pragma once

#include "run/analysis_state.h"

// One row per chosen time, in the order entered, for the group at
// positions first to last; `error` holds the group's standard errors.
void WriteChosenTimeRows(int first, int last, const CaseColumn<StoredReal>& error);
