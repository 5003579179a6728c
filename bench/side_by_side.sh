#!/usr/bin/env bash
# The largest data file the program takes (5000 records of 200 fields, four
# groups), analysed by vertal87, vertal, R's survival package and
# statsmodels. Every peer computes the same estimates: per group the
# Kaplan-Meier curve with Greenwood errors, the 25%, 50% and 75% quantiles
# of F = 1 - S, the restricted mean survival time (with its error) to the
# group's last time, to the cutpoint 20 and to the smallest of the groups'
# last times, and the log-rank and Gehan-Breslow (generalized Wilcoxon)
# tests, each writing them to a file. Two figures each:
#   - the whole process, start-up included (hyperfine);
#   - the computation alone: reading the file, the estimates and writing
#     them, timed inside the peer after its imports (R's library(survival),
#     Python's imports), repeated in one process, against the program's
#     own in-process benchmark of the same analysis of the same file
#     (Google Benchmark, WholeAnalysisOfTheLargestDataFile).
# Each figure is the median and the minimum of many runs; the load of the
# machine is printed before and after, since a shared machine is noisy.
#
#   bench/side_by_side.sh [BUILD_DIRECTORY] [RUNS]
#
# Needs hyperfine, jq, Rscript with the survival package and Python 3 with
# statsmodels (Debian: hyperfine jq r-cran-survival python3-statsmodels).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${2:-30}
python=/usr/bin/python3
[ -x "$python" ] || python=python3
for tool in hyperfine Rscript jq; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed" >&2; exit 1; }
done
[ -x "$build/bench/vertal_bench87" ] || { echo "$0: build the benchmarks ($build/bench/vertal_bench87)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
load() { echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) ($1)"; }
load "before"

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

# R: survdiff has no Gehan-Breslow weights (rho = 1 is Peto-Peto), so the
# k-sample test with the number at risk as its weight is computed here.
# Arguments: the repetitions, the file of their times in seconds.
cat >analysis.R <<'R'
suppressMessages(library(survival))
args <- commandArgs(trailingOnly = TRUE)
reps <- as.integer(args[1])
weighted_test <- function(time, status, group, gehan) {
  levels <- sort(unique(group))
  k <- length(levels)
  ft <- sort(unique(time[status == 1]))
  n <- sapply(levels, function(l) { v <- sort(time[group == l]); length(v) - findInterval(ft, v, left.open = TRUE) })
  d <- sapply(levels, function(l) tabulate(match(time[group == l & status == 1], ft), length(ft)))
  N <- rowSums(n); D <- rowSums(d)
  w <- if (gehan) N else rep(1, length(N))
  U <- colSums(w * (d - n * D / N))
  c <- ifelse(N > 1, w^2 * D * (N - D) / ((N - 1) * N^2), 0)
  V <- diag(colSums(c * N * n), k) - t(n) %*% (c * n)
  statistic <- drop(U[-k] %*% solve(V[-k, -k, drop = FALSE], U[-k]))
  c(statistic = statistic, df = k - 1, p = pchisq(statistic, k - 1, lower.tail = FALSE))
}
analysis <- function() {
  data <- matrix(scan("BIG.DAT", quiet = TRUE), ncol = 200, byrow = TRUE)
  time <- data[, 2]; status <- as.integer(data[, 3] == 1); group <- data[, 4]
  fit <- survfit(Surv(time, status) ~ group)
  last <- tapply(time, group, max)
  sink("REPORT.R.TXT")
  print(summary(fit))
  print(quantile(fit, c(0.25, 0.5, 0.75)))
  print(summary(fit, rmean = "individual")$table[, c("rmean", "se(rmean)")])
  print(summary(fit, rmean = 20)$table[, c("rmean", "se(rmean)")])
  print(summary(fit, rmean = min(last))$table[, c("rmean", "se(rmean)")])
  print(survdiff(Surv(time, status) ~ group))
  print(weighted_test(time, status, group, FALSE))
  print(weighted_test(time, status, group, TRUE))
  sink()
}
seconds <- numeric(reps)
for (i in seq_len(reps)) {
  start <- proc.time()[["elapsed"]]
  analysis()
  seconds[i] <- proc.time()[["elapsed"]] - start
}
if (length(args) > 1) writeLines(format(seconds, digits = 6), args[2])
R

# statsmodels: survdiff gives both tests; the restricted means are the
# areas under SurvfuncRight's steps, their errors as R computes them.
cat >analysis.py <<'PY'
import sys, time
import numpy as np
from statsmodels.duration.survfunc import SurvfuncRight, survdiff

def restricted_mean(fit, limit):
    t, s = fit.surv_times, fit.surv_prob
    inside = t < limit
    knots = np.concatenate(([0.0], t[inside], [limit]))
    pieces = np.concatenate(([1.0], s[inside])) * np.diff(knots)
    after = np.cumsum(pieces[::-1])[::-1][1:]  # the area from each failure to the limit
    n, d = fit.n_risk[inside], fit.n_events[inside]
    terms = np.where(n > d, after**2 * d / (n * np.maximum(n - d, 1)), 0.0)
    return pieces.sum(), np.sqrt(terms.sum())

def analysis():
    data = np.fromfile("BIG.DAT", sep=" ").reshape(-1, 200)
    time_, status, group = data[:, 1], (data[:, 2] == 1).astype(int), data[:, 3]
    groups = np.unique(group)
    fits = [SurvfuncRight(time_[group == g], status[group == g]) for g in groups]
    common = min(time_[group == g].max() for g in groups)
    with open("REPORT.PY.TXT", "w") as out:
        for g, fit in zip(groups, fits):
            out.write("group %g\n%s\n" % (g, fit.summary().to_string()))
            out.write("quantiles %s %s %s\n" % tuple(fit.quantile(p) for p in (0.25, 0.5, 0.75)))
            for limit in (time_[group == g].max(), 20.0, common):
                out.write("restricted mean to %g: %.6f (%.6f)\n" % ((limit,) + restricted_mean(fit, limit)))
        for weight in (None, "gb"):
            out.write("%s: %s %s\n" % ((weight or "logrank",) + survdiff(time_, status, group, weight_type=weight)))

reps = int(sys.argv[1])
seconds = []
for _ in range(reps):
    start = time.perf_counter()
    analysis()
    seconds.append(time.perf_counter() - start)
if len(sys.argv) > 2:
    open(sys.argv[2], "w").write("".join("%.6f\n" % s for s in seconds))
PY

"$build/vertal87" <keys.txt >/dev/null
Rscript analysis.R 1
"$python" analysis.py 1
[ "$(wc -c <REPORT.TXT)" -gt 400000 ] || { echo "$0: the scripted run did not write its report" >&2; exit 1; }
echo "data file: $(wc -c <BIG.DAT) bytes; output: vertal87 $(wc -c <REPORT.TXT), R $(wc -c <REPORT.R.TXT)," \
  "statsmodels $(wc -c <REPORT.PY.TXT) bytes"
echo "the tests in each (statistic, P):"
grep -E '^(COX-MANTEL|GENERALIZED WILCOXON)' REPORT.TXT | sed 's/^/  vertal87: /'
grep -A 1 -E '^ *statistic' REPORT.R.TXT | grep -v -E 'statistic|^--' | sed 's/^/  R (log-rank, then Gehan-Breslow): /'
grep -E '^(logrank|gb):' REPORT.PY.TXT | sed 's/^/  statsmodels: /'

# ---- The whole process ----
hyperfine --style basic --warmup 3 --runs "$runs" --export-json whole.json \
  --prepare 'rm -f REPORT.TXT REPORT.R.TXT REPORT.PY.TXT' \
  -n vertal87 "$build/vertal87 <keys.txt >/dev/null" \
  -n vertal "$build/vertal <keys.txt >/dev/null" \
  -n R "Rscript analysis.R 1" \
  -n statsmodels "$python analysis.py 1" >/dev/null 2>&1
printf 'x' >first-key.txt
hyperfine --style basic --warmup 10 --runs $((runs * 5)) --export-json short.json -i \
  -n "shortest run" "$build/vertal87 <first-key.txt >/dev/null 2>&1" >/dev/null 2>&1

# ---- The computation alone, in each process ----
Rscript analysis.R "$runs" r-seconds.txt
"$python" analysis.py "$runs" py-seconds.txt
for variant in 87 48; do
  VERTAL_BENCH_DATA=$work/BIG.DAT "$build/bench/vertal_bench$variant" \
    --benchmark_filter='^WholeAnalysisOfTheLargestDataFile$' --benchmark_repetitions="$runs" \
    --benchmark_min_time=0.05 --benchmark_format=json >bench$variant.json 2>/dev/null
done
load "after"

# Medians and minima in milliseconds.
whole() { jq -r --arg n "$1" --arg f "$2" '.results[] | select(.command == $n) | .[$f] * 1000' whole.json; }
inner() { sort -g "$1" | awk '{ v[NR] = $1 * 1000 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1] }'; }
bench() {
  jq -r '[.benchmarks[] | select(.run_type == "iteration") | .real_time] | sort |
         [(if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end), .[0]] |
         "\(.[0]) \(.[1])"' "$1"
}
read -r r_median r_min < <(inner r-seconds.txt)
read -r py_median py_min < <(inner py-seconds.txt)
read -r b87_median b87_min < <(bench bench87.json)
read -r b48_median b48_min < <(bench bench48.json)
ratio() { jq -n "$1 / $2 * 10 | round / 10"; }

printf '\n%-44s %10s %10s\n' "whole analysis, as a process" "median ms" "min ms"
for name in vertal87 vertal R statsmodels; do
  printf '%-44s %10.2f %10.2f\n' "$name" "$(whole "$name" median)" "$(whole "$name" min)"
done
printf '%-44s %10.2f\n' "vertal87, shortest run (first question)" "$(jq -r '.results[0].median * 1000' short.json)"
printf '\n%-44s %10s %10s\n' "the computation alone, in the process" "median ms" "min ms"
printf '%-44s %10.2f %10.2f\n' "vertal87 (in-process benchmark)" "$b87_median" "$b87_min"
printf '%-44s %10.2f %10.2f\n' "vertal (in-process benchmark)" "$b48_median" "$b48_min"
printf '%-44s %10.2f %10.2f\n' "R, after library(survival)" "$r_median" "$r_min"
printf '%-44s %10.2f %10.2f\n' "statsmodels, after its imports" "$py_median" "$py_min"
v87=$(whole vertal87 median)
printf '\n%-44s %10s %10s\n' "ratios to vertal87 (medians)" "process" "alone"
printf '%-44s %9.1fx %9.1fx\n' "R" "$(ratio "$(whole R median)" "$v87")" "$(ratio "$r_median" "$b87_median")"
printf '%-44s %9.1fx %9.1fx\n' "statsmodels" "$(ratio "$(whole statsmodels median)" "$v87")" \
  "$(ratio "$py_median" "$b87_median")"
peak=$( { /usr/bin/time -f '%M' "$build/vertal87" <keys.txt >/dev/null; } 2>&1 | tail -1) || true
rm -f REPORT.TXT
printf '%-44s %10s\n' "vertal87, peak resident memory (kB)" "$peak"

# The reading against the limit: the same bytes through the same buffer,
# every field boundary found sixteen bytes at a time; the slowest ordering.
(cd "$work" && "$build/bench/vertal_bench87" --benchmark_filter='ReadLargest|BoundaryScan|OrderCases|OneGroup' \
   --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=json) >parts.json 2>/dev/null
part() { jq -r --arg n "$1" '.benchmarks[] | select(.name == $n) | .real_time' parts.json; }
read_ms=$(part ReadLargestDataFile_median) scan_ms=$(part BoundaryScanOfTheLargestDataFile_median)
printf '\n%-44s %10.2f\n' "reading and converting (in process)" "$read_ms"
printf '%-44s %10.2f\n' "plain SSE2 boundary scan" "$scan_ms"
printf '%-44s %10.2f\n' "slowest ordering of 5000 cases" \
  "$(jq -r '[.benchmarks[] | select(.name | test("OrderCases.*_median")) | .real_time] | max' parts.json)"
printf '%-44s %10.2f\n' "one group of 5000 cases, whole analysis" "$(part WholeAnalysisOfOneGroup_median)"
