# The printer destination in a whole scripted run, the printer redirected
# to a file by VERTAL_PRINTER: two passes on the example data to the
# printer append two reports to that file, each the same text as the report
# to a file with the same answers (the reviewed golden of the first pass of
# example_report.sh); each plot goes to a PNG picture beside it, named on
# the screen, and the plot itself does not wait for a key. The same answers
# from analysis files print the same reports.
source "$(dirname "${BASH_SOURCE[0]}")/example_lib.bash"

keys='LEUKEMIA.DAT\rLEUKEMIA.DIC\r'
keys+=$(example_option_keys title='6-MP VERSUS PLACEBO IN ACUTE LEUKEMIA\r' destination=P)
keys+='A6-MP\rPLACEBO\r'
keys+=' '  # the notice that names the picture
keys+='\r'  # another analysis, every answer kept: the printer again
keys+=$(run_option_keys)
keys+='A6-MP\rPLACEBO\r'
keys+=' N'
printf "$keys" | VERTAL_PRINTER="$work/printer.txt" "$program" --save-analysis saved.toml >transcript.txt 2>errors.txt
code=$?
[ "$code" -eq 0 ] || fail "exit code $code: $(cat errors.txt)"
[ "$(grep -c 'Do you want additional analyses with the same file?' transcript.txt)" = 2 ] ||
  fail "not two passes to the closing question"

source "$source_dir/tests/programs/report_compare.bash"  # mask
build_golden example_report_pass1 "$(basename "$program")" golden.txt
cat golden.txt golden.txt >expected.txt
mask printer.txt >printed.txt
cmp -s expected.txt printed.txt || { diff expected.txt printed.txt | head -40; fail "the printed reports differ from the report to a file"; }

for picture in printer-001.PNG printer-002.PNG; do
  [ "$(head -c 8 "$picture" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$picture is not a PNG picture"
  grep -qF "The plot was written to the file $work/$picture." transcript.txt || fail "$picture is not named on the screen"
done
[ ! -e printer-003.PNG ] || fail "more pictures than plots"

# The same answers as an analysis file, and as the typed run saved them,
# with no key at all: the same two printed reports (the plot, shown to no
# one, is not printed).
cat >printer.toml <<'EOF'
data_file = "LEUKEMIA.DAT"
dictionary_file = "LEUKEMIA.DIC"
time_variable = "WEEKS"
response_variable = "RELAPSE"
uncensored_code = 1
group_variable = "DRUG"
id_variable = "PATIENT"
title = "6-MP VERSUS PLACEBO IN ACUTE LEUKEMIA"
mst_cutpoint = 20
time_period = "WEEKS"
report_destination = "printer"
group_mode = "all"
labels = ["6-MP", "PLACEBO"]
[[pass]]
EOF
for analysis in printer saved; do
  rm -f "$work/printer.txt"
  VERTAL_PRINTER="$work/printer.txt" "$program" --analysis $analysis.toml </dev/null >transcript.txt 2>errors.txt
  code=$?
  [ "$code" -eq 0 ] || fail "$analysis.toml: exit code $code: $(cat errors.txt)"
  mask printer.txt >printed.txt
  cmp -s expected.txt printed.txt || { diff expected.txt printed.txt | head -40; fail "$analysis.toml: the printed reports differ"; }
done
exit 0
