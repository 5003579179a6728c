# On a colour terminal the first question shows its field (or choice) in the
# field colour, bright yellow, behind a prompt in white, with a visible
# cursor on the alternate screen; the closing question answered with N ends
# the program and gives the terminal back as it was.
source "$2/tests/programs/terminal_lib.bash" "$1"

start 80 25 TERM=xterm-256color
wait_for_question
row=$(($(pane '#{cursor_y}') + 1))
line=$(screen_line $((row - 1)))
field=$(colour_text "$line" 93)
[ -n "$field" ] || fail "nothing in the field colour on the question's row"
[[ $field == *_* || $field =~ ^\[.\]$ ]] || fail "the field colour holds '$field', not a field or a choice"
[ -n "$(colour_text "$line" 97)" ] || fail "the prompt is not in white"

if shows "Do you want additional analyses with the same file? (Y/N) [Y]"; then
  tm send-keys -t t n
  expect_terminal_restored
  [ "$(cat "$work/code")" = 0 ] || fail "exit code $(cat "$work/code") after N"
fi
exit 0
