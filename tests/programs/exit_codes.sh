# Every end of a scripted run and its exit code, each made by a small
# fixture: the stops with an error write one line on standard error that
# says what happened and where; the normal ends write nothing there. (The
# memory stop, code 6, is made in-process, where a reservation can fail.)
source "$2/tests/programs/scratch_lib.bash"
source "$source_dir/tests/programs/dialog_keys.bash"
fail() { echo "FAILED: $*"; echo "--- transcript:"; tail -n 15 out.txt; exit 1; }

awk 'BEGIN { print "1 6 1 1"; print "2 7 1 ABC"; print "3 8 0 2" }' >BAD.DAT
awk 'BEGIN { for (i = 1; i <= 5001; i++) print i, i % 50 + 1, i % 2, i % 2 + 1 }' >MANY.DAT
awk 'BEGIN { for (i = 1; i <= 30; i++) print i, i % 13 + 1, i % 2, i % 7 + 1 }' >SEVEN.DAT
awk 'BEGIN { for (i = 1; i <= 10; i++) print i, i + 2, 0, i % 2 + 1 }' >CENSORED.DAT
awk 'BEGIN { for (i = 1; i <= 10; i++) print i, i + 2, i % 3 == 0, i % 2 + 1 }' >GOOD.DAT
printf 'Dictionary of the data, by hand\n' >NOTES.TXT

# The dialog of a four-variable file without a dictionary: the roles, a
# report file, every default, the group mode A, the plot's key, then N.
four() {
  printf '%s\r\r4\rA\rB\rC\rD\rYN' "$1"
  printf "$(run_option_keys time='B\r' response='C\r' code='1\r' group='D\r' id='A\r' select=N title='T\r' cutpoint='10\r' \
                           period='W\r' destination='FR.TXT\r')"
  printf 'AX\rY\r N'
}

# expect CODE ERROR KEYS [OPTION...]: the run on KEYS ends with CODE and
# writes ERROR (nothing when empty) as its line on standard error.
expect() {
  local want=$1 error=$2 keys=$3
  shift 3
  rm -f R.TXT
  printf '%s' "$keys" | "$program" "$@" >out.txt 2>err.txt
  local code=$?
  [ "$code" = "$want" ] || fail "$keys: exit code $code, not $want ($(cat err.txt))"
  if [ -z "$error" ]; then
    [ ! -s err.txt ] || fail "$keys: standard error: $(cat err.txt)"
  else
    # a refused command line follows its line with the usage
    [ "$want" = 2 ] || [ "$(wc -l <err.txt)" = 1 ] || fail "$keys: not one line on standard error: $(cat err.txt)"
    head -n 1 err.txt | grep -qxF "$name: $error" || fail "$keys: standard error: $(cat err.txt)"
  fi
}

expect 0 "" "$(four GOOD.DAT)"
grep -q 'TEST STATISTICS' R.TXT || fail "GOOD.DAT: no whole report"
expect 0 "" $'\r'  # an empty data file name: the user's way out
expect 1 "the input ended while the program was waiting for a key." "GOOD.DAT"
expect 2 "unrecognized option '--frob'" "" --frob
expect 3 'record 2, variable 4 (D) of BAD.DAT: the field "ABC" is not a number' "$(four BAD.DAT)"
expect 3 "MANY.DAT has more than 5000 records (record 5001 was read)" "$(four MANY.DAT)"
expect 3 "group variable D of SEVEN.DAT has 7 distinct values; at most 6 can be groups" "$(four SEVEN.DAT)"
expect 4 "NOTES.TXT is not a dictionary file" $'GOOD.DAT\rNOTES.TXT\r'
grep -q 'That is not a dictionary file.' out.txt || fail "NOTES.TXT: the message is not on the screen"
expect 5 "the log-rank test matrix of the 2 groups of CENSORED.DAT is singular; the report written so far is kept" \
  "$(four CENSORED.DAT)" --json C.JSON
# The export keeps the pass that stopped.
jq -e '.tests.log_rank.singular and (.tests.wilcoxon.computed | not) and (.groups | length) == 2' C.JSON >/dev/null ||
  fail "CENSORED.DAT: the JSON of the stopped pass: $(cat C.JSON)"
grep -q 'SUMMARY TABLE' R.TXT || fail "CENSORED.DAT: the report before the stop was lost"

# A key record that fails while the run goes on: the run and its report are
# whole, the failure is told at the end and the code says so.
expect 7 "the key record /dev/full could not be written: it is a device" "$(four GOOD.DAT)" \
  --record /dev/full
grep -q 'TEST STATISTICS' R.TXT || fail "--record /dev/full: the report was lost"
exit 0
