# Whole analyses of the example data typed into a terminal (a tmux pane).
# 1. With the plot in character cells (chosen, and found by itself in a
#    pane without a display server): the plot on the screen is the reviewed
#    cell rendering; a key brings back the closing question on a restored
#    screen (the title box and the question in their colours, no braille
#    left); N ends with exit code 0 and the terminal as it was.
# 2. With graphics switched off, two analyses in a row: each plot step shows
#    "Graphics error: ", beeps once and waits for a key, and the loop goes
#    on to the closing question and the next pass.
# 3. The report on the screen: nine screen pages, each held by the MORE box
#    in its colours until a key, every page after the first beginning with
#    the header line (without date and page) and the title; then the plot.
source "$2/tests/programs/terminal_lib.bash" "$1"
source "$2/tests/programs/dialog_keys.bash"
source_dir=$(cd "$2" && pwd)

build=87
[ "$(basename "$program")" = vertal ] && build=48
expected_plot=$(cat "$source_dir/tests/golden/survival_plot_leukemia_cells_$build.txt")

mkdir "$work/data"
cp "$source_dir/examples/leukemia.dat" "$source_dir/examples/LEUKEMIA.DIC" "$work/data"
cd "$work/data" || exit 1

# The keys typed, not printf's escapes: tmux sends them as they stand.
first_pass=$(printf 'LEUKEMIA.DAT\rLEUKEMIA.DIC\r%bA6-MP\r' \
  "$(run_option_keys time='WEEKS\r' response='RELAPSE\r' code='1\r' group='DRUG\r' id='PATIENT\r' select=N \
                     title='6-MP VERSUS PLACEBO IN ACUTE LEUKEMIA\r' cutpoint='20\r' period='WEEKS\r' \
                     destination='FREPORT.TXT\r')")
# Every answer kept; the report file overwritten.
later_pass=$(printf '%bA6-MP\r' "$(run_option_keys destination='\rREPORT.TXT\rY')")
last_label=$'PLACEBO\r'
closing='Do you want additional analyses with the same file? (Y/N) [Y]'

type_keys() { tm send-keys -t t -l "$1"; }
plot_shown() { [ "$(screen)" = "$expected_plot" ]; }
braille_left() { screen | LC_ALL=C grep -q $'\xe2[\xa0-\xa3]'; }
row_of() { screen | grep -nF -- "$1" | head -n 1 | cut -d: -f1; }

for graphics in cells auto; do
  rm -f REPORT.TXT
  start 80 25 TERM=xterm-256color DISPLAY= WAYLAND_DISPLAY= VERTAL_GRAPHICS=$graphics
  wait_for_question
  type_keys "$first_pass$last_label"
  until_true plot_shown || fail "$graphics: the plot is not the cell rendering of the example data"
  cursor_visible && fail "$graphics: the cursor shows over the plot"
  tm send-keys -t t x
  until_true shows "$closing" || fail "$graphics: no closing question after the plot's key"
  braille_left && fail "$graphics: braille left on the screen after the plot"
  [ "$(colour_text "$(screen_line 0)" 32)" = "╔═══════════════════════╗" ] ||
    fail "$graphics: the title box's top is not green"
  [ "$(colour_text "$(screen_line 1)" 32)" = "║      V E R T A L      ║" ] ||
    fail "$graphics: the title box is not green"
  row=$(row_of "$closing")
  line=$(screen_line $((row - 1)))
  [ "$(colour_text "$line" 97)" = "Do you want additional analyses with the same file? (Y/N) " ] ||
    fail "$graphics: the question is not in white"
  [ "$(colour_text "$line" 93)" = "[Y]" ] || fail "$graphics: the choice is not in the field colour"
  cursor_visible || fail "$graphics: no cursor at the closing question"
  tm send-keys -t t N
  expect_terminal_restored
  [ "$(cat "$work/code")" = 0 ] || fail "$graphics: exit code $(cat "$work/code") after N"
  grep -q 'GENERALIZED WILCOXON (BRESLOW)' REPORT.TXT || fail "$graphics: the report is not complete"
done

recording_settled() {
  local size
  size=$(stat -c %s "$work/output")
  sleep 0.05
  [ "$(stat -c %s "$work/output")" = "$size" ]
}
bells() { LC_ALL=C tr -cd '\a' <"$work/output" | wc -c; }
graphics_error='Graphics error: Graphics switched off by VERTAL_GRAPHICS=off'

