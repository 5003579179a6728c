#!/usr/bin/env bash
# The largest data file the program takes (5000 records of 200 fields),
# analysed whole by vertal87, vertal, R's survival package and statsmodels,
# each as a whole process, side by side with hyperfine; then the limit the
# reading is measured against and the shortest run. Prints the medians and
# the ratios.
#
#   bench/side_by_side.sh [BUILD_DIRECTORY] [RUNS]
#
# Needs hyperfine, Rscript with the survival package and Python 3 with
# statsmodels (Debian: hyperfine r-cran-survival python3-statsmodels).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${2:-30}
python=/usr/bin/python3
[ -x "$python" ] || python=python3
for tool in hyperfine Rscript jq; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The data: an identification, a time in weeks with one decimal, the
# response, one of four groups, then 196 values of two or three decimals,
# half of them negative. The keys: the whole dialog, all four categories,
# every time in the report, the report to a file, a key for the plot, N.
"$python" - <<'PYTHON'
import random
r = random.Random(16)
with open("BIG.DAT", "w", newline="") as out:
    for i in range(1, 5001):
        row = [str(i), "%.1f" % (r.randrange(400) / 10 + 0.5), str(r.randrange(2)), str(r.randrange(4) + 1)]
        for j in range(5, 201):
            v, sign = r.randrange(100000), "-" if r.random() < 0.5 else ""
            row.append("%s%d.%02d" % (sign, v % 10000, v % 100) if j % 2 == 0 else "%s%d.%03d" % (sign, v % 100, v % 1000))
        out.write(" ".join(row) + "\r\n")
keys = "BIG.DAT\r\r200\r" + "".join("V%d\r" % j for j in range(1, 201)) + "\rN"
keys += "V2\rV3\r1\rV4\rV1\rNLARGEST FILE\r20\rWEEKS\rFREPORT.TXT\r\r\r\r\r" + "AA\rB\rC\rD\r N"
open("keys.txt", "w", newline="").write(keys)
PYTHON

cat >analysis.R <<'R'
suppressMessages(library(survival))
data <- matrix(scan("BIG.DAT", quiet = TRUE), ncol = 200, byrow = TRUE)
time <- data[, 2]; status <- as.integer(data[, 3] == 1); group <- data[, 4]
fit <- survfit(Surv(time, status) ~ group)
sink("REPORT.R.TXT")
print(summary(fit))
print(fit, rmean = 20)
print(quantile(fit, c(0.25, 0.5, 0.75)))
print(survdiff(Surv(time, status) ~ group))
print(survdiff(Surv(time, status) ~ group, rho = 1))
sink()
R

cat >analysis.py <<'PY'
import numpy as np
from statsmodels.duration.survfunc import SurvfuncRight, survdiff
data = np.fromfile("BIG.DAT", sep=" ").reshape(-1, 200)
time, status, group = data[:, 1], (data[:, 2] == 1).astype(int), data[:, 3]
with open("REPORT.PY.TXT", "w") as out:
    for g in np.unique(group):
        fit = SurvfuncRight(time[group == g], status[group == g])
        out.write(fit.summary().to_string() + "\n")
        out.write("%s %s %s\n" % tuple(fit.quantile(p) for p in (0.75, 0.5, 0.25)))
    for weight in (None, "gb"):
        out.write("%s %s\n" % survdiff(time, status, group, weight_type=weight))
PY

"$build/vertal87" <keys.txt >/dev/null
[ "$(wc -c <REPORT.TXT)" -gt 400000 ] || { echo "$0: the scripted run did not write its report" >&2; exit 1; }
echo "data file: $(wc -c <BIG.DAT) bytes; report: $(wc -c <REPORT.TXT) bytes"

hyperfine --style basic --warmup 3 --runs "$runs" --export-json whole.json \
  --prepare 'rm -f REPORT.TXT REPORT.R.TXT REPORT.PY.TXT' \
  -n vertal87 "$build/vertal87 <keys.txt >/dev/null" \
  -n vertal "$build/vertal <keys.txt >/dev/null" \
  -n R "Rscript analysis.R" \
  -n statsmodels "$python analysis.py" >/dev/null 2>&1
printf 'x' >first-key.txt
hyperfine --style basic --warmup 10 --runs $((runs * 5)) --export-json short.json -i \
  -n "shortest run" "$build/vertal87 <first-key.txt >/dev/null 2>&1" >/dev/null 2>&1

median() { jq -r --arg n "$2" '.results[] | select(.command == $n) | .median * 1000' "$1"; }
printf '\n%-34s %10s\n' "whole analysis, as a process" "median ms"
for name in vertal87 vertal R statsmodels; do printf '%-34s %10.2f\n' "$name" "$(median whole.json "$name")"; done
v87=$(median whole.json vertal87)
printf '%-34s %10.1fx\n' "statsmodels / vertal87" "$(jq -n "$(median whole.json statsmodels) / $v87")"
printf '%-34s %10.1fx\n' "R / vertal87" "$(jq -n "$(median whole.json R) / $v87")"
printf '%-34s %10.2f\n' "shortest run (first question)" "$(median short.json "shortest run")"
peak=$( { /usr/bin/time -f '%M' "$build/vertal87" <keys.txt >/dev/null; } 2>&1 | tail -1) || true
rm -f REPORT.TXT
printf '%-34s %10s\n' "peak resident memory (kB)" "$peak"

# The reading against the limit: the same bytes through the same buffer,
# every field boundary found sixteen bytes at a time (Google Benchmark).
if [ -x "$build/bench/vertal_bench87" ]; then
  (cd "$work" && "$build/bench/vertal_bench87" --benchmark_filter='ReadLargest|BoundaryScan|OrderCases' \
     --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json) >bench.json 2>/dev/null
  bench() { jq -r --arg n "$1" '.benchmarks[] | select(.name == $n) | .real_time' bench.json; }
  read_ms=$(bench ReadLargestDataFile_median) scan_ms=$(bench BoundaryScanOfTheLargestDataFile_median)
  printf '%-34s %10.2f\n' "reading and converting (in process)" "$read_ms"
  printf '%-34s %10.2f\n' "plain SSE2 boundary scan" "$scan_ms"
  printf '%-34s %10.1fx\n' "reading / boundary scan" "$(jq -n "$read_ms / $scan_ms")"
  printf '%-34s %10.2f\n' "slowest ordering of 5000 cases" \
    "$(jq -r '[.benchmarks[] | select(.name | test("OrderCases.*_median")) | .real_time] | max' bench.json)"
fi
