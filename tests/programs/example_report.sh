# A whole scripted run on the example data: the two passes of
# example_lib.bash, each report to a file of its own.
# Each report, its date and time masked, must equal the reviewed golden of
# this program. Run as vertal87, the script also runs vertal beside it and
# checks that the two reports differ only in the identity line and in
# numbers one unit apart in their last printed digit. On the example data
# no printed number differs between the two builds; the comparison lists
# any that come to differ.
# VERTAL_UPDATE_GOLDEN=1 writes the golden files instead (read them before
# committing them).
source "$2/tests/programs/example_lib.bash"
source "$source_dir/tests/programs/report_compare.bash"

# run PROGRAM DIRECTORY [KEYS OPTION...]: the two passes in a fresh copy
# of the example data, typed (the keys of example_lib.bash) unless other
# KEYS are given.
run() {
  mkdir -p "$2"
  cp "$source_dir/examples/leukemia.dat" "$source_dir/examples/LEUKEMIA.DIC" "$2"
  whole_run "$1" "$2" 2 "${3-$two_passes}" "${@:4}"
}

# The comparison itself must tell a last-digit difference from a larger one.
self_check() {
  printf '%s\n' "$1" >"$work/a" && printf '%s\n' "$2" >"$work/b"
  same_but_precision "$work/a" "$work/b" >/dev/null
  [ $? = "$3" ] || fail "the comparison takes '$1' and '$2' wrongly"
}
self_check '   6.00  0.95238  0.04647' '   6.00  0.95239  0.04647' 0
self_check '   6.00  0.95240  0.04647' '   6.00  0.95238  0.04647' 1
self_check '  10.00+ 0.75294' '  10.01+ 0.75294' 0
self_check '  10.00+ 0.75294' '  10.01  0.75294' 1
self_check '  1.000' '  1.0001' 1
self_check 'LAST OBS.  9.99' 'LAST OBS. 10.00' 0
self_check 'LAST OBS.  9.99' 'LAST OBS.  9.99 ' 1
self_check $'same\nextra' 'same' 1
self_check 'Program ............ VERTAL87 (WITH 8087 SUPPORT)' 'Program ............ VERTAL (WITHOUT 8087 SUPPORT)' 0

# The typed passes, their answers saved; the same answers as the example
# analysis file, with no key at all, and with a record limit above the
# default (a report of no more records than the default is the same); and
# the saved answers run again.
run "$program" "$work/$name" "$two_passes" --save-analysis "$work/saved.toml"
run "$program" "$work/file" "" --analysis "$source_dir/examples/leukemia.toml"
run "$program" "$work/limit" "" --analysis "$source_dir/examples/leukemia.toml" --max-records 10000
run "$program" "$work/saved" "" --analysis "$work/saved.toml"
for report in REPORT1 REPORT2; do
  for again in file limit saved; do
    cmp -s "$work/$again/$report.TXT" /dev/null && fail "$again: an empty $report.TXT"
    mask "$work/$again/$report.TXT" >"$work/$again/$report.masked"
    against_build_golden "$work/$again/$report.masked" "example_report_pass${report#REPORT}" "$name" \
      "$report.TXT of the $again analysis"
  done
done
for report in REPORT1 REPORT2; do
  [ -s "$work/$name/$report.TXT" ] || fail "no $report.TXT"
  [ "$(head -c 2 "$work/$name/$report.TXT" | od -An -tx1 | tr -d ' ')" = 0c0f ] ||
    fail "$report.TXT does not start with FF SI"
  [ "$(tail -c 1 "$work/$name/$report.TXT" | od -An -tx1 | tr -d ' ')" = 0c ] ||
    fail "$report.TXT does not end with a form feed"
  mask "$work/$name/$report.TXT" >"$work/$name/$report.masked"
  grep -q '<date>.*PAGE   2' "$work/$name/$report.masked" || fail "$report.TXT: the page header's date was not masked"
  grep -q '^Time    \.* <time>$' "$work/$name/$report.masked" || fail "$report.TXT: the time was not masked"
  against_build_golden "$work/$name/$report.masked" "example_report_pass${report#REPORT}" "$name" "$report.TXT"
done

# The comparison of the two builds, once: from the vertal87 run.
[ "$name" = vertal87 ] || exit 0
other="$(dirname "$program")/vertal"
[ -x "$other" ] || fail "no vertal beside vertal87"
run "$other" "$work/vertal"
for report in REPORT1 REPORT2; do
  mask "$work/vertal/$report.TXT" >"$work/vertal/$report.masked"
  compare_builds "$report.TXT" "$work/vertal87/$report.masked" "$work/vertal/$report.masked"
done
exit 0
