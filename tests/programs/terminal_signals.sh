# Killing the program in the middle of a question (SIGINT, SIGTERM, SIGHUP,
# or Ctrl-C typed) leaves the terminal usable: the modes it had (echo, line
# mode), a visible cursor, the main screen with what it showed before; the
# program dies of the signal. So does an output pipe that closes. Suspended,
# it gives the terminal back too, and takes it again when continued.
source "$2/tests/programs/terminal_lib.bash" "$1"

question() {
  if [ "$1" = dumb ]; then wait_for_transcript_prompt; else wait_for_question; fi
}

for terminal in xterm-256color dumb; do
  for signal in INT TERM HUP key; do
    start_recorded 80 25 TERM=$terminal
    question $terminal
    tm send-keys -t t a  # typed into a field, or ignored by a choice
    if [ $signal = key ]; then
      tm send-keys -t t C-c
      number=2
    else
      kill -s $signal "$(cat "$work/pid")"
      number=$(kill -l $signal)
    fi
    expect_terminal_restored
    [ "$(cat "$work/code")" = $((128 + number)) ] ||
      fail "$terminal, $signal: exit code $(cat "$work/code"), not death by the signal"
  done
done

# Output into a pipe that closes (vertal | head): the next write ends the
# program, and the keyboard is given back as it was.
launch=(bash -c '"$0" | head -c 1 >/dev/null')
start 80 25 TERM=xterm-256color
launch=()
until_true test -s "$work/pid" || fail "the program did not start"
for attempt in 1 2 3 4 5; do
  tm send-keys -t t y Enter  # an answer that makes the program write
  until_true program_ended && break
done
expect_terminal_restored

start 80 25 TERM=xterm-256color
wait_for_question
pane_modes | grep -q -- '-icanon' || fail "the terminal is not in raw mode while reading"
kill -s TSTP "$(cat "$work/pid")"
until_true eval '[ "$(pane "#{alternate_on}")" = 0 ]' || fail "suspended, still on the alternate screen"
pane_modes | grep -qE '(^| )icanon( |$)' || fail "suspended, line mode is off"
pane_modes | grep -qE '(^| )echo( |$)' || fail "suspended, echo is off"
cursor_visible || fail "suspended, the cursor is hidden"
kill -s CONT "$(cat "$work/pid")"
wait_for_question
pane_modes | grep -q -- '-icanon' || fail "continued, the terminal is not in raw mode"
[ -n "$(screen | sed -n "$(($(pane '#{cursor_y}') + 1))p")" ] ||
  fail "continued, the question was not drawn again"
tm send-keys -t t C-c
expect_terminal_restored
exit 0
