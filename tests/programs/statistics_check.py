"""Checks the further statistics of one pass's JSON line against R's
survival values and statsmodels' (tests/data/public/statistics_reference.txt)
and the JSON Schema.

  statistics_check.py SCHEMA JSON REFERENCE SET PROGRAM STRATA

STRATA is the variable of --strata, "-" for none.

Each (data set x weight) case of the reference is one k_sample object of
the JSON. Tolerances: vertal computes in 48-bit reals (about 12 digits),
vertal87 stores the times and the variance factors as singles (about 7);
the P-values are held to the same relative tolerance as the statistic
they come from, scaled by the statistic (d log p / d x is about 1/2)."""
import json
import math
import sys

import jsonschema

schema_path, json_path, reference_path, data_set, program, strata = sys.argv[1:]
relative = 2e-6 if program == "vertal87" else 1e-9
failures = []


def close(actual, expected, what, scale=1.0):
    if actual is None or expected is None:
        if actual != expected:
            failures.append(f"{what}: {actual} where {expected} was expected")
        return
    if abs(actual - expected) > relative * scale * max(1.0, abs(expected)):
        failures.append(f"{what}: {actual} where {expected} was expected")


def close_p(actual, expected, statistic, what):
    """A P-value, relative to itself: an error e in the statistic moves log p by about e / 2."""
    if actual is None or not expected > 0:
        failures.append(f"{what}: {actual} where {expected} was expected")
        return
    if abs(math.log(actual / expected)) > relative * 10 * max(1.0, statistic):
        failures.append(f"{what}: {actual} where {expected} was expected")


def number(text):
    return None if text == "NA" else float(text)


(result,) = [json.loads(line) for line in open(json_path, encoding="ascii")]
for error in jsonschema.Draft202012Validator(json.load(open(schema_path))).iter_errors(result):
    failures.append(f"schema: {error.json_path}: {error.message}")
tests = result["tests"]
groups = result["groups"]


def k_sample(rows, name, rho, gamma):
    found = [t for t in rows if t["name"] == name and
             (name != "fleming-harrington" or (t["rho"], t["gamma"]) == (rho, gamma))]
    if len(found) != 1:
        failures.append(f"{len(found)} k_sample objects for {name} {rho} {gamma}")
        return None
    return found[0]


names = [t["name"] for t in tests["k_sample"]]
if names != ["log-rank", "gehan-breslow", "tarone-ware", "peto-peto", "modified-peto"] + ["fleming-harrington"] * 3:
    failures.append(f"the k_sample order {names}")
# The report's two tests are the first two rows of the family.
for key, row in (("log_rank", 0), ("wilcoxon", 1)):
    for field in ("statistic", "df", "p_value"):
        if tests[key][field] != tests["k_sample"][row][field]:
            failures.append(f"tests.{key}.{field} is not k_sample[{row}]'s")

cases = 0
for fields in (line.split() for line in open(reference_path)):
    kind, where = fields[0], fields[1]
    if where != data_set:
        continue
    cases += 1
    if kind in ("test", "group", "var", "trend", "strata", "statsmodels", "statsmodels_strata"):
        name, rho, gamma, values = fields[2], float(fields[3]), float(fields[4]), fields[5:]
        label = f"{data_set} {name} ({rho:g}, {gamma:g})"
        rows = tests["k_sample"]
        if kind in ("strata", "statsmodels_strata"):
            if strata == "-":
                continue
            if tests["stratified"] is None or tests["stratified"]["variable"] != strata:
                failures.append(f"{label}: not stratified by {strata}")
                continue
            rows = tests["stratified"]["k_sample"]
        test = k_sample(rows, name, rho, gamma)
        if test is None:
            continue
        if kind in ("test", "strata"):
            x, df, p = float(values[0]), int(values[1]), float(values[2])
            close(test["statistic"], x, f"{label}: {kind} statistic", 10)
            if test["df"] != df:
                failures.append(f"{label}: df {test['df']}")
            close_p(test["p_value"], p, x, f"{label}: {kind} P-value")
        elif kind.startswith("statsmodels"):
            x, p = float(values[0]), float(values[1])
            close(test["statistic"], x, f"{label}: statsmodels' statistic", 10)
            if p > 1e-10:  # statsmodels' P-value is 1 less the distribution function
                close_p(test["p_value"], p, x, f"{label}: statsmodels' P-value")
        elif kind == "group":
            s, o, e, u = int(values[0]), float(values[1]), float(values[2]), float(values[3])
            close(test["observed"][s - 1], o, f"{label}: group {s} observed")
            close(test["expected"][s - 1], e, f"{label}: group {s} expected", 10)
            close(test["score"][s - 1], u, f"{label}: group {s} score", 100)
        elif kind == "var":
            s, l, v = int(values[0]), int(values[1]), float(values[2])
            close(test["variance"][s - 1][l - 1], v, f"{label}: V({s},{l})", 100)
        elif kind == "trend":
            x, z = float(values[0]), float(values[1])
            if test["trend"] is None:
                failures.append(f"{label}: no trend")
                continue
            close(test["trend"]["statistic"], x, f"{label}: trend statistic", 100)
            close(test["trend"]["z"], z, f"{label}: trend z", 100)
            if test["trend"]["scores"] != [g["value"] for g in groups]:
                failures.append(f"{label}: trend scores {test['trend']['scores']}")
    elif kind == "pair":
        a, b = int(fields[2]), int(fields[3])
        x, p, holm, bh, bonferroni = map(float, fields[4:])
        found = [t for t in tests["pairwise"] if t["groups"] == [a, b]]
        if len(found) != 1:
            failures.append(f"{data_set}: {len(found)} pairwise tests of {a} and {b}")
            continue
        pair = found[0]
        close(pair["statistic"], x, f"{data_set}: pair {a}-{b} statistic", 10)
        for field, want in (("p_value", p), ("p_holm", holm), ("p_bh", bh), ("p_bonferroni", bonferroni)):
            close_p(pair[field], want, x, f"{data_set}: pair {a}-{b} {field}")
    elif kind == "qci":
        s, level = int(fields[2]), float(fields[3])
        time, low, high = (number(f) for f in fields[4:7])
        (q,) = [q for q in groups[s - 1]["quantiles"] if q["level"] == level]
        for field, want in (("time", time), ("conf_low", low), ("conf_high", high)):
            if q[field] != want:
                failures.append(f"{data_set}: group {s} quantile {level} {field} {q[field]} where R has {want}")
    elif kind == "cumhaz":
        s, time, hazard, error = int(fields[2]), float(fields[3]), float(fields[4]), float(fields[5])
        found = [step for step in groups[s - 1]["steps"] if step["time"] == time]
        if len(found) != 1:
            failures.append(f"{data_set}: group {s} has no step at {time}")
            continue
        close(found[0]["cumhaz"], hazard, f"{data_set}: group {s} H({time})")
        close(found[0]["std_cumhaz"], error, f"{data_set}: group {s} se H({time})")
if cases == 0:
    failures.append(f"no reference values for {data_set}")
if strata == "-" and tests["stratified"] is not None:
    failures.append("stratified tests without --strata")
if len(groups) < 3 and tests["pairwise"] != []:
    failures.append("pairwise tests of two groups")

for message in failures[:20]:
    print("FAILED:", message)
sys.exit(1 if failures else 0)
