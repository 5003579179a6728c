# The README's package list is the one .ci/run installs, word for word, so
# that a fresh machine set up from the README runs every test.
set -u
source_dir=$(cd "$1" && pwd)
ci=$(sed -nE 's/^packages=\((.*)\)$/\1/p' "$source_dir/.ci/run")
readme=$(grep -E '^    cmake g\+\+ ' "$source_dir/README.md" | sed 's/^ *//')
[ -n "$ci" ] || { echo "FAILED: no packages=(...) line in .ci/run"; exit 1; }
[ "$ci" = "$readme" ] || { echo "FAILED: README lists '$readme', .ci/run installs '$ci'"; exit 1; }
exit 0
