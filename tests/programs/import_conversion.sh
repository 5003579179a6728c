# --import FILE --to NAME: each kind of the lung test files (made by
# tests/data/import/make_import_files.R) written as plain files, which the
# dialog then analyses like any plain file: R's steps, counts and log-rank
# statistic for the two sexes and, through a restriction that leaves out
# the record whose missing PH.ECOG was written as -1, for the four ECOG
# scores. Then the refusals, each with its exit code and one line.
source "$2/tests/programs/scratch_lib.bash"
source "$source_dir/tests/programs/import_lib.bash"
sex='LUNG.DAT\rLUNG.DIC\r'$(lung_option_keys)'AF\rM\r N'
ecog='LUNG.DAT\rLUNG.DIC\r'$(lung_option_keys group='PH_ECOG\r' select='YPH_ECOG\r0\r3\r')'A\r\r\r\r N'

for kind in csv tsv dta sav zsav por xpt sas7bdat; do
  file=lung.$kind
  rm -f LUNG.*
  "$program" --import "$data/lung.$kind" --to LUNG --missing-code -1 >out.txt 2>err.txt ||
    fail "lung.$kind: exit code $?: $(cat err.txt)"
  [ ! -s err.txt ] || fail "lung.$kind: $(cat err.txt)"
  grep -qx "LUNG.DAT: 228 records of 11 variables from $data/lung.$kind" out.txt || fail "lung.$kind: $(cat out.txt)"
  # The portable file's names are short already.
  if [ "$kind" = por ]; then
    grep -q 'Names made short' out.txt && fail "lung.por: a table of short names"
  else
    grep -qx "  pat.karno -> PAT.KARN\|  pat_karno -> PAT_KARN" out.txt || fail "lung.$kind: no table of short names"
  fi
  [ "$(wc -l <LUNG.DAT)" = 228 ] || fail "lung.$kind: LUNG.DAT has not 228 lines"
  [ "$(stat -c %s LUNG.DIC)" = $((104 + 67 * 11)) ] || fail "lung.$kind: LUNG.DIC is not a dictionary of 11 names"
  # The first record: inst 3, time 306, dead, 74, male, ..., weight.loss missing.
  [ "$(head -n 1 LUNG.DAT)" = "3 306 2 74 2 1 90 100 1175 -1 2" ] || fail "lung.$kind: record 1 is $(head -n 1 LUNG.DAT)"
  case $kind in
    xpt|sas7bdat) [ "$(cat LUNG.codes.csv)" = "variable,code,label" ] || fail "lung.$kind: codes without labels" ;;
    *) grep -qx 'SEX,2,male' LUNG.codes.csv && grep -qx 'SITE,2,"Mayo ""North"""' LUNG.codes.csv &&
         grep -qx 'STATUS,2,dead' LUNG.codes.csv || fail "lung.$kind: the codes: $(cat LUNG.codes.csv)" ;;
  esac
  # The dots of the CSV names are underscores in the other files.
  keys=$ecog
  case $kind in csv|tsv) keys=${ecog//PH_ECOG/PH.ECOG} ;; esac
  for analysis in sex ecog; do
    [ "$analysis" = sex ] && run_keys=$sex || run_keys=$keys
    printf "$run_keys" | "$program" --csv OUT.CSV --json OUT.JSON --overwrite >transcript.txt 2>err.txt ||
      fail "lung.$kind, $analysis: exit code $?: $(cat err.txt)"
    check "$analysis"
  done
done

# Without --missing-code the records with a missing value are left out.
"$program" --import "$data/lung.csv" --to COMPLETE >out.txt 2>&1 || fail "complete records: $(cat out.txt)"
grep -qx 'COMPLETE.DAT: 167 records of 11 variables from .*' out.txt &&
  grep -qx '61 records with a missing value left out (--missing-code NUMBER writes them with that number)' out.txt ||
  fail "complete records: $(cat out.txt)"

printf 'a,b\n1,2\n' >TWO.CSV
printf '1,2,3\n4,5,6\n' >NUMBERS.CSV
printf 'a,b,c\n1,"2,3\n' >OPEN.CSV
awk 'BEGIN { print "t,s,g"; for (i = 1; i <= 5001; i++) print i "," i % 2 "," i % 3 }' >MANY.CSV
touch EXISTS.DAT
# expect CODE LINE OPTION...: the run ends with CODE and LINE on standard error.
expect() {
  local code=$1 line=$2
  shift 2
  "$program" "$@" >out.txt 2>err.txt
  local got=$?
  [ "$got" = "$code" ] || fail "$*: exit code $got, not $code ($(cat err.txt))"
  head -n 1 err.txt | grep -qxF "$name: $line" || fail "$*: standard error: $(cat err.txt)"
}
expect 2 "--import needs --to NAME" --import TWO.CSV
expect 2 "--to needs --import FILE" --to X
expect 3 "NONE.CSV: no such file" --import NONE.CSV --to X
expect 3 "TWO.CSV: 2 variables; a data set has 3 to 200" --import TWO.CSV --to X
expect 3 "NUMBERS.CSV is a plain data file already; --import reads CSV, TSV, Stata, SPSS and SAS files" \
  --import NUMBERS.CSV --to X
expect 3 "OPEN.CSV: line 2: a quoted field does not end" --import OPEN.CSV --to X
expect 3 "MANY.CSV: more than 5000 records" --import MANY.CSV --to X
expect 2 "the missing code 'none' is not a number" --import "$data/lung.csv" --to X --missing-code none
expect 7 "EXISTS.DAT exists; --overwrite replaces it" --import "$data/lung.csv" --to EXISTS
[ ! -s EXISTS.DAT ] && [ ! -e EXISTS.DIC ] || fail "a refused conversion wrote a file"
check_all
exit 0
