# The start of a test of the lung files read as they come, sourced after
# scratch_lib.bash: the files copied in, and `run`, `check`, `count` and
# `lung_option_keys`.
# shellcheck disable=SC2034  # set for the script that sources this
source "$source_dir/tests/programs/dialog_keys.bash"
data=$source_dir/tests/data/import
cp "$data"/lung.* .

# lung_option_keys [NAME=KEYS]...: the run options on a lung file: TIME,
# STATUS (2 uncensored) and SEX, no case selection, the title T, no MST
# cutpoint, the period in days and the report to REPORT.TXT; other answers
# are named as for run_option_keys.
lung_option_keys() {
  run_option_keys time='TIME\r' response='STATUS\r' code='2\r' group='SEX\r' select=N title='T\r' cutpoint='0\r' \
                  period='DAYS\r' destination='FREPORT.TXT\r' "$@"
}

# run KEYS [OPTION...]: the whole run, its exports and report kept.
run() {
  local keys=$1
  shift
  rm -f REPORT.TXT OUT.CSV OUT.JSON
  printf "$keys" | "$program" --csv OUT.CSV --json OUT.JSON "$@" >transcript.txt 2>err.txt ||
    fail "$keys: exit code $?: $(cat err.txt)"
  [ ! -s err.txt ] || fail "$keys: $(cat err.txt)"
}
# check ANALYSIS...: the exports of the run just made, kept to be checked
# against R's values for its passes by check_all, all at once.
checks=()
check() {
  local kept
  kept=$(echo "$file $*" | tr ' ' -)
  cp OUT.CSV "$kept.csv"
  cp OUT.JSON "$kept.json"
  checks+=("$kept.csv,$kept.json,$(echo "$*" | tr ' ' ,)")
}
check_all() {
  python3 "$source_dir/tests/programs/import_check.py" "$data/reference.txt" "$name" "${checks[@]}" ||
    fail "not R's values"
}
count() { grep -qxF "$1" REPORT.TXT || fail "$file: no front page line '$1'"; }
