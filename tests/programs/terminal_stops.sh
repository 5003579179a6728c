# The program's stops with a message, run on a terminal (a tmux pane) with
# the keys from a file: each ends with exit code 0, gives the terminal back
# as it was, and leaves its message readable on the main screen after the
# end. The singular log-rank matrix keeps the report written before it.
source "$2/tests/programs/terminal_lib.bash" "$1"

mkdir "$work/data"
cd "$work/data" || exit 1

# The dialog of a four-variable file without a dictionary: the roles, a
# report file, every default, and the group mode A.
keys() {
  printf '%s\r\r4\rA\rB\rC\rD\rYNB\rC\r1\rD\rA\rNT\r10\rW\rFR.TXT\r\r\r\r\rAX\rY\r' "$1"
}

awk 'BEGIN { print "1 6 1 1"; print "2 7 1 ABC"; print "3 8 0 2" }' >BAD.DAT
awk 'BEGIN { for (i = 1; i <= 5001; i++) print i, i % 50 + 1, i % 2, i % 2 + 1 }' >MANY.DAT
awk 'BEGIN { for (i = 1; i <= 30; i++) print i, i % 13 + 1, i % 2, i % 7 + 1 }' >SEVEN.DAT
awk 'BEGIN { for (i = 1; i <= 10; i++) print i, i + 2, 0, i % 2 + 1 }' >CENSORED.DAT

# stop FILE MESSAGE...: the run on FILE ends with the messages on the screen.
stop() {
  local file=$1 message
  shift
  rm -f R.TXT
  keys "$file" >"$work/input"
  start 80 30 TERM=xterm-256color  # room for the shell's line above the last screen
  expect_terminal_restored
  [ "$(cat "$work/code")" = 0 ] || fail "$file: exit code $(cat "$work/code")"
  for message in "$@"; do
    screen | sed -n '/SHELL BEFORE THE PROGRAM/,/PROGRAM ENDED/p' | grep -qF -- "$message" ||
      fail "$file: '$message' is not on the screen after the end"
  done
}

stop BAD.DAT "ERROR DETECTED IN RECORD    2 VARIABLE          D" "This field shoud be numerical"
stop MANY.DAT "Program not executable. Number of cases LT 5000"
stop SEVEN.DAT " Variable D has 7 distinct values:" "Program not executable. Maximum is 6 categories."
stop CENSORED.DAT "ERROR - MATRIX IS SINGULAR"
grep -q 'SUMMARY TABLE' R.TXT || fail "CENSORED.DAT: the report before the stop was lost"
grep -q 'TEST STATISTICS' R.TXT && fail "CENSORED.DAT: the test block was begun"
exit 0
