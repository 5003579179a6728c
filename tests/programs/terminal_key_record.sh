# A session typed into a terminal (a tmux pane) with --record, editing keys
# included, replays from its record with `PROGRAM --overwrite < FILE` to
# the same report (the clock's readings masked).
source "$2/tests/programs/terminal_lib.bash" "$1"
source_dir=$(cd "$2" && pwd)

mkdir "$work/data"
cp "$source_dir/examples/leukemia.dat" "$source_dir/examples/LEUKEMIA.DIC" "$work/data"
cd "$work/data" || exit 1
printf '#!/bin/bash\nexec "$1" --record "%s"\n' "$work/KEYS.TXT" >"$work/recording"
chmod +x "$work/recording"
launch=("$work/recording")

source "$source_dir/tests/programs/report_compare.bash"  # mask
type_keys() { tm send-keys -t t -l "$1"; }

start 80 25 TERM=xterm-256color DISPLAY= WAYLAND_DISPLAY= VERTAL_GRAPHICS=cells
wait_for_question
type_keys $'LEUKEMIA.DAT\rLEUKEMIA.DIC\rWEEKS\rRELAPSE\r1\rDRUG\rPATIENT\rN'
type_keys 'XTRIAL'
tm send-keys -t t Home Delete End Left Left BSpace  # TRAL, the cursor on A, typed over
type_keys $'I\r20\rWEEKS\rFREPORT.TXT\r\r\r\r\rA6-MP\rPLACEBO\r'
until_true shows "TIME (WEEKS)" || fail "no plot"
tm send-keys -t t x
until_true shows "Do you want additional analyses with the same file?" || fail "no closing question"
tm send-keys -t t N
expect_terminal_restored
[ "$(cat "$work/code")" = 0 ] || fail "exit code $(cat "$work/code")"
grep -q "^TRIL  " REPORT.TXT || fail "the edited title is not in the report: $(grep -m1 -A1 "^VERTAL - KAPLAN" REPORT.TXT | tail -n 1)"
mv REPORT.TXT TYPED.TXT

"$program" --overwrite <"$work/KEYS.TXT" >"$work/transcript" 2>"$work/errors" ||
  fail "the replay: exit code $?: $(cat "$work/errors")"
cmp -s <(mask TYPED.TXT) <(mask REPORT.TXT) || fail "the replay's report differs: $(diff <(mask TYPED.TXT) <(mask REPORT.TXT) | head)"
exit 0
