#!/usr/bin/env bash
# Registry-sized files, whole processes: 10 thousand to 10 million records
# of four fields (an identification, a time of 1 to 3650 days, the
# response, one of two groups), analysed by vertal87 and vertal with
# --max-records and an analysis file (the report at five chosen times, to a
# file), and at a million records by R's survival package in the same
# hyperfine run: survfit, survdiff, quantile and print(rmean) of the same
# file, the file read by scan(). Then each program's peak memory
# (/usr/bin/time -v), in bytes a record.
#
#   bench/registry_runs.sh [BUILD_DIRECTORY] [RUNS] [SIZES]
#
# SIZES defaults to "10000 100000 1000000 10000000". Needs hyperfine,
# Rscript with the survival package, Python 3 and GNU time (Debian:
# hyperfine r-cran-survival python3 time).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${2:-5}
sizes=${3:-"10000 100000 1000000 10000000"}
for tool in hyperfine Rscript python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed" >&2; exit 1; }
done
for program in vertal87 vertal; do
  [ -x "$build/$program" ] || { echo "$0: build $build/$program first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
load() { echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg) ($1)"; }
load "before"

for n in $sizes; do
  python3 - "$n" <<'PYTHON'
import random, sys
n = int(sys.argv[1])
r = random.Random(27)
with open("R%d.DAT" % n, "w") as out:
    lines = []
    for i in range(1, n + 1):
        group = 1 if r.random() < 0.5 else 2
        time = r.randint(1, 3650 if group == 1 else 3000)
        lines.append("%d %d %d %d\n" % (i, time, 1 if r.random() < 0.7 else 0, group))
        if len(lines) == 100000:
            out.write("".join(lines))
            lines = []
    out.write("".join(lines))
PYTHON
  cat >"R$n.toml" <<TOML
data_file = "R$n.DAT"
dictionary_file = false
variables = ["ID", "TIME", "STATUS", "GROUP"]
save_dictionary = false
time_variable = "TIME"
response_variable = "STATUS"
uncensored_code = 1
group_variable = "GROUP"
id_variable = "ID"
restriction = false
title = "REGISTRY"
mst_cutpoint = 1000
time_period = "DAYS"
report_destination = "file"
report_file = "REPORT$n.TXT"
overwrite = true
plot_symbols = false
axis_max_time = false
chosen_times = [365, 730, 1095, 1460, 1825]
group_mode = "all"
labels = ["A", "B"]
TOML
  cat >"R$n.R" <<RSCRIPT
suppressMessages(library(survival))
columns <- scan("R$n.DAT", what = list(id = 0, time = 0, status = 0, group = 0), quiet = TRUE)
d <- as.data.frame(columns)
fit <- survfit(Surv(time, status) ~ group, data = d)
print(summary(fit, times = c(365, 730, 1095, 1460, 1825)))
print(quantile(fit, probs = c(0.25, 0.5, 0.75)))
print(fit, rmean = 1000)
print(survdiff(Surv(time, status) ~ group, data = d))
RSCRIPT
done

program_run() { echo "$build/$1 --analysis R$2.toml --max-records $2 </dev/null >/dev/null"; }
for n in $sizes; do
  commands=("$(program_run vertal87 "$n")" "$(program_run vertal "$n")")
  names=(-n "vertal87 $n" -n "vertal $n")
  if [ "$n" = 1000000 ]; then
    commands+=("Rscript R$n.R >/dev/null")
    names+=(-n "R survival $n")
  fi
  hyperfine --style basic --warmup 1 --runs "$runs" "${names[@]}" "${commands[@]}" --export-json "runs$n.json"
done

echo
echo "peak memory (maximum resident set size):"
for n in $sizes; do
  for program in vertal87 vertal; do
    /usr/bin/time -v "$build/$program" --analysis "R$n.toml" --max-records "$n" </dev/null >/dev/null 2>time.txt
    kilobytes=$(sed -n 's/.*Maximum resident set size (kbytes): //p' time.txt)
    echo "$program $n records: $((kilobytes / 1024)) MB, $((kilobytes * 1024 / n)) bytes a record"
  done
done
load "after"
