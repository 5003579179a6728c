# Helpers of the example_*.sh tests, sourced with the program's path in $1
# and the source tree in $2: a scratch directory holding copies of the
# example data is made the working directory and removed at the end, and
# `fail` shows the run's transcript.txt.
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$source_dir/examples/leukemia.dat" "$source_dir/examples/LEUKEMIA.DIC" "$work"
cd "$work" || exit 1

fail() { echo "FAILED: $*"; echo "--- transcript:"; cat transcript.txt; exit 1; }
