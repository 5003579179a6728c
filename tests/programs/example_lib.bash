# Helpers of the example_*.sh tests, sourced with the program's path in $1
# and the source tree in $2: the scratch working directory holds copies of
# the example data, and `fail` shows the run's transcript.txt.
source "$(dirname "${BASH_SOURCE[0]}")/scratch_lib.bash"
cp "$source_dir/examples/leukemia.dat" "$source_dir/examples/LEUKEMIA.DIC" "$work"

fail() { echo "FAILED: $*"; echo "--- transcript:"; cat transcript.txt; exit 1; }
