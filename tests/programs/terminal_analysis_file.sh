# An analysis file at a terminal: the question the file does not answer
# (the title) is asked as usual, and in the second pass it offers the
# answer typed in the first; every other answer comes from the file, the
# plot waits for its key as in any terminal run, and the closing question
# is the file's (two passes, then the end).
source "$2/tests/programs/terminal_lib.bash" "$1"

data=$work/data
mkdir "$data"
cp "$2/examples/leukemia.dat" "$2/examples/LEUKEMIA.DIC" "$data"
grep -v '^title = ' "$2/examples/leukemia.toml" >"$data/a.toml"
# shellcheck disable=SC2016  # expanded by the launching shell
launch=(bash -c 'cd "$0" && exec "$1" --analysis a.toml' "$data")

start 80 25 TERM=xterm-256color VERTAL_GRAPHICS=cells
for pass in 1 2; do
  until_true eval 'shows "Title is ?" && cursor_visible' || fail "pass $pass: the title is not asked"
  if [ $pass = 1 ]; then
    shows "Title is ? ____" || fail "the first pass's title field is not empty"
    tm send-keys -t t 'typed title' Enter
  else
    shows "Title is ? TYPED TITLE____" || fail "the second pass does not offer the typed title"
    tm send-keys -t t Enter
  fi
  until_true shows "TIME (WEEKS)" || fail "pass $pass: no plot"
  tm send-keys -t t ' '
done
expect_terminal_restored
[ "$(cat "$work/code")" = 0 ] || fail "exit code $(cat "$work/code")"
for report in REPORT1 REPORT2; do
  grep -q 'TYPED TITLE' "$data/$report.TXT" || fail "$report.TXT has not the typed title"
done
exit 0
