# A terminal without colour (NO_COLOR set, or a monochrome terminal type)
# gets the monochrome rendering: no colour at all, the field bright, the
# title box normal. An empty NO_COLOR does not count.
source "$2/tests/programs/terminal_lib.bash" "$1"

for setting in NO_COLOR=1 TERM=xterm-mono; do
  start 80 25 TERM=xterm-256color "$setting"
  wait_for_question
  ! has_colours || fail "$setting: colours on a monochrome screen"
  row=$(($(pane '#{cursor_y}') + 1))
  field=$(colour_text "$(screen_line $((row - 1)))" bold)
  [[ $field == *_* || $field == *\[?\] ]] || fail "$setting: the field is not bright ('$field')"
  if screen | head -1 | grep -q '╔'; then
    bright=$(colour_text "$(screen_line 0)" bold)
    [ -z "${bright// /}" ] || fail "$setting: the title box is bright"
  fi
  tm send-keys -t t C-c
  expect_terminal_restored
done

start 80 25 TERM=xterm-256color NO_COLOR=
wait_for_question
has_colours || fail "an empty NO_COLOR turned the colours off"
exit 0
