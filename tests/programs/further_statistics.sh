# The statistics beyond the report's, in the JSON (--json), on the public
# data sets against R's survival values and statsmodels'
# (tests/data/public/statistics_reference.txt, made by the scripts beside
# it): every weight of the k-sample family with its observed and expected
# failures, scores, matrix and trend, the pairwise tests with their
# adjusted P-values, the stratified tests, the quantiles' limits and the
# Nelson-Aalen estimates (tests/programs/statistics_check.py holds the
# table of data set x weight cases). --more-statistics adds the section to
# the report and leaves the rest of it as it was without the option; the
# section of veteran must equal its reviewed golden, one for both programs
# (VERTAL_UPDATE_GOLDEN=1 writes it instead; read it before committing it).
source "$2/tests/programs/scratch_lib.bash"
source "$source_dir/tests/programs/report_compare.bash"
cp "$source_dir/tests/data/public/"*.DAT "$source_dir/examples/leukemia.dat" .

# answers WORD...: the words typed, each ended with Enter ("-" an empty answer).
answers() {
  local word
  for word in "$@"; do
    [ "$word" = - ] && word=
    printf '%s\\r' "$word"
  done
}

# One run a line: the set's name in the reference | data file | the typed
# variable list | time, response, failure code, group and identification
# variables | the groups' labels | the strata variable ("-" none).
while IFS='|' read -r set file variables roles groups strata; do
  # shellcheck disable=SC2086  # the lists are words
  keys="$file\\r\\r$(answers "$(wc -w <<<"$variables")" $variables)YN$(answers $roles)N"
  keys+="$(answers "$set" 100 DAYS FREPORT.TXT - - - -)A$(answers $groups) N"
  options=(--overwrite --json "$set.json" --fh 1,0 --fh 0,1 --fh 1,1)
  [ "$strata" = - ] || options+=(--strata "$strata")
  # shellcheck disable=SC2059  # the keys are written in printf's escapes
  printf "$keys" | "$program" "${options[@]}" >"$set.transcript" 2>"$set.errors" ||
    fail "$set: exit code $?: $(cat "$set.errors")"
  [ ! -s "$set.errors" ] || fail "$set: $(cat "$set.errors")"
  python3 "$source_dir/tests/programs/statistics_check.py" "$source_dir/doc/vertal-pass.schema.json" "$set.json" \
    "$source_dir/tests/data/public/statistics_reference.txt" "$set" "$name" "$strata" || fail "the statistics of $set do not hold"
  mask REPORT.TXT >"$set.report"
  # The same run with the section: the report up to it is the same, and the section follows.
  # shellcheck disable=SC2059
  printf "$keys" | "$program" "${options[@]}" --more-statistics >/dev/null 2>&1 || fail "$set: --more-statistics: exit code $?"
  mask REPORT.TXT >"$set.more"
  cmp -s -n "$(($(stat -c %s "$set.report") - 2))" "$set.more" "$set.report" ||
    fail "$set: --more-statistics changes the report before its section"
  grep -q 'ADDITIONAL STATISTICS' REPORT.TXT || fail "$set: no additional statistics section"
  # The four groups of veteran, stratified: every block of the section, against its reviewed golden
  # (one file for both programs: their sections agree to the printed digit).
  if [ "$set" = veteran ]; then
    # Scores 4, 3, 2, 1 are 5 less the group values: as the scores sum to 0
    # over the groups, every trend statistic stays and its z changes sign.
    # shellcheck disable=SC2059
    printf "$keys" | "$program" "${options[@]}" --json reversed.json --trend-scores 4,3,2,1 >/dev/null 2>&1 ||
      fail "$set: --trend-scores: exit code $?"
    jq -e --slurpfile given "$set.json" '[.tests.k_sample, $given[0].tests.k_sample] | transpose | all(
        .[0].trend.scores == [4, 3, 2, 1] and
        ((.[0].trend.statistic - .[1].trend.statistic) | fabs) < 1e-6 * .[1].trend.statistic and
        ((.[0].trend.z + .[1].trend.z) | fabs) < 1e-6)' reversed.json >/dev/null ||
      fail "$set: the trend on reversed scores is not the same test"
    sed -n '/ADDITIONAL STATISTICS/,$p' "$set.more" >section.txt
    against_golden section.txt "$source_dir/tests/golden/additional_statistics_veteran.txt" \
      "the additional statistics of veteran"
  fi
done <<'RUNS'
leukemia|LEUKEMIA.DAT|PATIENT WEEKS RELAPSE DRUG|WEEKS RELAPSE 1 DRUG PATIENT|6-MP PLACEBO|-
aml|AML.DAT|TIME STATUS X|TIME STATUS 1 X -|MAINT NONMAINT|-
veteran|VETERAN.DAT|TRT CELL TIME STATUS KARNO AGE|TIME STATUS 1 CELL -|SQUAMOUS SMALL ADENO LARGE|TRT
lung|LUNG.DAT|ID TIME STATUS SEX AGE|TIME STATUS 2 SEX ID|MALE FEMALE|-
ovarian|OVARIAN.DAT|FUTIME FUSTAT AGE RESID RX ECOG|FUTIME FUSTAT 1 RX -|A B|RESID
RUNS
exit 0
