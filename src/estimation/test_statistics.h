// The k-sample tests: log-rank and generalized Wilcoxon (Breslow).
#pragma once

void WriteTestStatistics();
