# The comparisons of the whole-run report tests: the scripted run itself,
# the clock's readings masked, and the reports of the two builds set side
# by side. Sourced after scratch_lib.bash, whose `fail` they use.

# whole_run PROGRAM DIRECTORY PASSES KEYS [OPTION...]: the run of KEYS in
# DIRECTORY (holding its data) with the OPTIONs ends with exit code 0,
# nothing on standard error and PASSES closing questions; transcript.txt
# and errors.txt stay there. Empty KEYS: standard input has none at all.
whole_run() {
  local who
  who=$(basename "$1")
  # shellcheck disable=SC2059  # the keys are written in printf's escapes
  (cd "$2" && printf "$4" | "$1" "${@:5}" >transcript.txt 2>errors.txt)
  local code=$?
  [ "$code" -eq 0 ] || fail "$who in $2: exit code $code: $(cat "$2/errors.txt")"
  local closings
  closings=$(grep -c 'Do you want additional analyses with the same file?' "$2/transcript.txt")
  [ "$closings" = "$3" ] || fail "$who in $2: $closings passes to the closing question, not $3"
  [ ! -s "$2/errors.txt" ] || fail "$who in $2 wrote errors: $(cat "$2/errors.txt")"
}

# The clock's readings: the date of the front page and the page headers,
# the time of the front page.
mask() {
  sed -E -e 's/[A-Z][a-z]+day, [A-Z][a-z]{2} [ 0-9]?[0-9], [0-9]{4}/<date>/g' \
    -e '/^Time    \.+ /s/[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{2}$/<time>/' "$1"
}

# same_but_precision FILE87 FILE48: line by line the same, but for the
# identity line and numbers written alike (same decimals, same trailing
# "+") one unit apart in the last digit. Lists the numbers that differ.
same_but_precision() {
  awk -v name87="$1" -v name48="$2" '
    function decimals(x) { return index(x, ".") ? length(x) - index(x, ".") : 0 }
    function unit_apart(a, b,   sa, sb) {
      sa = a; sb = b
      if (sub(/[+]$/, "", sa) != sub(/[+]$/, "", sb)) return 0
      if (sa !~ /^-?[0-9]+([.][0-9]+)?$/ || sb !~ /^-?[0-9]+([.][0-9]+)?$/) return 0
      if (decimals(sa) != decimals(sb)) return 0
      gsub(/[.]/, "", sa); gsub(/[.]/, "", sb)
      return sa - sb == 1 || sb - sa == 1
    }
    BEGIN {
      status = 0
      for (line = 1; ; ++line) {
        more87 = (getline a < name87) > 0
        more48 = (getline b < name48) > 0
        if (!more87 && !more48) break
        if (more87 != more48) { print "line " line ": one report is longer"; status = 1; break }
        if (a == b) continue
        if (a == "Program ............ VERTAL87 (WITH 8087 SUPPORT)" &&
            b == "Program ............ VERTAL (WITHOUT 8087 SUPPORT)") continue
        n = split(a, fa, / +/); m = split(b, fb, / +/)
        if (n != m || length(a) != length(b)) { print "line " line " differs: " a " | " b; status = 1; continue }
        for (i = 1; i <= n; ++i) {
          if (fa[i] == fb[i]) continue
          if (unit_apart(fa[i], fb[i])) { print "line " line ": " fa[i] " (vertal87), " fb[i] " (vertal)"; continue }
          print "line " line " differs: " a " | " b; status = 1; break
        }
      }
      exit status
    }'
}

# against_golden ACTUAL GOLDEN WHAT: ACTUAL is GOLDEN byte for byte, or the
# diff is shown and the test fails; VERTAL_UPDATE_GOLDEN=1 rewrites GOLDEN
# instead. A missing golden file fails: each one is made on purpose.
against_golden() {
  if [ -n "${VERTAL_UPDATE_GOLDEN:-}" ]; then
    cp "$1" "$2"
  elif [ ! -f "$2" ]; then
    fail "$3: no golden report $(basename "$2")"
  elif ! cmp -s "$1" "$2"; then
    diff "$2" "$1"
    fail "$3 differs from $(basename "$2")"
  fi
}

# The front page's identity line of a build, and how a golden report that
# serves both builds writes it.
identity_of() {
  case "$1" in
    vertal87) echo "VERTAL87 (WITH 8087 SUPPORT)" ;;
    *) echo "VERTAL (WITHOUT 8087 SUPPORT)" ;;
  esac
}
identity_mark=@PROGRAM_IDENTITY@

# build_golden NAME PROGRAM OUT: the golden report NAME of PROGRAM's build
# into OUT: tests/golden/NAME_PROGRAM.txt where the builds' reports differ
# beyond their identity line, else NAME.txt with the build's identity.
build_golden() {
  local dir="$source_dir/tests/golden"
  if [ -f "$dir/$1_$2.txt" ]; then
    cp "$dir/$1_$2.txt" "$3"
  elif [ -f "$dir/$1.txt" ]; then
    grep -q "$identity_mark" "$dir/$1.txt" || fail "$1.txt has no $identity_mark line"
    sed "s/$identity_mark/$(identity_of "$2")/" "$dir/$1.txt" >"$3"
  else
    fail "no golden report $1.txt or $1_$2.txt"
  fi
}

# against_build_golden ACTUAL NAME PROGRAM WHAT: against_golden for the
# golden report NAME of PROGRAM's build; VERTAL_UPDATE_GOLDEN=1 rewrites
# the file build_golden reads, with the identity marked in a shared one.
against_build_golden() {
  local dir="$source_dir/tests/golden"
  if [ -n "${VERTAL_UPDATE_GOLDEN:-}" ]; then
    if [ -f "$dir/$2_$3.txt" ]; then
      cp "$1" "$dir/$2_$3.txt"
    else
      sed "s/$(identity_of "$3")/$identity_mark/" "$1" >"$dir/$2.txt"
    fi
    return
  fi
  build_golden "$2" "$3" "$1.golden"
  against_golden "$1" "$1.golden" "$4"
}

# compare_builds WHAT FILE87 FILE48: the two builds' reports of WHAT, masked,
# the same but for their precision; the numbers that differ are listed.
compare_builds() {
  echo "$1, numbers that differ between the builds:"
  same_but_precision "$2" "$3" ||
    fail "$1 of vertal differs from that of vertal87 beyond the precision of the builds"
}
