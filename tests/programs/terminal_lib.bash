# Helpers for the terminal_*.sh tests: they run the program in a detached
# tmux pane of a private server and look at what the pane shows.
# Sourced with the program's path in $1; exits 77 when tmux is missing.
set -u
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed"; exit 77; }

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
sockets=()

tm() { tmux -L "${sockets[-1]}" -f /dev/null "$@"; }
finish() {
  local socket
  for socket in "${sockets[@]}"; do tmux -L "$socket" kill-server >/dev/null 2>&1; done
  rm -rf "$work"
}
trap finish EXIT

fail() {
  echo "FAILED: $*"
  echo "--- the pane:"
  tm capture-pane -p -t t 2>/dev/null
  exit 1
}

# The wrapper notes the terminal modes, runs the program (its pid in
# $work/pid; its input the terminal, or $work/input when there is one), then notes its exit code and the modes again, and stays open.
cat >"$work/run" <<EOF
#!/bin/bash
stty -g >"$work/modes.before"
trap : INT QUIT
echo "SHELL BEFORE THE PROGRAM"
while [ -e "$work/gate" ] && [ ! -e "$work/go" ]; do sleep 0.01; done
input=/dev/tty
[ -e "$work/input" ] && input="$work/input"
bash -c 'echo \$\$ >"\$0"; input=\$1; shift; exec "\$@" <"\$input"' "$work/pid" "\$input" "\$@"
echo \$? >"$work/code"
stty -g >"$work/modes.after"
stty -a >"$work/modes.all"
echo "PROGRAM ENDED"
read -r _
EOF
chmod +x "$work/run"

# start COLUMNS ROWS [VAR=value...]: the program in a fresh pane, with the
# environment given (NO_COLOR is unset unless given). A command in the
# array `launch` runs the program (its path the last argument) instead.
launch=()
start() {
  local columns=$1 rows=$2
  shift 2
  rm -f "$work/pid" "$work/code"
  [ ${#sockets[@]} = 0 ] || tm kill-server >/dev/null 2>&1
  sockets+=("vertal-test-$$-${#sockets[@]}")
  tm new-session -d -s t -x "$columns" -y "$rows" \
    env -u NO_COLOR "$@" "$work/run" "${launch[@]}" "$program" || fail "tmux did not start"
}

# start_recorded COLUMNS ROWS [VAR=value...]: as start, with every byte the
# program writes recorded in $work/output.
start_recorded() {
  rm -f "$work/go" "$work/output"
  touch "$work/gate" "$work/output"
  start "$@"
  tm pipe-pane -O -t t "cat >>'$work/output'"
  touch "$work/go"
  rm -f "$work/gate"
}

pane() { tm display -p -t t "$1"; }
screen() { tm capture-pane -p -t t; }
screen_line() { tm capture-pane -p -e -t t -S "$1" -E "$1"; }

# until COMMAND...: polls (every 20 ms, for at most 20 s) until it succeeds.
# A pass is quick; the long limit is for a loaded machine or a sanitizer build.
until_true() {
  local i
  for ((i = 0; i < 1000; i++)); do
    "$@" && return 0
    sleep 0.02
  done
  return 1
}

shows() { tm capture-pane -p -J -t t | grep -qF -- "$1"; }
cursor_visible() { [ "$(pane '#{cursor_flag}')" = 1 ]; }
program_ended() { [ -s "$work/code" ] && shows "PROGRAM ENDED"; }

# A field or a choice is being read: the cursor is visible on the
# alternate screen.
wait_for_question() {
  until_true eval 'cursor_visible && [ "$(pane "#{alternate_on}")" = 1 ]' ||
    fail "no question with a visible cursor"
}

# The plain transcript (after start_recorded) waits at a prompt: its last
# byte is the blank that ends every prompt.
wait_for_transcript_prompt() {
  until_true eval '[ -s "$work/output" ] && [ "$(tail -c 1 "$work/output")" = " " ]' ||
    fail "no prompt in the transcript"
}

# The pane's terminal modes as the program has them now.
pane_modes() { stty -a -F "$(pane '#{pane_tty}')"; }

# The terminal is as the shell left it: same modes (echo and line mode
# among them), main screen, visible cursor.
expect_terminal_restored() {
  until_true program_ended || fail "the program did not end"
  cmp -s "$work/modes.before" "$work/modes.after" ||
    fail "terminal modes not restored: $(cat "$work/modes.all")"
  grep -qE '(^| )icanon( |$)' "$work/modes.all" || fail "line mode is off"
  grep -qE '(^| )echo( |$)' "$work/modes.all" || fail "echo is off"
  [ "$(pane '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
  cursor_visible || fail "the cursor is hidden"
  shows "SHELL BEFORE THE PROGRAM" || fail "the main screen lost its text"
}

# colour_text LINE ATTRIBUTE: the characters of a captured line (with its
# SGR sequences) drawn with ATTRIBUTE: a foreground number such as 93, or
# bold, reverse, blink, plain (none of the three).
colour_text() {
  local rest=$1 want=$2 fg=39 bold=0 reverse=0 blink=0 out='' code
  local sgr=$'^\e\\[([0-9;]*)m(.*)$'
  while [ -n "$rest" ]; do
    if [[ $rest =~ $sgr ]]; then
      rest=${BASH_REMATCH[2]}
      for code in ${BASH_REMATCH[1]//;/ } ; do
        case $code in
          0) fg=39 bold=0 reverse=0 blink=0 ;;
          1) bold=1 ;; 22) bold=0 ;;
          5) blink=1 ;; 25) blink=0 ;;
          7) reverse=1 ;; 27) reverse=0 ;;
          3[0-79] | 9[0-7]) fg=$code ;;
        esac
      done
      [ -z "${BASH_REMATCH[1]}" ] && fg=39 bold=0 reverse=0 blink=0
      continue
    fi
    local take=0
    case $want in
      bold) take=$bold ;;
      reverse) take=$reverse ;;
      blink) take=$blink ;;
      plain) [ $((bold + reverse + blink)) = 0 ] && take=1 ;;
      *) [ "$fg" = "$want" ] && take=1 ;;
    esac
    [ "$take" = 1 ] && out+=${rest:0:1}
    rest=${rest:1}
  done
  printf '%s' "$out"
}

# Any colour (foreground or background) in the pane.
has_colours() {
  tm capture-pane -p -e -t t | grep -qE $'\e\\[([0-9;]*;)?(3[0-7]|4[0-7]|9[0-7]|10[0-7]|38|48)(;[0-9;]*)?m'
}
