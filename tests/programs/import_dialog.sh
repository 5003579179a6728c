# Files read as they come, named at "Name of Data File?": each kind of the
# lung test files (made by tests/data/import/make_import_files.R) goes
# straight to the role questions, and gives R's steps, counts and log-rank
# statistic (tests/data/import/reference.txt) for the two sexes, and for
# the four ECOG scores, where the record whose score is missing is left
# out and counted on the front page. The text levels and value labels are
# the code tables and the default group labels. Then the files that are
# refused at the question, the limits, --missing, and a .csv of numbers,
# which is a plain data file as it always was.
source "$2/tests/programs/scratch_lib.bash"
data=$source_dir/tests/data/import
cp "$data"/lung.* .

# run KEYS [OPTION...]: the whole run, its exports and report kept.
run() {
  local keys=$1
  shift
  rm -f REPORT.TXT OUT.CSV OUT.JSON
  printf "$keys" | "$program" --csv OUT.CSV --json OUT.JSON "$@" >transcript.txt 2>err.txt ||
    fail "$keys: exit code $?: $(cat err.txt)"
  [ ! -s err.txt ] || fail "$keys: $(cat err.txt)"
}
check() {
  python3 "$source_dir/tests/programs/import_check.py" OUT.CSV OUT.JSON "$data/reference.txt" "$name" "$@" ||
    fail "$file: not R's values for $*"
}
count() { grep -qxF "$1" REPORT.TXT || fail "$file: no front page line '$1'"; }

for kind in csv tsv dta sav xpt sas7bdat; do
  file=lung.$kind
  ecog=PH_ECOG
  case $kind in csv|tsv) ecog=PH.ECOG ;; esac
  # The labels are the defaults, taken by Enter.
  run "$file\\rTIME\\rSTATUS\\r2\\rSEX\\r\\rNT\\r0\\rDAYS\\rFREPORT.TXT\\r\\r\\r\\r\\rA\\r\\r N"
  check sex
  # Straight from the file's name to the roles: no dictionary, no variable list.
  sed -n '/^Name of Data File?/,/^Name for Time variable/p' transcript.txt >between.txt
  if grep -q 'Dictionary\|How many variables\|save a dictionary' between.txt; then
    fail "$file: questions between the file's name and the roles"
  fi
  grep -q '^Name for Time variable' between.txt || fail "$file: no role questions"
  count "Number of cases in file ...................   228"
  count "Number of cases used in the analysis ......   228"
  grep -q 'missing values' REPORT.TXT && fail "$file: a missing-value line where no record was left out"
  jq -e '.settings.cases_with_missing_values == 0 and
         (.settings.variable_names[7] | .short_name == "PAT_KARN" or .short_name == "PAT.KARN") and
         (.settings.variable_names[7].name | test("^pat.karno$"))' OUT.JSON >/dev/null ||
    fail "$file: the settings' names and missing count"
  # The values that meant missing, only for the files that have such values.
  tokens=null
  case $kind in csv|tsv) tokens='["NA","."]' ;; esac
  jq -e --argjson tokens "$tokens" '(.settings | has("missing")) == ($tokens != null) and .settings.missing == $tokens' \
    OUT.JSON >/dev/null || fail "$file: the settings' missing values: $(jq -c .settings.missing OUT.JSON)"
  case $kind in
    xpt|sas7bdat)
      grep -q '^Codes of' transcript.txt && fail "$file: a code table without labels" ;;
    *)
      grep -q " Group female$" REPORT.TXT && grep -q " Group male$" REPORT.TXT || fail "$file: the default labels"
      grep -A2 -x 'Codes of STATUS:' transcript.txt | grep -qx '    2.000  dead' || fail "$file: the response's codes"
      grep -A2 -x 'Codes of SEX:' transcript.txt | grep -qx '    1.000  female' || fail "$file: the group's codes" ;;
  esac

  run "$file\\rTIME\\rSTATUS\\r2\\r$ecog\\r\\rNT\\r0\\rDAYS\\rFREPORT.TXT\\r\\r\\r\\r\\rA\\r\\r\\r\\r N"
  check ecog
  count "Number of cases in file ...................   228"
  count "Number of cases with missing values .......     1"
  count "Number of cases meeting specifications ....   227"
  jq -e '.settings.cases_with_missing_values == 1' OUT.JSON >/dev/null || fail "$file: no missing count in the JSON"
done

# The same two analyses from one analysis file a kind, naming the file's
# own columns, with the uncensored code given as its level's text where
# the file has labels; no keys at all.
for kind in csv tsv dta sav xpt sas7bdat; do
  file=lung.$kind
  ecog=ph_ecog code='"dead"'
  case $kind in csv|tsv) ecog=ph.ecog ;; xpt|sas7bdat) code=2 ;; esac
  cat >lung.toml <<TOML
data_file = "$file"
time_variable = "time"
response_variable = "Status"
uncensored_code = $code
group_variable = "sex"
title = "LUNG"
mst_cutpoint = 0
time_period = "DAYS"
report_destination = "file"
report_file = "REPORT.TXT"
group_mode = "all"
overwrite = true

[[pass]]
group_variable = "$ecog"
TOML
  rm -f OUT.CSV OUT.JSON
  "$program" --analysis lung.toml --csv OUT.CSV --json OUT.JSON </dev/null >transcript.txt 2>err.txt ||
    fail "$file from an analysis file: exit code $?: $(cat err.txt)"
  check sex ecog
done

