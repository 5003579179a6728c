# The README's batch example, run as it is written there: one analysis is
# answered by hand with --save-analysis, then the loop analyses every .DAT
# file of the folder with that analysis file, files of two, three and one
# group among them, and tells a failed file by its exit code.
source "$2/tests/programs/scratch_lib.bash"
source "$source_dir/tests/programs/dialog_keys.bash"

loop=$(sed -n '/^    vertal87 --save-analysis answers.toml/,/^    done$/p' "$source_dir/README.md" | sed 's/^    //')
[ -n "$loop" ] || fail "no batch example in README.md"
vertal87() { "$program" "$@"; }  # the example names vertal87; run the program under test

cp "$source_dir/examples/leukemia.dat" A.DAT
cp "$source_dir/examples/LEUKEMIA.DIC" .
awk '$4 == 2 { $2 = $2 + 1 } { print }' A.DAT >B.DAT     # the placebo group a week longer
awk '$1 > 30 { $4 = 3 } { print }' A.DAT >C.DAT          # a third group
awk '{ $4 = 1; print }' A.DAT >D.DAT                     # one group
sed '3s/ [0-9]*$/ X/' A.DAT >BAD.DAT                      # a group value that is not a number

# "by hand": the keys of one analysis of A.DAT, typed on standard input.
keys='A.DAT\rLEUKEMIA.DIC\r'
keys+=$(run_option_keys time='WEEKS\r' response='RELAPSE\r' code='1\r' group='DRUG\r' id='PATIENT\r' select=N title='TRIAL\r' \
                        cutpoint='20\r' period='WEEKS\r' destination='FREPORT.TXT\r')
printf "${keys}A6-MP\rPLACEBO\r N" >typed
first=$(head -n 1 <<<"$loop")
[[ $first == "vertal87 --save-analysis answers.toml "* ]] || fail "the example's first line: $first"
said=$(vertal87 --save-analysis answers.toml <typed >/dev/null 2>&1 && rm REPORT.TXT && eval "$(tail -n +2 <<<"$loop")")
grep -qx 'data_file = "A.DAT"' answers.toml || fail "the saved analysis does not name A.DAT"

[ "$said" = "BAD.DAT: exit code 3: $(basename "$program"): record 3, variable 4 (DRUG) of BAD.DAT: the field \"X\" is not a number" ] ||
  fail "the loop said: $said"
for data in A B C D; do
  grep -q 'TRIAL' "$data.TXT" || fail "no report $data.TXT"
  [ "$(jq -r .settings.data_file "$data.json")" = "$data.DAT" ] || fail "$data.json is not of $data.DAT"
done
[ "$(jq '.groups | length' C.json) $(jq -r '[.groups[].label] | join(" ")' C.json)" = "3 6-MP PLACEBO 3" ] ||
  fail "C.DAT's groups: $(jq -c '[.groups[].label]' C.json)"
[ "$(jq '.groups | length' D.json) $(jq .tests D.json)" = "1 null" ] || fail "D.DAT is not one group"
grep -q 'TEST STATISTICS' A.TXT && ! grep -q 'TEST STATISTICS' D.TXT || fail "the tests of A.TXT or D.TXT"
cmp -s <(jq .groups A.json) <(jq .groups B.json) && fail "A.DAT and B.DAT gave the same results"
[ ! -e BAD.TXT ] || fail "a report of BAD.DAT"
exit 0
