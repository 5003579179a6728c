"""Checks the --json and --csv files of a run against the JSON Schema, each
other, R's survival values and the numbers the report prints.

  export_check.py SCHEMA JSON CSV REFERENCE SET PROGRAM REPORT...

REFERENCE is tests/data/public/reference_values.txt (made by its R script),
SET the data set's name in it; the reports are those of the passes, in
order. Each tolerance is the stored real's: vertal87 stores singles (about
7 digits), vertal 48-bit reals (about 12)."""
import csv
import json
import math
import re
import struct
import sys
from decimal import Decimal, ROUND_HALF_UP

import jsonschema

schema_path, json_path, csv_path, reference_path, data_set, program, *reports = sys.argv[1:]
relative = 2e-6 if program == "vertal87" else 1e-10
failures = []


def fail(message):
    failures.append(message)


def close(actual, expected, what, scale=1.0):
    if expected is None or actual is None:
        if actual != expected:
            fail(f"{what}: {actual} where {expected} was expected")
        return
    if abs(actual - expected) > relative * scale * max(1.0, abs(expected)):
        fail(f"{what}: {actual} where {expected} was expected")


def printed(value, decimals, stored=True):
    """The value as the report writes it: fixed point, halves away from 0,
    from the exact value (a stored real of vertal87 is a single)."""
    if stored and program == "vertal87":
        value = struct.unpack("f", struct.pack("f", value))[0]
    return str(Decimal(value).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))


passes = [json.loads(line) for line in open(json_path, encoding="ascii")]
validator = jsonschema.Draft202012Validator(json.load(open(schema_path)))
for number, result in enumerate(passes, 1):
    for error in validator.iter_errors(result):
        fail(f"pass {number}: schema: {error.json_path}: {error.message}")
    if result["pass"] != number:
        fail(f"line {number} holds pass {result['pass']}")
    if result["program"] != program:
        fail(f"pass {number}: program {result['program']}")

# ---- The CSV table: the steps of every pass, read back ----------------------
with open(csv_path, newline="", encoding="ascii") as stream:
    table = list(csv.reader(stream))
step_fields = ["time", "n_risk", "n_event", "n_censor", "surv", "std_err", "conf_low", "conf_high", "cumhaz",
               "std_cumhaz"]
header = ["pass", "group", "label"] + step_fields
if not table or table[0] != header:
    fail(f"CSV header {table[:1]}")
expected_rows = []
for result in passes:
    for group in result["groups"]:
        for step in group["steps"]:
            expected_rows.append([str(result["pass"]), str(group["group"]), group["label"]] +
                                 [step[k] for k in step_fields])
rows = table[1:]
if len(rows) != len(expected_rows):
    fail(f"CSV has {len(rows)} rows, the JSON {len(expected_rows)} steps")
for row, want in zip(rows, expected_rows):
    numbers = [None if text == "" else float(text) for text in row[3:]]
    if row[:3] != want[:3] or numbers != [None if v is None else float(v) for v in want[3:]]:
        fail(f"CSV row {row} is not the step {want}")

# ---- R's values ---------------------------------------------------------------
reference = [line.split() for line in open(reference_path) if line.split()[1:2] == [data_set]]
if not reference:
    fail(f"no R values for {data_set} in {reference_path}")
result = passes[0]
groups = result["groups"]
for group in groups:
    steps = group["steps"]
    for earlier, later in zip(steps, steps[1:]):
        if later["n_risk"] != earlier["n_risk"] - earlier["n_event"] - later["n_censor"]:
            fail(f"group {group['group']}: n_censor at {later['time']} does not account for the risk set")
r_steps = {}
for fields in reference:
    kind, _, number = fields[:3]
    if kind == "logrank":
        continue
    group = groups[int(number) - 1]
    if kind == "step":
        r_steps.setdefault(number, []).append(fields)
    elif kind == "quantile":
        # R's p is the share failed: its 0.25 quantile is where S reaches 0.75.
        level, time = 1 - float(fields[3]), None if fields[4] == "NA" else float(fields[4])
        found = [q["time"] for q in group["quantiles"] if q["level"] == level]
        if found != [time]:
            fail(f"group {number}: quantile at S {level}: {found} where R has {time}")
    elif kind == "rmean":
        limit, mean, se = map(float, fields[3:])
        rows = [r for r in group["mean_survival"].values() if r["limit"] == limit]
        if not rows:
            fail(f"group {number}: no mean survival time limited to {limit}")
        # The report's error is R's se(rmean) times sqrt(d / (d - 1)), d the failures to the limit.
        d = max([r["cumulative_failures"] for r in group["product_limit"] if r["time"] <= limit] + [0])
        for row in rows:
            close(row["mean"], mean, f"group {number}: mean to {limit}")
            close(row["std_err"], se * math.sqrt(d / (d - 1)), f"group {number}: its SE", 10)