# plot_step_off PASS: the last label typed, the plot step's message and its
# one beep; a key goes on to the closing question.
plot_step_off() {
  until_true shows "Label for category :     2.000" || fail "pass $1: no second label question"
  # The program waits for the label: once the recording stops growing it
  # holds every bell of the dialog so far.
  until_true recording_settled || fail "pass $1: the recording does not settle"
  local before
  before=$(bells)
  type_keys "$last_label"
  until_true shows "$graphics_error" || fail "pass $1: no graphics error"
  until_true eval '[ "$(bells)" -gt "$before" ]' || fail "pass $1: no beep with the graphics error"
  braille_left && fail "pass $1: braille on the screen with graphics off"
  tm send-keys -t t x
  until_true shows "$closing" || fail "pass $1: the loop did not go on to the closing question"
  [ "$(bells)" = $((before + 1)) ] || fail "pass $1: $(($(bells) - before)) beeps, not one"
}

rm -f REPORT.TXT
start_recorded 80 25 TERM=xterm-256color DISPLAY= WAYLAND_DISPLAY= VERTAL_GRAPHICS=off
wait_for_question
type_keys "$first_pass"
plot_step_off 1
grep -q 'GENERALIZED WILCOXON (BRESLOW)' REPORT.TXT || fail "pass 1: the report is not complete"
type_keys $'\r'
wait_for_question
type_keys "$later_pass"
plot_step_off 2
grep -q 'GENERALIZED WILCOXON (BRESLOW)' REPORT.TXT || fail "pass 2: the report is not complete"
[ "$(grep -c '^TITLE: ' REPORT.TXT)" = 1 ] || fail "pass 2: the report file was not overwritten"
tm send-keys -t t N
expect_terminal_restored
[ "$(cat "$work/code")" = 0 ] || fail "graphics off: exit code $(cat "$work/code") after N"

# The screen as it stays: the same in two captures 50 ms apart.
settled_screen() {
  local first
  first=$(tm capture-pane -p -e -t t)
  sleep 0.05
  [ "$(tm capture-pane -p -e -t t)" = "$first" ]
}
more_box=$'\e[37m\e[42m     MORE    '
header='VERTAL - KAPLAN-MEIER PRODUCT-LIMIT ESTIMATES OF S(t) - Release 11/88'
title='6-MP VERSUS PLACEBO IN ACUTE LEUKEMIA'
screen_pass=${first_pass/"FREPORT.TXT"$'\r'/S}
pages=()
start 80 25 TERM=xterm-256color DISPLAY= WAYLAND_DISPLAY= VERTAL_GRAPHICS=cells
wait_for_question
type_keys "$screen_pass$last_label"
previous=''
until plot_shown; do
  until_true eval '[ "$(screen)" != "$previous" ] && settled_screen' || fail "screen page $((${#pages[@]} + 1)) does not settle"
  plot_shown && break
  [[ "$(screen_line 0)" == *"$more_box"* ]] || fail "screen page $((${#pages[@]} + 1)) is not held by the MORE box"
  previous=$(screen)
  pages+=("$previous")
  [ ${#pages[@]} -le 9 ] || fail "more than nine screen pages"
  tm send-keys -t t x
done
[ ${#pages[@]} = 9 ] || fail "${#pages[@]} screen pages, not nine"
[ "$(sed -n 2p <<<"${pages[0]}")" = 'VARIABLES PRESENT IN FILE ARE' ] || fail "the front page does not begin with the variables"
for ((page = 1; page < 9; page++)); do
  [ "$(sed -n 2p <<<"${pages[page]}")" = "$header" ] || fail "screen page $((page + 1)) has no header line"
  [[ "$(sed -n 3p <<<"${pages[page]}")" == "$title"* ]] || fail "screen page $((page + 1)) has no title line"
done
grep -q 'Group 6-MP' <<<"${pages[2]}" || fail "the third screen page is not the table of 6-MP"
grep -q 'Group PLACEBO' <<<"${pages[5]}" || fail "the sixth screen page is not the table of PLACEBO"
grep -q 'GENERALIZED WILCOXON (BRESLOW)' <<<"${pages[8]}" || fail "the last screen page lacks the tests"
tm send-keys -t t x
until_true shows "$closing" || fail "screen report: no closing question after the plot"
tm send-keys -t t N
expect_terminal_restored
[ "$(cat "$work/code")" = 0 ] || fail "screen report: exit code $(cat "$work/code") after N"
exit 0
