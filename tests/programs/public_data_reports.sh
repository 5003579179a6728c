# Whole runs on public survival data sets (exported from R's survival
# package by tests/data/public/export.R), each a first pass with a typed
# variable list and its report to a file:
#   aml          two groups, every time value, cutpoint 30;
#   veteran_cell four cell types, every time value, cutpoint 100;
#   veteran_trt  two treatments among the cases with KARNO >= 50, at
#                chosen times (one before every time, one beyond the last);
#   lung         two sexes, uncensored code 2, an identification variable,
#                several pages;
#   ovarian      two residual-disease groups at chosen times.
# The estimates, medians and log-rank statistics were checked against R's
# survfit and survdiff; the standard errors of the mean survival time are
# R's se(rmean) times sqrt(d/(d - 1)). Where S is exactly 0.75 after day 44
# of the TEST group in veteran_trt, R's quantile takes the midpoint 47.5 to
# the next failure; the programs take the failure that reaches the level.
# Each report, its date and time masked, must equal the reviewed golden of
# this program. Run as vertal87, the script also runs vertal and checks
# that the two reports differ only in the identity line and in numbers one
# unit apart in their last printed digit.
# VERTAL_UPDATE_GOLDEN=1 writes the golden files instead (read them before
# committing them).
source "$2/tests/programs/scratch_lib.bash"
source "$source_dir/tests/programs/report_compare.bash"

# quoted WORD...: the words as a TOML list of texts; numbers WORD...: of numbers.
quoted() { local w out=; for w in "$@"; do out+="${out:+, }\"$w\""; done; echo "[$out]"; }
numbers() { local IFS=,; echo "[$*]"; }
relations=(none = "<>" ">=" "<=" "<" ">")

# answers WORD...: the words typed, each ended with Enter ("-" an empty answer).
answers() {
  local word
  for word in "$@"; do
    [ "$word" = - ] && word=
    printf '%s\\r' "$word"
  done
}

# One run a line: its name | data file | the typed variable list (no
# dictionary read, none saved) | time, response, failure code, group and
# identification variables | the selection's variable, value and relation
# ("-" none) | title | cutpoint | period | the chosen time values ("-"
# every one) | the groups. The report goes to FREPORT.TXT, the plot options
# are kept, and the plot's key and the closing "N" end the run. Each run is
# also written as the analysis file of the same answers.
declare -A data keys analysis
runs=
# shellcheck disable=SC2086  # the lists are words
while IFS='|' read -r r file variables roles selection title cutpoint period times groups; do
  data[$r]=$file
  keys[$r]="\\r$(answers "$(wc -w <<<"$variables")" $variables)YN$(answers $roles)"
  if [ "$selection" = - ]; then keys[$r]+=N; else keys[$r]+="Y$(answers $selection)"; fi
  keys[$r]+="$(answers "$title" "$cutpoint" "$period" FREPORT.TXT - -)"
  if [ "$times" = - ]; then keys[$r]+='\r\r'; else keys[$r]+="N$(answers "$(wc -w <<<"$times")" $times)\\r"; fi
  keys[$r]+="A$(answers $groups) N"
  read -r time response code group id <<<"$roles"
  analysis[$r]="data_file = \"$file\"
variables = $(quoted $variables)
save_dictionary = false
time_variable = \"$time\"
response_variable = \"$response\"
uncensored_code = $code
group_variable = \"$group\"
title = \"$title\"
mst_cutpoint = $cutpoint
time_period = \"$period\"
report_destination = \"file\"
report_file = \"REPORT.TXT\"
group_mode = \"all\"
labels = $(quoted $groups)
"
  [ "$id" = - ] || analysis[$r]+="id_variable = \"$id\"
"
  if [ "$selection" != - ]; then
    read -r variable value relation <<<"$selection"
    analysis[$r]+="restriction = {variable = \"$variable\", relation = \"${relations[$relation]}\", value = $value}
"
  fi
  [ "$times" = - ] || analysis[$r]+="chosen_times = $(numbers $times)
"
  runs+=" $r"
done <<'RUNS'
aml|AML.DAT|TIME STATUS X|TIME STATUS 1 X -|-|AML MAINTENANCE|30|WEEKS|-|MAINT NONMAINT
veteran_cell|VETERAN.DAT|TRT CELL TIME STATUS KARNO AGE|TIME STATUS 1 CELL -|-|VETERANS LUNG CANCER BY CELL TYPE|100|DAYS|-|SQUAMOUS SMALL ADENO LARGE
veteran_trt|VETERAN.DAT|TRT CELL TIME STATUS KARNO AGE|TIME STATUS 1 TRT -|KARNO 50 3|VETERANS KARNOFSKY 50 OR MORE|0|DAYS|0.5 30 100 250 1000|STANDARD TEST
lung|LUNG.DAT|ID TIME STATUS SEX AGE|TIME STATUS 2 SEX ID|-|NCCTG ADVANCED LUNG CANCER|365|DAYS|-|MALE FEMALE
ovarian|OVARIAN.DAT|FUTIME FUSTAT AGE RESID RX ECOG|FUTIME FUSTAT 1 RESID -|-|OVARIAN CANCER BY RESIDUAL DISEASE|500|DAYS|100 365 638 1500|NO YES
RUNS

# run PROGRAM RUN DIRECTORY [KEYS OPTION...]: the run's whole dialog (or
# KEYS) in a fresh directory holding its data file; the report is left in
# DIRECTORY/REPORT.masked.
run() {
  mkdir -p "$3"
  cp "$source_dir/tests/data/public/${data[$2]}" "$3"
  whole_run "$1" "$3" 1 "${4-${data[$2]}\\r${keys[$2]}}" "${@:5}"
  [ -s "$3/REPORT.TXT" ] || fail "$2 on $(basename "$1"): no report"
  mask "$3/REPORT.TXT" >"$3/REPORT.masked"
}

# Each run typed, its answers saved; as its analysis file, with no key at
# all, also with a record limit above the default; and its saved answers
# run again: the same report each time.
for r in $runs; do
  run "$program" "$r" "$work/$name/$r" "${data[$r]}\\r${keys[$r]}" --save-analysis "$work/$r.saved.toml"
  against_build_golden "$work/$name/$r/REPORT.masked" "public_$r" "$name" "the $r report"
  printf '%s' "${analysis[$r]}" >"$work/$r.toml"
  run "$program" "$r" "$work/file/$r" "" --analysis "$work/$r.toml"
  against_build_golden "$work/file/$r/REPORT.masked" "public_$r" "$name" "the $r report of its analysis file"
  run "$program" "$r" "$work/limit/$r" "" --analysis "$work/$r.toml" --max-records 10000
  against_build_golden "$work/limit/$r/REPORT.masked" "public_$r" "$name" "the $r report with --max-records 10000"
  run "$program" "$r" "$work/saved/$r" "" --analysis "$work/$r.saved.toml"
  against_build_golden "$work/saved/$r/REPORT.masked" "public_$r" "$name" "the $r report of its saved analysis"
done

# The comparison of the two builds, once: from the vertal87 run.
[ "$name" = vertal87 ] || exit 0
other="$(dirname "$program")/vertal"
[ -x "$other" ] || fail "no vertal beside vertal87"
for r in $runs; do
  run "$other" "$r" "$work/vertal/$r"
  compare_builds "the $r report" "$work/vertal87/$r/REPORT.masked" "$work/vertal/$r/REPORT.masked"
done
exit 0
