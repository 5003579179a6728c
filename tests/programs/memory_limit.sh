# Under an address-space limit (ulimit -v) the program either runs or ends
# with the memory-failure message, exit code 6 and its line on standard
# error, at every limit from the
# lowest one at which it starts at all: nothing it does before it can give
# that message may fail on its own ("terminate called...", a crash).
# Below that lowest limit the dynamic loader refuses to start it (exit 127,
# its own message, or its own crash without a word); those runs are not
# the program's.
set -u
# A sanitizer's own complaint about the limit goes to the run's error output.
unset ASAN_OPTIONS
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run KB: the outcome of one run with empty input under a limit of KB.
run() {
  (ulimit -c 0; ulimit -v "$1"; exec "$program" <"$work/empty" >"$work/out" 2>"$work/err")
  echo $? >"$work/code"
}
: >"$work/empty"
loader_refused() {
  local code=$(cat "$work/code")
  [ -s "$work/out" ] && return 1
  [ "$code" = 127 ] && return 0
  [ "$code" -gt 128 ] && [ ! -s "$work/err" ]
}
memory_stop() {
  [ "$(cat "$work/code")" = 6 ] &&
    grep -qx "Failure to run was due to the limited amount of memory available." "$work/out" &&
    grep -qx "$(basename "$program"): out of memory: a storage reservation could not be satisfied" "$work/err"
}
normal_start() {
  [ "$(cat "$work/code")" = 1 ] && grep -q "the input ended while the program was waiting" "$work/err"
}

run 4000000
if ! normal_start; then
  # An address-sanitizer build reserves far more address space than that.
  echo "the program does not start under a limit of 4 GB (a sanitizer build?)"
  exit 77
fi

# The lowest limit that lets it start, to 256 KB.
low=1024
while run $low; loader_refused; do
  low=$((low + 256))
  [ $low -gt 1000000 ] && { echo "FAILED: the program never started"; exit 1; }
done
stops=0 starts=0
for ((limit = low - 512; limit <= low + 2048; limit += 8)); do
  run $limit
  if memory_stop; then
    stops=$((stops + 1))
    [ "$(grep -c . "$work/out")" = 5 ] || { echo "FAILED: at $limit KB more than the message"; cat "$work/out"; exit 1; }
  elif normal_start; then
    starts=$((starts + 1))
  elif [ $stops = 0 ] && [ $starts = 0 ] && loader_refused; then
    :
  else
    echo "FAILED: at a limit of $limit KB: exit code $(cat "$work/code")"
    cat "$work/err" "$work/out"
    exit 1
  fi
done
[ $stops -gt 0 ] || { echo "FAILED: no limit gave the memory message"; exit 1; }
[ $starts -gt 0 ] || { echo "FAILED: the program did not run at $((low + 2048)) KB"; exit 1; }
echo "from $((low - 512)) KB: $stops memory stops, then $starts starts"
exit 0
