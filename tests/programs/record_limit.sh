# The record limit of --max-records and of an analysis file's max_records:
# a file of one record more than the limit stops the run with the limit in
# its message (5000 without either), a larger limit reads it; the command
# line's limit is over the file's, --save-analysis keeps a limit that is
# not the default, and a bad limit is a usage error; a CSV file read as it
# comes and one converted by --import keep the same limit. Under an
# address-space limit that lets the default start, a table of ten million
# cases cannot be had: the memory message at start-up, as for any failed
# reservation.
source "$2/tests/programs/scratch_lib.bash"

awk 'BEGIN { for (i = 1; i <= 5001; i++) print i, i % 97 + 1, (i % 3 > 0), i % 2 + 1 }' >BIG.DAT
cat >base.toml <<'EOF'
data_file = "BIG.DAT"
variables = ["ID", "TIME", "STATUS", "X"]
time_variable = "TIME"
response_variable = "STATUS"
uncensored_code = 1
group_variable = "X"
mst_cutpoint = 50
report_destination = "file"
report_file = "R.TXT"
overwrite = true
group_mode = "all"
EOF

# run FILE-LINES OPTION...: the run of base.toml and FILE-LINES ("-" none)
# with no keys; its exit code in $code.
run() {
  cp base.toml a.toml
  [ "$1" = - ] || printf '%b\n' "$1" >>a.toml
  rm -f R.TXT
  "$program" --analysis a.toml "${@:2}" </dev/null >out.txt 2>err.txt
  code=$?
}
# stopped_at N WHAT: the run stopped at the record after N.
stopped_at() {
  [ "$code" = 3 ] || fail "$2: exit code $code, not 3 ($(cat err.txt))"
  grep -qF "Program not executable. Number of cases LT $1" out.txt || fail "$2: no stop on the screen"
  [ "$(cat err.txt)" = "$name: BIG.DAT has more than $1 records (record $(($1 + 1)) was read)" ] ||
    fail "$2: standard error: $(cat err.txt)"
}
# analysed WHAT: the whole file was read and analysed.
analysed() {
  [ "$code" = 0 ] || fail "$1: exit code $code ($(cat err.txt))"
  grep -Eq 'Number of cases in file \.+ +5001$' R.TXT && grep -q 'TEST STATISTICS' R.TXT ||
    fail "$1: the report does not hold the 5001 records"
}

run -
stopped_at 5000 "the default limit"
run - --max-records 5001
analysed "--max-records 5001"
run - --max-records=5500 --max-records 5000
stopped_at 5000 "the last --max-records"
run 'max_records = 6000'
analysed "the file's max_records"
run 'max_records = 6000' --max-records 5000
stopped_at 5000 "--max-records over the file's max_records"
run - --set max_records=5001
analysed "--set max_records"

# The same file as a CSV file, read as it comes and converted by --import.
{ echo "ID,TIME,STATUS,X"; tr ' ' , <BIG.DAT; } >BIG.CSV
sed -i 's/"BIG.DAT"/"BIG.CSV"/' base.toml
run -
[ "$code" = 3 ] && grep -qF "Program not executable. Number of cases LT 5000" out.txt ||
  fail "a CSV file at the default limit: exit code $code, $(cat err.txt)"
run - --max-records 5001
analysed "a CSV file with --max-records 5001"
"$program" --import BIG.CSV --to PLAIN >out.txt 2>err.txt
code=$?
[ "$code" = 3 ] && [ "$(cat err.txt)" = "$name: BIG.CSV: more than 5000 records" ] ||
  fail "--import at the default limit: exit code $code, $(cat err.txt)"
"$program" --import BIG.CSV --to PLAIN --max-records 5001 >out.txt 2>err.txt || fail "--import --max-records: $(cat err.txt)"
cmp -s PLAIN.DAT BIG.DAT || fail "--import --max-records did not write the 5001 records"
sed -i 's/"BIG.CSV"/"BIG.DAT"/' base.toml

# --save-analysis writes the limit only when it is not the default.
run - --max-records 6000 --save-analysis saved.toml
analysed "--max-records with --save-analysis"
grep -qx 'max_records = 6000' saved.toml || fail "the saved analysis has no max_records = 6000"
"$program" --overwrite --analysis saved.toml </dev/null >out.txt 2>err.txt || fail "the saved analysis: exit code $?: $(cat err.txt)"
awk 'BEGIN { for (i = 1; i <= 20; i++) print i, i % 9 + 1, (i % 3 > 0), i % 2 + 1 }' >BIG.DAT
run - --save-analysis saved.toml
[ "$code" = 0 ] || fail "a default run with --save-analysis: exit code $code"
! grep -q max_records saved.toml || fail "a default run saved max_records"

# A bad limit: a usage error, or the analysis file's own refusal.
for bad in 4999 10000001 12abc ''; do
  "$program" --max-records "$bad" </dev/null >out.txt 2>err.txt
  code=$?
  [ "$code" = 2 ] || fail "--max-records '$bad': exit code $code"
  head -n 1 err.txt | grep -qxF "$name: the argument '$bad' of '--max-records' is not a whole number from 5000 to 10000000" ||
    fail "--max-records '$bad': $(head -n 1 err.txt)"
  [ ! -s out.txt ] || fail "--max-records '$bad' touched the screen"
done
for bad in 4999 '"6000"' 6000.5; do
  run "max_records = $bad"
  [ "$code" = 9 ] && [ "$(cat err.txt)" = "a.toml: max_records: not a whole number from 5000 to 10000000" ] ||
    fail "max_records = $bad: exit code $code, $(cat err.txt)"
done
run '[[pass]]\nmax_records = 6000'
[ "$(cat err.txt)" = "a.toml: pass.max_records: an option of the whole run, given at the top of the file" ] ||
  fail "a later pass's max_records: $(cat err.txt)"

# Storage under an address-space limit: 100 MB let the default and a
# million cases start, not ten million.
unset ASAN_OPTIONS
limited() {
  (ulimit -c 0; ulimit -v 100000; exec "$program" "$@" </dev/null >out.txt 2>err.txt)
  code=$?
}
limited
if [ "$code" != 1 ]; then
  echo "the program does not start under a limit of 100 MB (a sanitizer build?)"
  exit 77
fi
limited --max-records 1000000
[ "$code" = 1 ] && grep -q "the input ended while the program was waiting" err.txt ||
  fail "a million cases under 100 MB: exit code $code, $(cat err.txt)"
limited --max-records 10000000
[ "$code" = 6 ] || fail "ten million cases under 100 MB: exit code $code, $(cat err.txt)"
grep -qx "Failure to run was due to the limited amount of memory available." out.txt &&
  [ "$(cat err.txt)" = "$name: out of memory: a storage reservation could not be satisfied" ] ||
  fail "ten million cases under 100 MB: no memory message ($(cat out.txt err.txt))"
[ "$(grep -c . out.txt)" = 5 ] || fail "ten million cases: more than the memory message ($(cat out.txt))"
exit 0
