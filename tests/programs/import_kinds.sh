# Files read as they come, named at "Name of Data File?": each kind of the
# lung test files (made by tests/data/import/make_import_files.R and .sh;
# the SPSS portable file has the short names as its own) goes
# straight to the role questions, and gives R's steps, counts and log-rank
# statistic (tests/data/import/reference.txt) for the two sexes, and for
# the four ECOG scores, where the record whose score is missing is left
# out and counted on the front page. The text levels and value labels are
# the code tables and the default group labels. Then the same from an
# analysis file a kind.
source "$2/tests/programs/scratch_lib.bash"
source "$source_dir/tests/programs/import_lib.bash"

for kind in csv tsv dta sav zsav por xpt sas7bdat; do
  file=lung.$kind
  ecog=PH_ECOG karno='^pat.karno$'
  case $kind in csv|tsv) ecog=PH.ECOG ;; por) karno='^PAT_KARN$' ;; esac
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
  jq -e --arg karno "$karno" '.settings.cases_with_missing_values == 0 and
         (.settings.variable_names[7] | .short_name == "PAT_KARN" or .short_name == "PAT.KARN") and
         (.settings.variable_names[7].name | test($karno))' OUT.JSON >/dev/null ||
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
for kind in csv tsv dta sav zsav por xpt sas7bdat; do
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

check_all
exit 0
