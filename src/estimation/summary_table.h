// The summary of all groups: counts, percentages and failure density rates.
#pragma once

void WriteSummaryTable();
