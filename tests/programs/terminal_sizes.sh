# Terminal sizes: a terminal smaller than 80 x 25 gets a clear message until
# it is enlarged (keys typed meanwhile are dropped, keys from a file are
# not); one of 43 rows or more gets the 43-row window (so it asks for 43
# rows when shrunk below them), one of 25 to 42 rows the 25-row one.
source "$2/tests/programs/terminal_lib.bash" "$1"

too_small() { shows "needs a terminal of at least 80 columns and $1 rows"; }

start 70 20 TERM=xterm-256color
until_true too_small 25 || fail "no message on a 70 x 20 terminal"
shows "this one has 70 columns and 20 rows" || fail "the message does not give the size"
! cursor_visible || fail "a visible cursor on the message"
tm resize-window -t t -x 80 -y 25
wait_for_question
! too_small 25 || fail "the message stayed after enlarging"
closing_first=no
shows "Do you want additional analyses with the same file? (Y/N) [Y]" && closing_first=yes

start 80 50 TERM=xterm-256color
wait_for_question
tm resize-window -t t -x 80 -y 30
until_true too_small 43 || fail "a 50-row terminal did not get the 43-row window"
tm resize-window -t t -x 80 -y 43
wait_for_question
! too_small 43 || fail "the message stayed at 43 rows"

start 80 42 TERM=xterm-256color
wait_for_question
tm resize-window -t t -x 80 -y 25
sleep 0.1  # the redraw on a resize is immediate; give a wrong message the time to appear
! too_small 25 && ! too_small 43 || fail "a 42-row terminal did not get the 25-row window"
wait_for_question
tm send-keys -t t C-c
expect_terminal_restored

# Keys from a file are answers even while the terminal is too small.
if [ $closing_first = yes ]; then
  printf 'n' >"$work/input"
  start 70 20 TERM=xterm-256color
  expect_terminal_restored
  [ "$(cat "$work/code")" = 0 ] || fail "the answer from the file was dropped on a small terminal"
fi
exit 0
