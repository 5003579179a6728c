# A scripted run on the example data, from the first question to the
# report file: its front page records the data set, the roles, the
# grouping and the counts of the run, and the program ends with exit code 0.
source "$(dirname "${BASH_SOURCE[0]}")/example_lib.bash"

keys='LEUKEMIA.DAT\rLEUKEMIA.DIC\r'
keys+=$(example_option_keys title='REMISSION TIMES\r')
keys+='A6-MP\rPLACEBO\r N'  # the plot waits for a key
printf "$keys" | "$program" >transcript.txt 2>errors.txt
code=$?
[ "$code" -eq 0 ] || fail "exit code $code: $(cat errors.txt)"
grep -q '^42 records read\.$' transcript.txt || fail "no count of the records read"
grep -q 'Do you want additional analyses with the same file? (Y/N) \[N\]' transcript.txt ||
  fail "the run did not reach the closing question"
[ -s REPORT.TXT ] || fail "no report file"

identity='VERTAL87 (WITH 8087 SUPPORT)'
[ "$(basename "$program")" = vertal ] && identity='VERTAL (WITHOUT 8087 SUPPORT)'
front=$(sed -n '1,/^Number of cases used in the analysis/p' REPORT.TXT)
expect() { grep -qxF -- "$1" <<<"$front" || fail "the front page lacks the line '$1'"; }
[ "$(head -c 2 REPORT.TXT | od -An -tx1 | tr -d ' ')" = 0c0f ] || fail "the report does not start with FF SI"
expect 'VERTAL - UNIVARIATE SURVIVAL DATA ANALYSIS - Release 11/88'
expect 'TITLE: REMISSION TIMES'
expect '   1 PATIENT    2 WEEKS      3 RELAPSE    4 DRUG    '
expect 'ID .................   PATIENT'
expect 'Time ...............     WEEKS'
expect 'Response ...........   RELAPSE'
expect '      Failure ......      1.00'
expect 'Group ..............      DRUG'
expect 'Execution ..........  ALL CATEGORIES'
expect "Program ............ $identity"
expect 'Data Set ........... LEUKEMIA.DAT'
expect 'Dictionary ......... LEUKEMIA.DIC'
expect 'Number of cases in file ...................    42'
expect 'Number of cases meeting specifications ....    42'
expect 'Number of cases with invalid time values ..     0'
expect 'Number of cases used in the analysis ......    42'
grep -q 'Group 6-MP' REPORT.TXT || fail "the group report does not follow the front page"
exit 0
