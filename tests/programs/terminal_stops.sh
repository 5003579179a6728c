# The program's stops with a message, run on a terminal (a tmux pane) with
# the keys from a file: each ends with its own exit code, gives the terminal
# back as it was, leaves its message readable on the main screen after the
# end and writes one line below it on standard error. The singular log-rank
# matrix keeps the report written before it.
source "$2/tests/programs/terminal_lib.bash" "$1"
source "$2/tests/programs/dialog_keys.bash"

mkdir "$work/data"
cd "$work/data" || exit 1

# The dialog of a four-variable file without a dictionary: the roles, a
# report file, every default, and the group mode A.
keys() {
  printf '%s\r\r4\rA\rB\rC\rD\rYN' "$1"
  printf "$(run_option_keys time='B\r' response='C\r' code='1\r' group='D\r' id='A\r' select=N title='T\r' cutpoint='10\r' \
                           period='W\r' destination='FR.TXT\r')"
  printf 'AX\rY\r'
}

awk 'BEGIN { print "1 6 1 1"; print "2 7 1 ABC"; print "3 8 0 2" }' >BAD.DAT
awk 'BEGIN { for (i = 1; i <= 5001; i++) print i, i % 50 + 1, i % 2, i % 2 + 1 }' >MANY.DAT
awk 'BEGIN { for (i = 1; i <= 30; i++) print i, i % 13 + 1, i % 2, i % 7 + 1 }' >SEVEN.DAT
awk 'BEGIN { for (i = 1; i <= 10; i++) print i, i + 2, 0, i % 2 + 1 }' >CENSORED.DAT

# stop CODE FILE ERROR MESSAGE...: the run on FILE ends with exit code CODE,
# the messages on the screen and the line ERROR on standard error.
stop() {
  local want=$1 file=$2 error=$3 message
  shift 3
  rm -f R.TXT
  keys "$file" >"$work/input"
  start 80 30 TERM=xterm-256color  # room for the shell's line above the last screen
  expect_terminal_restored
  [ "$(cat "$work/code")" = "$want" ] || fail "$file: exit code $(cat "$work/code"), not $want"
  tm capture-pane -p -J -t t | sed -n '/SHELL BEFORE THE PROGRAM/,/PROGRAM ENDED/p' |
    grep -qxF -- "$(basename "$program"): $error" ||
    fail "$file: no line '$error' after the end"
  for message in "$@"; do
    screen | sed -n '/SHELL BEFORE THE PROGRAM/,/PROGRAM ENDED/p' | grep -qF -- "$message" ||
      fail "$file: '$message' is not on the screen after the end"
  done
}

stop 3 BAD.DAT 'record 2, variable 4 (D) of BAD.DAT: the field "ABC" is not a number' \
  "ERROR DETECTED IN RECORD    2 VARIABLE          D" "This field shoud be numerical"
stop 3 MANY.DAT "MANY.DAT has more than 5000 records (record 5001 was read)" \
  "Program not executable. Number of cases LT 5000"
stop 3 SEVEN.DAT "group variable D of SEVEN.DAT has 7 distinct values; at most 6 can be groups" \
  " Variable D has 7 distinct values:" "Program not executable. Maximum is 6 categories."
stop 5 CENSORED.DAT "the log-rank test matrix of the 2 groups of CENSORED.DAT is singular; the report written so far is kept" \
  "ERROR - MATRIX IS SINGULAR"
grep -q 'SUMMARY TABLE' R.TXT || fail "CENSORED.DAT: the report before the stop was lost"
grep -q 'TEST STATISTICS' R.TXT && fail "CENSORED.DAT: the test block was begun"
exit 0
