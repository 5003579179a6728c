# --plot FILE: a scripted run of the two passes of example_lib.bash keeps each
# pass's plot, the first in FILE and the second in FILE-2 before the
# extension, as valid SVG or as a PNG, beside the plots shown in the
# transcript; a plot file that cannot be written is told at the closing
# question and on standard error, with no key of its own, so the same key
# script runs to its end, with the exit code of an output failure.
source "$2/tests/programs/example_lib.bash" "$1" "$2"
command -v xmllint >/dev/null || exit 77

# run KEYS CODE OPTION...: the whole run to its end, with exit code CODE.
run() {
  local script=$1 want=$2
  shift 2
  rm -f REPORT1.TXT REPORT2.TXT
  printf "$script" | "$program" "$@" >transcript.txt 2>errors.txt
  local code=$?
  [ "$code" = "$want" ] || fail "$*: exit code $code: $(cat errors.txt)"
  [ "$(grep -c 'Do you want additional analyses with the same file?' transcript.txt)" = 2 ] ||
    fail "$*: not two passes to the closing question"
}

run "$two_passes" 0 --plot=curves.svg
for file in curves.svg curves-2.svg; do
  [ -f "$file" ] || fail "no $file"
  xmllint --noout "$file" || fail "$file is not valid XML"
  [ "$(grep -c '<polyline ' "$file")" = 2 ] || fail "$file: not one curve for each of the two groups"
  grep -q '>6-MP VERSUS PLACEBO IN ACUTE LEUKEMIA</text>' "$file" || fail "$file: no title"
done
[ ! -e curves-3.svg ] || fail "a third plot file for two passes"
# The dialog's warning that the plot is not saved is followed by where it is.
notes=$(grep -A 1 -F 'Warning: Graph will not be saved but will be displayed.' transcript.txt | grep -F 'The plot is')
[ "$notes" = "The plot is also written to curves.svg.
The plot is also written to curves-2.svg." ] || fail "the notes after the warning: $notes"

run "$two_passes" 0 --plot Curves.PNG
for file in Curves.PNG Curves-2.PNG; do
  [ "$(head -c 8 "$file" | od -An -c | tr -d ' ')" = '211PNG\r\n032\n' ] || fail "$file is not a PNG"
  [ "$(stat -c %s "$file")" -lt 50000 ] || fail "$file is not compressed"
done

# A directory that is not there: each pass tells it, the same keys serve.
run "$two_passes" 7 --plot missing/curves.svg
for file in curves.svg curves-2.svg; do
  message="the plot file missing/$file could not be written: No such file or directory"
  grep -B 6 'Do you want additional analyses' transcript.txt | tr '\n' ' ' | grep -qF "$message" ||
    fail "missing/$file: not told on the screen"
  grep -qxF "$(basename "$program"): $message" errors.txt || fail "missing/$file: not told on standard error"
done

# Without --plot the warning stands alone.
run "$two_passes" 0
! grep -qF 'The plot is also written' transcript.txt || fail "a plot file named without --plot"

# A name that does not say the format is refused before the run.
printf 'X\r' | "$program" --plot curves.txt >out.txt 2>err.txt
[ $? = 2 ] || fail "--plot curves.txt: not a usage error"
head -n 1 err.txt | grep -qxF "$(basename "$program"): the plot file 'curves.txt' does not end in .png or .svg" ||
  fail "--plot curves.txt: $(head -n 1 err.txt)"
exit 0
