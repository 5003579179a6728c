"""Checks the --csv and --json exports of the passes of runs on imported
lung files against R's values (tests/data/import/reference.txt): every
step of every group (time, at risk, events, S, its standard error), the
cases used and the log-rank chi-square.

  import_check.py REFERENCE PROGRAM RUN...

Each RUN is CSV,JSON,ANALYSIS[,ANALYSIS...]: a run's two exports and the
names in the reference of its passes, in order (one start of Python for
all the runs of a test). Each tolerance is the stored real's: vertal87
stores singles (about 7 digits), vertal 48-bit reals (about 12); R's
values carry 10 digits."""
import csv
import json
import sys

reference_path, program, *runs = sys.argv[1:]
relative = 2e-6 if program == "vertal87" else 1e-9
failures = []


def close(actual, expected, what):
    if abs(actual - expected) > relative * max(1.0, abs(expected)):
        failures.append(f"{what}: {actual} where R gives {expected}")


reference = {}
steps = {}
for line in open(reference_path):
    words = line.split()
    if words[0] == "analysis":
        reference[words[1]] = (int(words[3]), float(words[5]))
    else:
        steps.setdefault(words[1], {}).setdefault(words[2], []).append([float(w) for w in words[3:]])


def check_run(csv_path, json_path, analyses):
    with open(csv_path, newline="") as stream:
        rows = list(csv.DictReader(stream))
    passes = [json.loads(line) for line in open(json_path)]
    if len(passes) != len(analyses):
        failures.append(f"{csv_path}: {len(passes)} passes where {len(analyses)} were run")
    for number, (analysis, result) in enumerate(zip(analyses, passes), 1):
        cases, chisq = reference[analysis]
        where = f"{csv_path} pass {number}"
        if result["settings"]["cases_used"] != cases:
            failures.append(f"{where}: {result['settings']['cases_used']} cases used where R has {cases}")
        close(result["tests"]["log_rank"]["statistic"], chisq, f"{where}: log-rank chi-square")
        strata = list(steps[analysis].values())
        for group, expected in enumerate(strata, 1):
            actual = [r for r in rows if int(r["pass"]) == number and int(r["group"]) == group and int(r["n_event"]) > 0]
            if len(actual) != len(expected):
                failures.append(f"{where} group {group}: {len(actual)} steps where R has {len(expected)}")
                continue
            for row, (time, risk, events, surv, se) in zip(actual, expected):
                what = f"{where} group {group} time {time:g}"
                close(float(row["time"]), time, what + ": time")
                if int(row["n_risk"]) != risk or int(row["n_event"]) != events:
                    failures.append(f"{what}: {row['n_risk']} at risk, {row['n_event']} events")
                close(float(row["surv"]), surv, what + ": S")
                close(float(row["std_err"]), se, what + ": standard error")


for run in runs:
    csv_path, json_path, *analyses = run.split(",")
    check_run(csv_path, json_path, analyses)

for failure in failures[:20]:
    print(failure)
sys.exit(1 if failures else 0)
