# The two ends of a scripted run: an answer and the end of the keys.
source "$2/tests/programs/example_lib.bash"
out=$work/out.txt err=$work/err.txt

# A first pass on the example data, its report to a file, a key for the
# plot, then N.
keys='LEUKEMIA.DAT\rLEUKEMIA.DIC\r'$(example_option_keys title='TITLE\r')'A\r\r N'
printf "$keys" | "$program" >"$out" 2>"$err"
code=$?
[ "$code" -eq 0 ] || { echo "answer N: exit code $code"; exit 1; }
grep -q 'Do you want additional analyses with the same file? (Y/N) \[N\]' "$out" ||
  { echo "answer N: no closing question in the transcript"; cat "$out"; exit 1; }
if grep -q $'\x1b' "$out"; then echo "the transcript holds control sequences"; exit 1; fi

"$program" </dev/null >"$out" 2>"$err"
code=$?
[ "$code" -ne 0 ] || { echo "empty input: exit code 0"; exit 1; }
[ "$(wc -l <"$err")" -eq 1 ] || { echo "empty input: expected a one-line message"; cat "$err"; exit 1; }
grep -q 'input ended' "$err" || { echo "empty input: message missing"; cat "$err"; exit 1; }
exit 0
