# Files read as they come, named at "Name of Data File?" or in an
# analysis file (the lung test files of tests/data/import, whose every
# kind import_kinds.sh checks against R): the missing tokens of an
# analysis file, names in either form, the files that are refused at the
# question, the limits, --missing, and a .csv of numbers, which is a plain
# data file as it always was.
source "$2/tests/programs/scratch_lib.bash"
source "$source_dir/tests/programs/import_lib.bash"

# An analysis file's missing tokens, over the command line's; a file it
# names that cannot be read ends the run, naming the key.
cat >coded.toml <<'TOML'
data_file = "CODED.CSV"
missing = ["-99", "NA"]
time_variable = "T"
response_variable = "S"
uncensored_code = 1
group_variable = "G"
title = "CODED"
mst_cutpoint = 0
time_period = "DAYS"
report_destination = "file"
report_file = "REPORT.TXT"
group_mode = "all"
overwrite = true
TOML
printf 't,s,g\n5,1,1\n-99,1,2\n7,0,1\nNA,1,2\n9,1,1\n' >CODED.CSV
"$program" --analysis coded.toml --missing=none </dev/null >transcript.txt 2>err.txt || fail "coded.toml: $(cat err.txt)"
count "Number of cases with missing values .......     2"
printf 'a,b,c\n1,"open,3\n' >CODED.CSV
"$program" --analysis coded.toml </dev/null >transcript.txt 2>err.txt
[ $? = 9 ] || fail "coded.toml on a bad CSV file: not the analysis stop"
grep -qx "coded.toml: data_file: line 2: a quoted field does not end" err.txt || fail "coded.toml: $(cat err.txt)"

# Names in either case, the file's own and the short ones; the missing
# values of the identification and the restriction variables leave their
# records out too (R: 15 records lack inst or wt.loss, and of the others
# 186 have wt.loss >= 0).
file=lung.csv
run 'lung.csv\r'$(lung_option_keys time='time\r' response='Status\r' group='sex\r' id='inst\r' select='Yweight.l\r0\r3\r')'A\r\r N'
count "Number of cases with missing values .......    15"
count "Number of cases used in the analysis ......   186"
grep -q 'Variable ...........   WEIGHT.L' REPORT.TXT || fail "lung.csv: the restriction's short name"

# Refused at the question, then asked again: a file that cannot be read
# as its kind, one of 2 variables (with the notice's key), then lung.csv.
printf 'a,b,c\n1,"open,3\n' >OPEN.CSV
printf 'a,b\n1,2\n' >TWO.CSV
run 'OPEN.CSV\rTWO.CSV\r lung.csv\r'$(lung_option_keys)'A\r\r N'
grep -qx 'Name of Data File? OPEN.CSV' transcript.txt && grep -qx '   line 2: a quoted field does not end' transcript.txt ||
  fail "OPEN.CSV: not told"
grep -q 'Minimum is 3 and maximum is 200.' transcript.txt || fail "TWO.CSV: not told"
check sex

# The files below hold T, S (1 uncensored) and G.
tsg_options=$(lung_option_keys time='T\r' response='S\r' code='1\r' group='G\r')

# 5001 records stop the pass as a plain file's do.
awk 'BEGIN { print "t,s,g"; for (i = 1; i <= 5001; i++) print i "," i % 2 "," i % 3 }' >MANY.CSV
rm -f REPORT.TXT
printf 'MANY.CSV\r'"$tsg_options" | "$program" >transcript.txt 2>err.txt
[ $? = 3 ] || fail "MANY.CSV: not the data stop"
grep -q 'Program not executable. Number of cases LT 5000' transcript.txt || fail "MANY.CSV: not the record stop"

# --missing: -99 is missing, NA a level of a text column (the group's).
printf 't,s,g\n5,1,NA\n-99,1,a\n7,0,a\n8,1,NA\n9,1,a\n' >CODED.CSV
run 'CODED.CSV\r'"$tsg_options"'A\r\r N' --missing=-99
count "Number of cases with missing values .......     1"
grep -q " Group NA$" REPORT.TXT && grep -q " Group a$" REPORT.TXT || fail "CODED.CSV: NA is not a level"
jq -e '.settings.missing == ["-99"]' OUT.JSON >/dev/null || fail "CODED.CSV: not --missing's values in the JSON"

# A .csv whose first line is numbers is a plain data file: the dictionary
# and the variable list are asked as ever.
printf '1,5,1,1\n2,7,0,2\n3,9,1,1\n4,4,1,2\n' >NUMBERS.CSV
run 'NUMBERS.CSV\r\r4\rID\rT\rS\rG\rYN'$(lung_option_keys time='T\r' response='S\r' code='1\r' group='G\r' id='ID\r')'A\r\r N'
grep -q 'Name of Dictionary File?' transcript.txt || fail "NUMBERS.CSV: not read as a plain file"
count "Number of cases used in the analysis ......     4"
jq -e '.settings | has("missing") or has("variable_names") | not' OUT.JSON >/dev/null ||
  fail "NUMBERS.CSV: the settings of a file read as it comes"
check_all
exit 0
