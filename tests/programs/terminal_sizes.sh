# Terminal sizes: a terminal smaller than 80 x 25 gets a clear message until
# it is enlarged (keys typed meanwhile are dropped, keys from a file are
# not); one of 43 rows or more gets the 43-row window (so it asks for 43
# rows when shrunk below them), one of 25 to 42 rows the 25-row one. The
# plot keeps the same rule: shrunk, it gives way to the message and a key
# typed meanwhile does not end it; enlarged, it is shown again.
source "$2/tests/programs/terminal_lib.bash" "$1"
source "$2/tests/programs/dialog_keys.bash"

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

# The example analysis up to its plot, in character cells.
mkdir "$work/data"
cp "$2/examples/leukemia.dat" "$2/examples/LEUKEMIA.DIC" "$work/data"
cd "$work/data" || exit 1
analysis=$(printf 'LEUKEMIA.DAT\rLEUKEMIA.DIC\r%bA6-MP\rPLACEBO\r' \
  "$(run_option_keys time='WEEKS\r' response='RELAPSE\r' code='1\r' group='DRUG\r' id='PATIENT\r' select=N title='TITLE\r' \
                     cutpoint='20\r' period='WEEKS\r' destination='FREPORT.TXT\r')")  # the keys typed, for tmux
braille_shown() { tm capture-pane -p -t t | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; }
closing='Do you want additional analyses with the same file? (Y/N) [Y]'
start 80 25 TERM=xterm-256color DISPLAY= WAYLAND_DISPLAY= VERTAL_GRAPHICS=cells
wait_for_question
tm send-keys -t t -l "$analysis"
until_true braille_shown || fail "no plot in cells"
tm resize-window -t t -x 70 -y 20
until_true too_small 25 || fail "the plot on a 70 x 20 terminal shows no size message"
braille_shown && fail "the plot is still drawn, cropped, on a 70 x 20 terminal"
tm send-keys -t t x
sleep 0.2  # give a key wrongly taken the time to end the plot
tm resize-window -t t -x 80 -y 25
until_true braille_shown || fail "the plot did not come back when the terminal was enlarged"
shows "$closing" && fail "the key typed on the small terminal ended the plot"
tm send-keys -t t x
until_true shows "$closing" || fail "no closing question after the plot's key"
tm send-keys -t t N
expect_terminal_restored
exit 0
