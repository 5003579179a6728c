# Keys from a file while the screen is a terminal: when they run out at the
# first question the program ends with exit code 1 and a one-line message,
# leaves its last screen readable on the main screen and gives the terminal
# back as it was.
source "$2/tests/programs/terminal_lib.bash" "$1"

: >"$work/input"
start 80 25 TERM=xterm-256color
expect_terminal_restored
[ "$(cat "$work/code")" = 1 ] || fail "exit code $(cat "$work/code") when the keys ran out"
shows "the input ended while the program was waiting for a key" || fail "no message"
last_screen=$(screen | sed -n '/SHELL BEFORE THE PROGRAM/,/input ended/p' | sed '1d;$d' | grep -c '[^ ]')
[ "$last_screen" -gt 0 ] || fail "the last screen is not on the main screen"
if screen | grep -q "Do you want additional analyses"; then
  screen | grep -q "^Do you want additional analyses with the same file? (Y/N) \[Y\]$" ||
    fail "the closing question is not shown as it was"
fi
exit 0
