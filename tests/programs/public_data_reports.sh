# Whole runs on public survival data sets (exported from R's survival
# package by tests/data/public/export.R), each a first pass with a typed
# variable list and its report to a file:
#   aml          two groups, every time value, cutpoint 30;
#   veteran_cell four cell types, every time value, cutpoint 100;
#   veteran_trt  two treatments among the cases with KARNO >= 50, at
#                chosen times (one before every time, one beyond the last);
#   lung         two sexes, uncensored code 2, an identification variable,
#                several pages;
#   ovarian      two residual-disease groups at chosen times.
# The estimates, medians and log-rank statistics were checked against R's
# survfit and survdiff; the standard errors of the mean survival time are
# R's se(rmean) times sqrt(d/(d - 1)). Where S is exactly 0.75 after day 44
# of the TEST group in veteran_trt, R's quantile takes the midpoint 47.5 to
# the next failure; the programs take the failure that reaches the level.
# Each report, its date and time masked, must equal the reviewed golden of
# this program. Run as vertal87, the script also runs vertal and checks
# that the two reports differ only in the identity line and in numbers one
# unit apart in their last printed digit.
# VERTAL_UPDATE_GOLDEN=1 writes the golden files instead (read them before
# committing them).
set -u
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=$(basename "$program")

fail() { echo "FAILED: $*"; exit 1; }

source "$source_dir/tests/programs/report_compare.bash"

# The answers after the data file name: no dictionary, the typed list, no
# dictionary saved, the roles, the selection, title, cutpoint, period, the
# report file, the plot options and the time values; then the groups, the
# plot's key and the closing "N".
declare -A data keys
data[aml]=AML.DAT
keys[aml]='\r3\rTIME\rSTATUS\rX\rYN''TIME\rSTATUS\r1\rX\r\rN'
keys[aml]+='AML MAINTENANCE\r30\rWEEKS\rFREPORT.TXT\r\r\r\r\r''AMAINT\rNONMAINT\r N'

data[veteran_cell]=VETERAN.DAT
keys[veteran_cell]='\r6\rTRT\rCELL\rTIME\rSTATUS\rKARNO\rAGE\rYN''TIME\rSTATUS\r1\rCELL\r\rN'
keys[veteran_cell]+='VETERANS LUNG CANCER BY CELL TYPE\r100\rDAYS\rFREPORT.TXT\r\r\r\r\r'
keys[veteran_cell]+='ASQUAMOUS\rSMALL\rADENO\rLARGE\r N'

data[veteran_trt]=VETERAN.DAT
keys[veteran_trt]='\r6\rTRT\rCELL\rTIME\rSTATUS\rKARNO\rAGE\rYN''TIME\rSTATUS\r1\rTRT\r\r'
keys[veteran_trt]+='YKARNO\r50\r3\r''VETERANS KARNOFSKY 50 OR MORE\r0\rDAYS\rFREPORT.TXT\r\r\r'
keys[veteran_trt]+='N5\r0.5\r30\r100\r250\r1000\r\r''ASTANDARD\rTEST\r N'

data[lung]=LUNG.DAT
keys[lung]='\r5\rID\rTIME\rSTATUS\rSEX\rAGE\rYN''TIME\rSTATUS\r2\rSEX\rID\rN'
keys[lung]+='NCCTG ADVANCED LUNG CANCER\r365\rDAYS\rFREPORT.TXT\r\r\r\r\r''AMALE\rFEMALE\r N'

data[ovarian]=OVARIAN.DAT
keys[ovarian]='\r6\rFUTIME\rFUSTAT\rAGE\rRESID\rRX\rECOG\rYN''FUTIME\rFUSTAT\r1\rRESID\r\rN'
keys[ovarian]+='OVARIAN CANCER BY RESIDUAL DISEASE\r500\rDAYS\rFREPORT.TXT\r\r\r'
keys[ovarian]+='N4\r100\r365\r638\r1500\r\r''ANO\rYES\r N'

runs="aml veteran_cell veteran_trt lung ovarian"

# run PROGRAM RUN DIRECTORY: the run's whole dialog in a fresh directory
# holding its data file; the report is left in DIRECTORY/REPORT.masked.
run() {
  mkdir -p "$3"
  cp "$source_dir/tests/data/public/${data[$2]}" "$3"
  (cd "$3" && printf "${data[$2]}\\r${keys[$2]}" | "$1" >transcript.txt 2>errors.txt)
  local code=$?
  [ "$code" -eq 0 ] || fail "$2 on $(basename "$1"): exit code $code: $(cat "$3/errors.txt")"
  [ "$(grep -c 'Do you want additional analyses with the same file?' "$3/transcript.txt")" = 1 ] ||
    fail "$2 on $(basename "$1"): the run did not reach the closing question"
  [ ! -s "$3/errors.txt" ] || fail "$2 on $(basename "$1") wrote errors: $(cat "$3/errors.txt")"
  [ -s "$3/REPORT.TXT" ] || fail "$2 on $(basename "$1"): no report"
  mask "$3/REPORT.TXT" >"$3/REPORT.masked"
}

for r in $runs; do
  run "$program" "$r" "$work/$name/$r"
  golden="$source_dir/tests/golden/public_${r}_$name.txt"
  against_golden "$work/$name/$r/REPORT.masked" "$golden" "the $r report"
done

# The comparison of the two builds, once: from the vertal87 run.
[ "$name" = vertal87 ] || exit 0
other="$(dirname "$program")/vertal"
[ -x "$other" ] || fail "no vertal beside vertal87"
for r in $runs; do
  run "$other" "$r" "$work/vertal/$r"
  echo "$r, numbers that differ between the builds:"
  same_but_precision "$work/vertal87/$r/REPORT.masked" "$work/vertal/$r/REPORT.masked" ||
    fail "the $r report of vertal differs from that of vertal87 beyond the precision of the builds"
done
exit 0