"$program" --analysis lung.toml --set uncensored_code=alive </dev/null >transcript.txt 2>err.txt
[ $? = 9 ] && grep -qx -- '--set: uncensored_code: not a number, nor a level of STATUS' err.txt ||
  fail "an uncensored code that is no level: $(cat err.txt)"

# A text column's codes only number its levels in sorted order: as the
# time it ends the run from an analysis file, naming the file and the key.
sed 's/^data_file = .*/data_file = "lung.csv"/; s/^time_variable = .*/time_variable = "site"/' lung.toml >text.toml
"$program" --analysis text.toml </dev/null >transcript.txt 2>err.txt
[ $? = 9 ] && grep -qx 'text.toml: time_variable: SITE holds text, not numbers: the codes of its levels are no times' err.txt ||
  fail "a text column as the time: $(cat err.txt)"

# An analysis file's missing tokens, over the command line's; a file it
# names that cannot be read ends the run, naming the key.
cat >coded.toml <<'TOML'
data_file = "CODED.CSV"
missing = ["-99", "NA"]
time_variable = "T"
response_variable = "S"
uncensored_code = 1
group_variable = "G"
title = "CODED"
mst_cutpoint = 0
time_period = "DAYS"
report_destination = "file"
report_file = "REPORT.TXT"
group_mode = "all"
overwrite = true
TOML
printf 't,s,g\n5,1,1\n-99,1,2\n7,0,1\nNA,1,2\n9,1,1\n' >CODED.CSV
"$program" --analysis coded.toml --missing=none </dev/null >transcript.txt 2>err.txt || fail "coded.toml: $(cat err.txt)"
count "Number of cases with missing values .......     2"
printf 'a,b,c\n1,"open,3\n' >CODED.CSV
"$program" --analysis coded.toml </dev/null >transcript.txt 2>err.txt
[ $? = 9 ] || fail "coded.toml on a bad CSV file: not the analysis stop"
grep -qx "coded.toml: data_file: line 2: a quoted field does not end" err.txt || fail "coded.toml: $(cat err.txt)"

# Names in either case, the file's own and the short ones; the missing
# values of the identification and the restriction variables leave their
# records out too (R: 15 records lack inst or wt.loss, and of the others
# 186 have wt.loss >= 0).
file=lung.csv
run "lung.csv\\rtime\\rStatus\\r2\\rsex\\rinst\\rYweight.l\\r0\\r3\\rT\\r0\\rDAYS\\rFREPORT.TXT\\r\\r\\r\\r\\rA\\r\\r N"
count "Number of cases with missing values .......    15"
count "Number of cases used in the analysis ......   186"
grep -q 'Variable ...........   WEIGHT.L' REPORT.TXT || fail "lung.csv: the restriction's short name"

# Refused at the question, then asked again: a file that cannot be read
# as its kind, one of 2 variables (with the notice's key), then lung.csv.
printf 'a,b,c\n1,"open,3\n' >OPEN.CSV
printf 'a,b\n1,2\n' >TWO.CSV
run 'OPEN.CSV\rTWO.CSV\r lung.csv\rTIME\rSTATUS\r2\rSEX\r\rNT\r0\rDAYS\rFREPORT.TXT\r\r\r\r\rA\r\r N'
grep -qx 'Name of Data File? OPEN.CSV' transcript.txt && grep -qx '   line 2: a quoted field does not end' transcript.txt ||
  fail "OPEN.CSV: not told"
grep -q 'Minimum is 3 and maximum is 200.' transcript.txt || fail "TWO.CSV: not told"
check sex

# 5001 records stop the pass as a plain file's do.
awk 'BEGIN { print "t,s,g"; for (i = 1; i <= 5001; i++) print i "," i % 2 "," i % 3 }' >MANY.CSV
rm -f REPORT.TXT
printf 'MANY.CSV\rT\rS\r1\rG\r\rNT\r0\rDAYS\rFREPORT.TXT\r\r\r\r\r' | "$program" >transcript.txt 2>err.txt
[ $? = 3 ] || fail "MANY.CSV: not the data stop"
grep -q 'Program not executable. Number of cases LT 5000' transcript.txt || fail "MANY.CSV: not the record stop"

# --missing: -99 is missing, NA a level of a text column (the group's).
printf 't,s,g\n5,1,NA\n-99,1,a\n7,0,a\n8,1,NA\n9,1,a\n' >CODED.CSV
run 'CODED.CSV\rT\rS\r1\rG\r\rNT\r0\rDAYS\rFREPORT.TXT\r\r\r\r\rA\r\r N' --missing=-99
count "Number of cases with missing values .......     1"
grep -q " Group NA$" REPORT.TXT && grep -q " Group a$" REPORT.TXT || fail "CODED.CSV: NA is not a level"
jq -e '.settings.missing == ["-99"]' OUT.JSON >/dev/null || fail "CODED.CSV: not --missing's values in the JSON"

# A .csv whose first line is numbers is a plain data file: the dictionary
# and the variable list are asked as ever.
printf '1,5,1,1\n2,7,0,2\n3,9,1,1\n4,4,1,2\n' >NUMBERS.CSV
run 'NUMBERS.CSV\r\r4\rID\rT\rS\rG\rYNT\rS\r1\rG\rID\rNT\r0\rDAYS\rFREPORT.TXT\r\r\r\r\rA\r\r N'
grep -q 'Name of Dictionary File?' transcript.txt || fail "NUMBERS.CSV: not read as a plain file"
count "Number of cases used in the analysis ......     4"
jq -e '.settings | has("missing") or has("variable_names") | not' OUT.JSON >/dev/null ||
  fail "NUMBERS.CSV: the settings of a file read as it comes"
exit 0
