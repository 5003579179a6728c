# Ctrl-Z in an interactive job-control shell really stops the program (the
# shell takes the terminal back), and `fg` brings it back drawn: the
# question and its visible cursor are on the screen again before any key
# is pressed, and the first key typed afterwards is an answer, not a wake-up.
source "$2/tests/programs/terminal_lib.bash" "$1"

sockets+=("vertal-test-$$-jobs")
tm new-session -d -s t -x 80 -y 25 \
  env -u NO_COLOR TERM=xterm-256color PS1='SHELL> ' bash --norc --noprofile -i ||
  fail "tmux did not start"
until_true shows "SHELL>" || fail "no shell prompt"
tm send-keys -t t "cd '$2/examples' && '$program'" Enter
wait_for_question
shell_pid=$(pane '#{pane_pid}')
program_pid=
find_program() { program_pid=$(pgrep -P "$shell_pid" | head -n 1); [ -n "$program_pid" ]; }
until_true find_program || fail "no program under the shell"

state() { awk '{ print $3 }' "/proc/$program_pid/stat" 2>/dev/null; }
# The title screen's question is a field: typing into it shows what is typed.
tm send-keys -t t a
until_true shows "A_" || fail "the key before the stop did not reach the field"

tm send-keys -t t C-z
until_true eval '[ "$(state)" = T ]' || fail "Ctrl-Z did not stop the program (state $(state))"
until_true eval '[ "$(pane "#{alternate_on}")" = 0 ]' || fail "stopped, still on the alternate screen"
until_true shows "Stopped" || fail "the shell did not report the stopped job"

tm send-keys -t t fg Enter
until_true eval '[ "$(state)" != T ]' || fail "fg did not continue the program"
# No key is sent from here until the check: the redraw must come by itself.
until_true eval 'cursor_visible && [ "$(pane "#{alternate_on}")" = 1 ] && shows "A_"' ||
  fail "after fg the question and its cursor were not drawn again before a key"

tm send-keys -t t b
until_true shows "AB_" || fail "the first key after fg was not typed into the field"
tm send-keys -t t C-c
until_true eval '! kill -0 "$program_pid" 2>/dev/null' || fail "Ctrl-C did not end the program"
exit 0
