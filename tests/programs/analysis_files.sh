# Runs from analysis files with no key on standard input: the stops of a
# file's answers (each one line FILE: KEY: why on standard error, exit code
# 8, no report file left and an existing one untouched), the --set answers,
# the overwrite rules, a screen report that waits for nothing, and a pass
# of a results' settings object written as TOML.
source "$2/tests/programs/scratch_lib.bash"

awk 'BEGIN { for (i = 1; i <= 60; i++) print i, i % 17 + 1, (i % 3 > 0), i % 2 + 1 }' >H.DAT
awk 'BEGIN { for (i = 1; i <= 12; i++) print i, i + 2, i % 3 == 0, i % 3 + 1 }' >THREE.DAT
cat >base.toml <<'EOF'
data_file = "H.DAT"
variables = ["ID", "TIME", "STATUS", "X"]
time_variable = "TIME"
response_variable = "STATUS"
uncensored_code = 1
group_variable = "X"
mst_cutpoint = 10
report_destination = "file"
report_file = "R.TXT"
group_mode = "all"
EOF

# analysis DROP ADD: base.toml without the keys matching the pattern DROP
# ("-" none), with the lines ADD ("\n" between lines) after it, as a.toml.
analysis() {
  grep -Ev "^($1) =" base.toml >a.toml
  [ "$2" = - ] || printf '%b\n' "$2" >>a.toml
}

# run OPTION...: the run of a.toml with no keys; its exit code in $code.
run() {
  "$program" --analysis a.toml "$@" </dev/null >out.txt 2>err.txt
  code=$?
}

# One stop a line: the keys dropped | the lines added | the line on standard error.
while IFS='|' read -r drop add line; do
  rm -f R.TXT
  analysis "$drop" "$add"
  run
  [ "$code" = 9 ] || fail "$add: exit code $code, not 9 ($(cat err.txt))"
  [ "$(cat err.txt)" = "$line" ] || fail "$add: standard error: $(cat err.txt)"
  [ ! -e R.TXT ] || fail "$add: a report file was left"
done <<'STOPS'
data_file|data_file = "NONE.DAT"|a.toml: data_file: there is no file NONE.DAT
-|dictionary_file = "NONE.DIC"|a.toml: dictionary_file: there is no file NONE.DIC to read
variables|variables = ["TIME", "STATUS"]|a.toml: variables: 2 names; a data file has 3 to 200 variables
variables|variables = ["ID", "TIME", "TIME", "X"]|a.toml: variables: the name TIME is there twice
time_variable|time_variable = "TIMEX"|a.toml: time_variable: no variable TIMEX in H.DAT (ID TIME STATUS X)
response_variable|response_variable = "TIME"|a.toml: response_variable: TIME already has another role
-|id_variable = "PATIENT"|a.toml: id_variable: no variable PATIENT in H.DAT (ID TIME STATUS X)
time_variable|-|a.toml: time_variable: not answered, and the question (Name for Time variable ?) has no default
mst_cutpoint|-|a.toml: mst_cutpoint: not answered, and the question (Cutpoint for MST computation is ?) has no default
group_mode|-|a.toml: group_mode: not answered, and the question (Enter choice: (R)ecode, (C)utpoint, (S)elect or (A)ll categories?) has no default
-|titel = "TYPO"|a.toml: titel: unknown key
-|[[pass]]\ndata_file = "H.DAT"|a.toml: pass.data_file: a later pass analyses the same data file; a new data file is a new run
-|restriction = {variable = "AGE", relation = ">=", value = 50}|a.toml: restriction.variable: no variable AGE in H.DAT (ID TIME STATUS X)
-|restriction = {variable = "X", relation = "=>", value = 1}|a.toml: restriction: the restriction's relation is none of = <> >= <= < >
uncensored_code|uncensored_code = "one"|a.toml: uncensored_code: not a number
uncensored_code|uncensored_code = 1e40|a.toml: uncensored_code: "1E+40" is not a number
-|title = "A TITLE OF FIFTY-ONE CHARACTERS, ONE MORE THAN THERE"|a.toml: title: "A TITLE OF FIFTY-ONE CHARACTERS, ONE MORE THAN THERE" is longer than its field of 50 characters
-|chosen_times = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]|a.toml: chosen_times: 16 time values; 1 to 15 may be chosen
-|axis_max_time = true|a.toml: axis_max_time: neither a number nor false
group_mode|group_mode = "everything"|a.toml: group_mode: "everything" is none of recode cutpoint select all
group_mode|group_mode = "select"\nselect = [1, 2, 3, 4, 5, 6, 7]|a.toml: select: 7 values; 1 to 6 may be given
group_mode|group_mode = "recode"\nrecode = [1]|a.toml: recode[2]: not answered, and the question (Value v recode to) has no default
-|mst_cutpoint = 5|a.toml: line 11: Error while parsing key-value pair: cannot redefine existing integer 'mst_cutpoint'
-|figure = "CURVES.TXT"|a.toml: figure: the figure file 'CURVES.TXT' does not end in .pdf, .svg or .png
-|[[pass]]\nfigure = "CURVES.SVG"|a.toml: pass.figure: an option of the whole run, given at the top of the file
STOPS

