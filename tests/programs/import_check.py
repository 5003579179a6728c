"""Checks the --csv and --json exports of the passes of a run on an
imported lung file against R's values (tests/data/import/reference.txt):
every step of every group (time, at risk, events, S, its standard error),
the cases used and the log-rank chi-square.

  import_check.py CSV JSON REFERENCE PROGRAM ANALYSIS...

The ANALYSIS names are those of the reference, one a pass, in order. Each
tolerance is the stored real's: vertal87 stores singles (about 7 digits),
vertal 48-bit reals (about 12); R's values carry 10 digits."""
import csv
import json
import sys

csv_path, json_path, reference_path, program, *analyses = sys.argv[1:]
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

with open(csv_path, newline="") as stream:
    rows = list(csv.DictReader(stream))
passes = [json.loads(line) for line in open(json_path)]
if len(passes) != len(analyses):
    failures.append(f"{len(passes)} passes where {len(analyses)} were run")
for number, (analysis, result) in enumerate(zip(analyses, passes), 1):
    cases, chisq = reference[analysis]
    if result["settings"]["cases_used"] != cases:
        failures.append(f"pass {number}: {result['settings']['cases_used']} cases used where R has {cases}")
    close(result["tests"]["log_rank"]["statistic"], chisq, f"pass {number}: log-rank chi-square")
    strata = list(steps[analysis].values())
    for group, expected in enumerate(strata, 1):
        actual = [r for r in rows if int(r["pass"]) == number and int(r["group"]) == group and int(r["n_event"]) > 0]
        if len(actual) != len(expected):
            failures.append(f"pass {number} group {group}: {len(actual)} steps where R has {len(expected)}")
            continue
        for row, (time, risk, events, surv, se) in zip(actual, expected):
            what = f"pass {number} group {group} time {time:g}"
            close(float(row["time"]), time, what + ": time")
            if int(row["n_risk"]) != risk or int(row["n_event"]) != events:
                failures.append(f"{what}: {row['n_risk']} at risk, {row['n_event']} events")
            close(float(row["surv"]), surv, what + ": S")
            close(float(row["std_err"]), se, what + ": standard error")
for failure in failures[:20]:
    print(failure)
sys.exit(1 if failures else 0)
