# A session recorded with --record replays with `PROGRAM < FILE` to the same
# session: the same transcript and a byte-identical report (the clock's
# readings masked). With --overwrite the files a run writes replace those of
# an earlier run without a question, so the same keys give the same run
# however often they are run.
source "$2/tests/programs/scratch_lib.bash"
source "$source_dir/tests/programs/report_compare.bash"

awk 'BEGIN { for (i = 1; i <= 12; i++) print i, i + 2 * (i % 4), i % 3 == 0, i % 2 + 1 }' >DATA.DAT
# A typed variable list saved as the dictionary D.DIC, corrections made
# with Left, Del, Home, End, Backspace and Esc, two groups selected, the
# reports to R.TXT and R2.TXT in two passes.
keys='DATA.DAT\r\r4\rID\rTIME\rDEAD\rARMX\x1b[D\x1b[3~\rY'
keys+='YD.DIC\r'
keys+='TIME\rDEAD\r1\rARM\rID\rNTRIAL\x1b[H\x1b[3~\x1b[F\x7fL\r5\rDAYS\rFR.TXT\r\rN20\r\r\r'
keys+='S2\r1\rONE\x1bUNO\r2\rDOS\r '
keys+='\r\r\r\r\r\r\r\r\r\r\rR2.TXT\r\rY\r\rA\r\r N'

# The clock's readings, and the free storage on the title screen.
masked() { mask "$1" | sed -E 's/^Available memory is [0-9]+ bytes\./<memory>/'; }

# run NAME [OPTION...] < KEYS: a run in a fresh directory NAME holding the
# data, its report and transcript kept there.
run() {
  local dir=$1
  shift
  mkdir "$dir" && cp DATA.DAT "$dir" && (cd "$dir" && "$program" "$@" >transcript.txt 2>errors.txt)
  local code=$?
  [ "$code" = 0 ] || fail "$dir: exit code $code: $(cat "$dir/errors.txt")"
}

printf "$keys" | run first --overwrite --record "$work/KEYS.TXT"
grep -q 'TEST STATISTICS' first/R.TXT || fail "the recorded run wrote no whole report"
grep -q 'TEST STATISTICS' first/R2.TXT || fail "the recorded run wrote no second report"
[ "$(grep -c 'Do you want additional analyses' first/transcript.txt)" = 2 ] || fail "not two passes"
run replay <KEYS.TXT
for file in R.TXT R2.TXT transcript.txt; do
  cmp -s <(masked "first/$file") <(masked "replay/$file") ||
    fail "the replay's $file differs: $(diff <(masked "first/$file") <(masked "replay/$file") | head -n 5)"
done
cmp -s first/D.DIC replay/D.DIC || fail "the replay's dictionary differs"
# Enter is a line end in the record: one answer a line.
grep -qx 'DATA.DAT' KEYS.TXT || fail "the record does not hold the answers a line each"

# Run again where its files exist: without --overwrite the questions about
# the existing dictionary and reports take keys meant for later questions.
(cd replay && "$program" <../KEYS.TXT >again.txt 2>&1)
grep -q 'The file already exists. Overwrite?' replay/again.txt || fail "no overwrite question without --overwrite"
# With it, the same keys give the same run, any number of times.
rm -f replay/again.txt
printf 'an older report\n' >replay/R2.TXT
for pass in 1 2; do
  (cd replay && "$program" --overwrite <../KEYS.TXT >transcript.txt 2>errors.txt) ||
    fail "--overwrite run $pass: exit code $?: $(cat replay/errors.txt)"
  grep -q 'already exists' replay/transcript.txt && fail "--overwrite run $pass asked about an existing file"
  for file in R.TXT R2.TXT; do
    cmp -s <(masked "first/$file") <(masked "replay/$file") || fail "--overwrite run $pass: $file differs"
  done
  cmp -s <(masked first/transcript.txt) <(masked replay/transcript.txt) || fail "--overwrite run $pass: the session differs"
  cmp -s first/D.DIC replay/D.DIC || fail "--overwrite run $pass: the dictionary differs"
done
exit 0
