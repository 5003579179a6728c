#!/usr/bin/env bash
# What the figure adds to a whole run: the example data's scripted
# analysis (two groups, its report to a file) as a process, without a
# figure and with a PDF, an SVG and a PNG one, side by side with hyperfine.
# The difference of the medians is the figure's cost, loading cairo and
# fontconfig included. The runs work in a memory file system where there
# is one (/dev/shm), as every output file is synced to its disk before it
# is renamed into place, and the disk's time is not the figure's.
# Usage: bench/figure_run.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
command -v hyperfine >/dev/null || { echo "hyperfine is needed (Debian: hyperfine)"; exit 1; }
if [ -d /dev/shm ] && [ -w /dev/shm ]; then work=$(mktemp -d -p /dev/shm); else work=$(mktemp -d); fi
trap 'rm -rf "$work"' EXIT
cp "$source_dir/examples/leukemia.dat" "$source_dir/examples/LEUKEMIA.DIC" "$work"
cd "$work"
printf 'LEUKEMIA.DAT\rLEUKEMIA.DIC\rWEEKS\rRELAPSE\r1\rDRUG\rPATIENT\rNTITLE\r20\rWEEKS\rFREPORT.TXT\r\r\r\r\rA6-MP\rPLACEBO\r N' >keys
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
run="$build/vertal87 --overwrite"
hyperfine -S sh --warmup 5 --runs "${RUNS:-50}" --export-json times.json \
  -n none "$run <keys >/dev/null" -n pdf "$run --figure f.pdf <keys >/dev/null" \
  -n svg "$run --figure f.svg <keys >/dev/null" -n png "$run --figure f.png <keys >/dev/null" >/dev/null
python3 - <<'PY'
import json
results = json.load(open("times.json"))["results"]
base = results[0]["median"]
print("%-6s %10s %10s %12s" % ("figure", "median ms", "min ms", "added ms"))
for r in results:
    print("%-6s %10.1f %10.1f %12.1f" % (r["command"], 1000 * r["median"], 1000 * min(r["times"]),
                                         1000 * (r["median"] - base)))
PY
