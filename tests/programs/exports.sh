# --json and --csv: the example data in two passes (the second at chosen
# times) and the public LUNG.DAT in one; each JSON line is checked against
# the JSON Schema, the CSV read back and matched with the JSON's steps, both
# against R's survival values (tests/data/public/reference_values.txt) and
# against the numbers the reports print (tests/programs/export_check.py).
# A run replaces both files at its first pass; a file that cannot be
# written is told on the screen and on standard error, the run ends with
# exit code 7, and the report and the other export are whole.
source "$2/tests/programs/scratch_lib.bash"
source "$source_dir/tests/programs/dialog_keys.bash"
python3 -c 'import jsonschema' 2>/dev/null || fail "python3-jsonschema is missing (.ci/run installs it)"
cp "$source_dir/examples/leukemia.dat" "$source_dir/examples/LEUKEMIA.DIC" "$source_dir/tests/data/public/LUNG.DAT" .

check() {
  python3 "$source_dir/tests/programs/export_check.py" "$source_dir/doc/vertal-pass.schema.json" "$@" ||
    fail "the exports of $4 do not hold"
}

leukemia='LEUKEMIA.DAT\rLEUKEMIA.DIC\r'
leukemia+=$(run_option_keys time='WEEKS\r' response='RELAPSE\r' code='1\r' group='DRUG\r' id='PATIENT\r' select=N \
                            title='6-MP, "VERSUS" PLACEBO\r' cutpoint='20\r' period='WEEKS\r' destination='FREPORT1.TXT\r')
leukemia+='A6-MP\rPLA,CEBO\r '
leukemia+='\r'  # another analysis
leukemia+=$(run_option_keys destination='FREPORT2.TXT\r' all_times='N3\r0.5\r10\r40\r')
leukemia+='A6-MP\rPLA,CEBO\r N'
printf 'an older export\n' >OUT.JSON
printf "$leukemia" | "$program" --json OUT.JSON --csv OUT.CSV >transcript.txt 2>errors.txt ||
  fail "leukemia: exit code $?: $(cat errors.txt)"
[ ! -s errors.txt ] || fail "leukemia: $(cat errors.txt)"
[ "$(wc -l <OUT.JSON)" = 2 ] || fail "leukemia: not one JSON line a pass"
check OUT.JSON OUT.CSV "$source_dir/tests/data/public/reference_values.txt" leukemia "$name" REPORT1.TXT REPORT2.TXT
jq -e '.settings.title == "6-MP, \"VERSUS\" PLACEBO" and .settings.chosen_times == null' <(head -n 1 OUT.JSON) \
  >/dev/null || fail "leukemia: the first pass's settings"
jq -e '.settings.chosen_times == [0.5, 10, 40] and (.groups[0].chosen_time_rows | length) == 3 and
       .groups[0].chosen_time_rows[0].before_first_time' <(tail -n 1 OUT.JSON) >/dev/null ||
  fail "leukemia: the second pass's chosen times"
grep -q '^1,2,"PLA,CEBO",1,21,2,0,' OUT.CSV || fail "leukemia: a label with a comma is not quoted"

lung='LUNG.DAT\r\r5\rID\rTIME\rSTATUS\rSEX\rAGE\rYN'  # the variable list typed, no dictionary saved
lung+=$(run_option_keys time='TIME\r' response='STATUS\r' code='2\r' group='SEX\r' id='ID\r' select=N \
                        title='NCCTG ADVANCED LUNG CANCER\r' cutpoint='365\r' period='DAYS\r' destination='FREPORT.TXT\r')
lung+='AMALE\rFEMALE\r N'
printf "$lung" | "$program" --json=LUNG.JSON --csv=LUNG.CSV >transcript.txt 2>errors.txt ||
  fail "lung: exit code $?: $(cat errors.txt)"
check LUNG.JSON LUNG.CSV "$source_dir/tests/data/public/reference_values.txt" lung "$name" REPORT.TXT

# Times with decimals are written as they were typed, in both programs (a
# join on time with another program's output must find every row), and
# so are the values of the settings.
printf '0.3 1 1\r\n1.1 1 1\r\n2.7 0 1\r\n0.3 1 2\r\n4.45 1 2\r\n12.125 1 2\r\n' >DECIMAL.DAT
decimal='DECIMAL.DAT\r\r3\rT\rS\rG\r\rN'
decimal+=$(run_option_keys time='T\r' response='S\r' code='1\r' group='G\r' select=N title='DECIMAL TIMES\r' \
                           cutpoint='2.5\r' period='DAYS\r' destination='FDECIMAL.TXT\r')
decimal+='AA\rB\r N'
printf "$decimal" | "$program" --json DECIMAL.JSON --csv DECIMAL.CSV >transcript.txt 2>errors.txt ||
  fail "decimal times: exit code $?: $(cat errors.txt)"
[ "$(cut -d, -f4 DECIMAL.CSV | tr -d '\r' | tr '\n' ' ')" = "time 0.3 1.1 0.3 4.45 12.125 " ] ||
  fail "decimal times: the CSV's times are $(cut -d, -f4 DECIMAL.CSV | tr -d '\r' | tr '\n' ' ')"
[ "$(jq -c '[.groups[].product_limit[].time]' DECIMAL.JSON)" = '[0.3,1.1,2.7,0.3,4.45,12.125]' ] ||
  fail "decimal times: the JSON's times are $(jq -c '[.groups[].product_limit[].time]' DECIMAL.JSON)"
grep -qF '"mst_cutpoint":2.5,' DECIMAL.JSON || fail "decimal times: the cutpoint is not 2.5"

# The JSON cannot be written: the run goes on, the CSV and the report are
# whole, the screen tells it before the closing question, and so does
# standard error at the end.
rm -f REPORT.TXT
printf "$lung" | "$program" --json missing/LUNG.JSON --csv=AGAIN.CSV >transcript.txt 2>errors.txt
code=$?
[ "$code" = 7 ] || fail "an unwritable JSON file: exit code $code"
message="the JSON file missing/LUNG.JSON could not be written (pass 1): No such file or directory"
grep -qxF "$name: $message" errors.txt || fail "an unwritable JSON file: standard error: $(cat errors.txt)"
grep -B 4 'Do you want additional analyses' transcript.txt | tr '\n' ' ' | grep -qF "$message" ||
  fail "an unwritable JSON file is not told on the screen"
cmp -s AGAIN.CSV LUNG.CSV || fail "the CSV was not written whole beside an unwritable JSON"
grep -q 'TEST STATISTICS' REPORT.TXT || fail "the report was lost beside an unwritable JSON"

# A device is never written as a file (a full device: tests/programs/output_faults.sh).
printf "$lung" | "$program" --overwrite --csv /dev/full >transcript.txt 2>errors.txt
code=$?
[ "$code" = 7 ] || fail "a device: exit code $code"
grep -qxF "$name: the CSV file /dev/full could not be written (pass 1): it is a device" \
  errors.txt || fail "a device: standard error: $(cat errors.txt)"
exit 0
