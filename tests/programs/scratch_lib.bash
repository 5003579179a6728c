# The start of a whole-program test, sourced with the program's path in $1
# and the source tree in $2: `program`, its `name` and `source_dir` set, a
# scratch directory `work` made the working directory and removed at the
# end, and `fail` to end the test with a message.
# shellcheck disable=SC2034  # set for the script that sources this
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
name=$(basename "$program")
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() { echo "FAILED: $*"; exit 1; }