if result["tests"] is not None:
    for fields in reference:
        if fields[0] == "logrank":
            close(result["tests"]["log_rank"]["statistic"], float(fields[2]), "log-rank statistic", 10)
            if result["tests"]["log_rank"]["df"] != int(fields[3]):
                fail("log-rank df")
for number, fields_list in r_steps.items():
    steps = groups[int(number) - 1]["steps"]
    if len(steps) != len(fields_list):
        fail(f"group {number}: {len(steps)} steps, R has {len(fields_list)}")
    for step, fields in zip(steps, fields_list):
        time, n_risk, n_event = float(fields[3]), int(fields[4]), int(fields[5])
        surv, se, low, high = (None if f in ("NA", "NaN") else float(f) for f in fields[6:10])
        where = f"group {number} at {time}"
        if (step["time"], step["n_risk"], step["n_event"]) != (time, n_risk, n_event):
            fail(f"{where}: time, n_risk, n_event {step['time']}, {step['n_risk']}, {step['n_event']}")
        close(step["surv"], surv, f"{where}: S")
        if surv > 0:  # R has no error and no interval where S is 0
            close(step["std_err"], se, f"{where}: SE", 10)
            close(step["conf_low"], low, f"{where}: lower limit", 10)
            close(step["conf_high"], high, f"{where}: upper limit", 10)

# ---- The report's printed numbers -----------------------------------------------
failure_row = re.compile(r"^\s+(\d+\.\d\d)\s+(\d\.\d{5})\s+(\d\.\d{5})\s+(\d+)\s+(\d+)(?:\s+(-?\d+\.\d\d))?\s*$")
censored_row = re.compile(r"^\s+(\d+\.\d\d)\+\s+(\d+)\s+(\d+)(?:\s+(-?\d+\.\d\d))?\s*$")
quantile_row = re.compile(r"^(75|50|25)TH \.+\s+(\d+\.\d\d)\s*$")
mean_row = re.compile(r"^(LAST OBS\.|CUTPOINT|COMPARISON)\s+(\d+\.\d{3})\s+(\d+\.\d\d)\s+(\d+\.\d{4})\s*$")
test_row = re.compile(r"^(COX-MANTEL \(LOG-RANK\)|GENERALIZED WILCOXON \(BRESLOW\))\s+(\d+\.\d{4})\s+(\d)\s+(\d\.\d{5})\s*$")
for result, report in zip(passes, reports):
    lines = open(report, encoding="latin-1").read().splitlines()
    table = []
    for line in lines:
        if m := failure_row.match(line):
            table.append((m[1], False, m[2], m[3], m[4], m[5], m[6]))
        elif m := censored_row.match(line):
            table.append((m[1], True, None, None, m[2], m[3], m[4]))
    expected = []
    for group in result["groups"]:
        for row in group["product_limit"]:
            expected.append((printed(row["time"], 2), row["censored"],
                             None if row["censored"] else printed(row["survival"], 5),
                             None if row["censored"] else printed(row["std_err"], 5),
                             str(row["cumulative_failures"]), str(row["at_risk_after"]),
                             None if row["id"] is None else printed(row["id"], 2)))
    if result["settings"]["chosen_times"] is None and table != expected:
        diff = next((i for i, (a, b) in enumerate(zip(table, expected)) if a != b), min(len(table), len(expected)))
        fail(f"pass {result['pass']}: report row {diff}: {table[diff:diff + 1]} where the JSON gives {expected[diff:diff + 1]}")
    quantiles = [m[2] for m in map(quantile_row.match, lines) if m]
    if quantiles != [printed(q["time"], 2) for g in result["groups"] for q in g["quantiles"] if q["time"] is not None]:
        fail(f"pass {result['pass']}: the report's quantiles {quantiles}")
    means = [(m[2], m[3], m[4]) for m in map(mean_row.match, lines) if m]
    want = [(printed(r["mean"], 3, False), printed(r["limit"], 2), printed(r["std_err"], 4, False))
            for g in result["groups"] for r in g["mean_survival"].values()]
    if means != want:
        fail(f"pass {result['pass']}: the report's mean rows {means} where the JSON gives {want}")
    counts = [m[1] for m in map(re.compile(r"^Number of cases [a-z ]+\.+\s+(\d+)$").match, lines) if m]
    settings = result["settings"]
    want = [str(settings[k]) for k in ("cases_in_file", "cases_meeting_specifications", "cases_with_invalid_times",
                                       "cases_used")]
    if counts != want:
        fail(f"pass {result['pass']}: the front page's counts {counts} where the JSON gives {want}")
    tests = [(m[2], m[3], m[4]) for m in map(test_row.match, lines) if m]
    if result["tests"] is not None:
        want = [(printed(t["statistic"], 4, False), str(t["df"]), printed(t["p_value"], 5, False))
                for t in (result["tests"]["log_rank"], result["tests"]["wilcoxon"])]
        if tests != want:
            fail(f"pass {result['pass']}: the report's tests {tests} where the JSON gives {want}")

for message in failures[:20]:
    print("FAILED:", message)
sys.exit(1 if failures else 0)