# An existing report file stops the run and is kept as it was, unless the
# file or the command line lets it be replaced.
analysis - -
echo kept >R.TXT
run
[ "$code" = 9 ] || fail "an existing report: exit code $code"
[ "$(cat err.txt)" = "a.toml: report_file: R.TXT exists; overwrite = true or --overwrite replaces it" ] ||
  fail "an existing report: $(cat err.txt)"
[ "$(cat R.TXT)" = kept ] || fail "the existing report was changed"
run --overwrite
[ "$code" = 0 ] && grep -q 'TEST STATISTICS' R.TXT || fail "--overwrite: exit code $code, $(cat err.txt)"
analysis - 'overwrite = true'
run
[ "$code" = 0 ] && grep -q 'TEST STATISTICS' R.TXT || fail "overwrite = true: exit code $code, $(cat err.txt)"

# --set answers over the file's first pass; a text needs no quotes.
rm -f R.TXT B.TXT
analysis - -
run --set data_file=THREE.DAT --set report_file=B.TXT --set 'title="THREE GROUPS"' --set mst_cutpoint=6
[ "$code" = 0 ] || fail "--set: exit code $code, $(cat err.txt)"
[ ! -e R.TXT ] && grep -q 'THREE GROUPS' B.TXT && grep -q 'Data Set ........... THREE.DAT' B.TXT ||
  fail "--set did not answer the questions"
for bad in 'titel=X|--set: titel: unknown key' 'mst_cutpoint=ten|--set: mst_cutpoint: "ten" is not a value' \
  'time_variable=TIMEX|--set: time_variable: no variable TIMEX in H.DAT (ID TIME STATUS X)'; do
  run --set "${bad%%|*}"
  [ "$code" = 9 ] && [ "$(cat err.txt)" = "${bad#*|}" ] || fail "--set ${bad%%|*}: $code, $(cat err.txt)"
done

# The file's figure, as --figure names it, and kept by --save-analysis.
rm -f R.TXT
analysis - 'figure = "CURVES.SVG"'
run --save-analysis saved.toml
[ "$code" = 0 ] && grep -q '<svg' CURVES.SVG || fail "the file's figure: exit code $code, $(cat err.txt)"
grep -qx 'figure = "CURVES.SVG"' saved.toml || fail "the saved analysis has no figure"

# A report to the screen, several pages, with no key to press: it is in
# the transcript, and the run ends at once.
analysis 'report_destination|report_file' 'report_destination = "screen"'
run
[ "$code" = 0 ] || fail "a screen report: exit code $code, $(cat err.txt)"
[ "$(grep -c 'ESTIMATES OF S(t) - Release 11/88$' out.txt)" -ge 2 ] || fail "the screen report is not in the transcript"

# A pass of the results' settings object, written as TOML (null values
# left out, objects as inline tables), gives the same report and the same
# settings: of a plain data file with every kind of answer, and of a file
# read as it comes, whose settings hold the names it made short.
toml_of_settings() {
  jq -r 'def toml: if type == "object" then "{" + (to_entries | map("\(.key) = \(.value | toml)") | join(", ")) + "}"
                   elif type == "array" then "[" + (map(toml) | join(", ")) + "]" else tojson end;
         .settings | to_entries[] | select(.value != null) | "\(.key) = \(.value | toml)"' "$1"
}
{ echo "PATIENT.NUMBER,TIME,STATUS,X"; tr ' ' , <H.DAT; } >H.CSV
cat >plain.toml <<'EOF'
data_file = "H.DAT"
variables = ["ID", "TIME", "STATUS", "X"]
save_dictionary = "H.DIC"
time_variable = "TIME"
response_variable = "STATUS"
uncensored_code = 1
group_variable = "X"
id_variable = "ID"
restriction = {variable = "ID", relation = "<=", value = 50}
title = "FROM THE RESULTS"
mst_cutpoint = 10
report_destination = "file"
report_file = "R.TXT"
chosen_times = [2, 5.5, 9]
group_mode = "select"
select = [1, 2]
labels = ["ONE", "TWO"]
EOF
grep -v '^variables\|^save_dictionary\|^id_variable' plain.toml | sed 's/H.DAT/H.CSV/; s/"ID"/"PATIENT."/' >imported.toml
for first in plain imported; do
  rm -f R.TXT H.DIC
  cp $first.toml a.toml
  run --json first.json
  [ "$code" = 0 ] || fail "$first: the first run: exit code $code, $(cat err.txt)"
  mv R.TXT first.TXT
  [ $first = imported ] || [ -s H.DIC ] || fail "no dictionary saved"
  toml_of_settings first.json >a.toml
  [ $first = plain ] || grep -q '^variable_names = \[{name = "PATIENT.NUMBER", short_name = "PATIENT."}' a.toml ||
    fail "the imported file's settings do not hold its names: $(cat a.toml)"
  run --overwrite --json second.json
  [ "$code" = 0 ] || fail "$first: the settings as TOML: exit code $code, $(cat err.txt); $(cat a.toml)"
  cmp -s <(grep -v '^Date\|^Time  ' first.TXT) <(grep -v '^Date\|^Time  ' R.TXT) ||
    fail "$first: the settings as TOML gave another report"
  cmp -s <(jq -S .settings first.json) <(jq -S '.settings | .overwrite = false' second.json) ||
    fail "$first: the settings differ: $(diff <(jq -S .settings first.json) <(jq -S .settings second.json))"
done
exit 0
