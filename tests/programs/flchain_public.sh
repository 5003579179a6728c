# R's flchain data (tests/data/public/FLCHAIN.DAT, 7874 records, by
# export_flchain.R there) by sex, at chosen times: without a larger record
# limit the run stops at record 5001; with --max-records 10000 it gives
# R's survfit estimates and standard errors at the chosen times, R's
# quantiles and R's survdiff chi-square, in the JSON and in the report.
# The 3 records of time 0 are the report's invalid times; R's values are of
# the others. Each tolerance is the stored real's: vertal87 stores singles
# (about 7 digits), vertal 48-bit reals (about 12).
source "$2/tests/programs/scratch_lib.bash"
cp "$source_dir/tests/data/public/FLCHAIN.DAT" .
cat >flchain.toml <<'EOF'
data_file = "FLCHAIN.DAT"
variables = ["ID", "AGE", "SEX", "YEAR", "FUTIME", "DEATH"]
time_variable = "FUTIME"
response_variable = "DEATH"
uncensored_code = 1
group_variable = "SEX"
id_variable = "ID"
title = "SERUM FREE LIGHT CHAIN BY SEX"
mst_cutpoint = 365
time_period = "DAYS"
report_destination = "file"
report_file = "REPORT.TXT"
chosen_times = [365, 1000, 2000, 3000, 4000, 5000]
group_mode = "all"
labels = ["F", "M"]
EOF

"$program" --analysis flchain.toml </dev/null >out.txt 2>err.txt
code=$?
[ "$code" = 3 ] || fail "without --max-records: exit code $code"
grep -qF "Program not executable. Number of cases LT 5000" out.txt || fail "without --max-records: no stop on the screen"
[ "$(cat err.txt)" = "$name: FLCHAIN.DAT has more than 5000 records (record 5001 was read)" ] ||
  fail "without --max-records: $(cat err.txt)"

"$program" --analysis flchain.toml --max-records 10000 --json FLCHAIN.JSON </dev/null >out.txt 2>err.txt ||
  fail "--max-records 10000: exit code $?: $(cat err.txt)"

# R's values, as export_flchain.R prints them: step GROUP TIME S SE,
# quantile GROUP LEVEL TIME, logrank CHISQ.
python3 - "$name" FLCHAIN.JSON REPORT.TXT <<'CHECK' || fail "the flchain results are not R's"
import json, re, sys
program, json_path, report_path = sys.argv[1:]
reference = """
step 1 365 0.969502039099797 0.00261376615907253
step 1 1000 0.93083538484823 0.00386597139347891
step 1 2000 0.873791397579202 0.00507888071211549
step 1 3000 0.808529681060611 0.00608061224904089
step 1 4000 0.749907094741471 0.00680750342125325
step 1 5000 0.691321226737394 0.010442281184296
step 2 365 0.962385951100575 0.00321178355346893
step 2 1000 0.923580208228116 0.00449511213805411
step 2 2000 0.861832961490069 0.0058566258240884
step 2 3000 0.801746480975007 0.00683150412082518
step 2 4000 0.734753097696522 0.00773668041319998
step 2 5000 0.669175931842786 0.00938942585347503
quantile 1 0.75 3999
quantile 1 0.5 NA
quantile 1 0.25 NA
quantile 2 0.75 3799
quantile 2 0.5 NA
quantile 2 0.25 NA
logrank 4.05351475097756
"""
relative = 2e-6 if program == "vertal87" else 1e-10
failures = []
def close(actual, expected, what, scale=1.0):
    if abs(actual - expected) > relative * scale * max(1.0, abs(expected)):
        failures.append(f"{what}: {actual} where R has {expected}")
result = json.loads(open(json_path).readline())
report = open(report_path, encoding="latin-1").read()
counts = [int(n) for n in re.findall(r"^Number of cases [a-z ]+\.+\s+(\d+)$", report, re.M)]
if counts != [7874, 7874, 3, 7871]:
    failures.append(f"the front page's counts {counts}")
# The report's chosen-time rows: time, S and SE as printed.
printed = re.findall(r"^\s+\d+\.\d\d\+?\s+(\d\.\d{5})\s+(\d\.\d{5})\s+\d+\s+\d+\s+\d+\.\d\d\s*$", report, re.M)
steps = [line.split() for line in reference.splitlines() if line.startswith("step")]
if len(printed) != len(steps):
    failures.append(f"{len(printed)} chosen-time rows in the report, R has {len(steps)}")
for k, (_, group, time, surv, se) in enumerate(steps):
    rows = [r for r in result["groups"][int(group) - 1]["chosen_time_rows"] if r["chosen_time"] == float(time)]
    if len(rows) != 1:
        failures.append(f"group {group}: no chosen-time row at {time}")
        continue
    close(rows[0]["survival"], float(surv), f"group {group} at {time}: S")
    close(rows[0]["std_err"], float(se), f"group {group} at {time}: SE", 10)
    if k < len(printed):
        for text, value, what in zip(printed[k], (float(surv), float(se)), ("S", "SE")):
            if abs(float(text) - value) > 0.5e-5 + relative * 10:
                failures.append(f"group {group} at {time}: the report's {what} {text} where R has {value}")
for _, group, level, time in (line.split() for line in reference.splitlines() if line.startswith("quantile")):
    found = [q["time"] for q in result["groups"][int(group) - 1]["quantiles"] if q["level"] == float(level)]
    if found != [None if time == "NA" else float(time)]:
        failures.append(f"group {group}: the quantile at S {level} is {found}, R's {time}")
chisq = float(next(line.split()[1] for line in reference.splitlines() if line.startswith("logrank")))
close(result["tests"]["log_rank"]["statistic"], chisq, "the log-rank statistic", 10)
printed_test = re.search(r"^COX-MANTEL \(LOG-RANK\)\s+(\d+\.\d{4})\s+1\s", report, re.M)
if not printed_test or abs(float(printed_test[1]) - chisq) > 0.5e-4 + 1e-6:
    failures.append(f"the report's log-rank statistic {printed_test and printed_test[1]} where R has {chisq}")
for message in failures:
    print("FAILED:", message)
sys.exit(1 if failures else 0)
CHECK
exit 0
