# cmake --install into a temporary prefix: both programs, their manual
# pages, the example data and the JSON Schema of the exports; the installed
# programs run (--version and a whole scripted analysis of the installed
# example data) and both manual pages render without a warning and name
# every option and exit code of --help. cpack -G DEB then builds a package holding the same files.
# Arguments: the build directory and the source directory.
set -u
build=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install: $(cat "$work/install.log")"
(cd "$prefix" && find . -type f | sort) >"$work/installed.txt"
for file in bin/vertal bin/vertal87 share/man/man1/vertal.1.gz share/man/man1/vertal87.1.gz \
  share/doc/vertal/examples/leukemia.dat share/doc/vertal/examples/LEUKEMIA.DIC share/doc/vertal/examples/leukemia.toml share/doc/vertal/examples/README.md \
  share/vertal/vertal-pass.schema.json; do
  grep -qx "./$file" "$work/installed.txt" || fail "not installed: $file"
done
cmp -s "$prefix/share/doc/vertal/examples/LEUKEMIA.DIC" "$source_dir/examples/LEUKEMIA.DIC" ||
  fail "the installed dictionary differs from the example's"

version=$(sed -nE 's/^project\(vertal VERSION ([0-9.]+) .*/\1/p' "$source_dir/CMakeLists.txt")
# The pages' date is the release's, not the build's: SOURCE_DATE_EPOCH's,
# else that of the changelog's first entry, which is the version's.
head -n 1 "$source_dir/doc/changelog" | grep -q "^vertal ($version) " ||
  fail "doc/changelog does not begin with version $version"
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
  release=$(date -u -d "@$SOURCE_DATE_EPOCH" +%F)
else
  release=$(date -u -d "$(sed -n 's/^ -- .*>  //p' "$source_dir/doc/changelog" | head -n 1)" +%F)
fi
for page in "$prefix"/share/man/man1/vertal.1.gz "$prefix"/share/man/man1/vertal87.1.gz; do
  zcat "$page" | grep -q "^\.TH [A-Z0-9]* 1 \"$release\" " || fail "$page: not dated $release: $(zcat "$page" | head -n 1)"
done
source "$source_dir/tests/programs/dialog_keys.bash"
keys='LEUKEMIA.DAT\rLEUKEMIA.DIC\r'
keys+=$(run_option_keys time='WEEKS\r' response='RELAPSE\r' code='1\r' group='DRUG\r' id='PATIENT\r' select=N title='TITLE\r' \
                        cutpoint='20\r' period='WEEKS\r' destination='FREPORT.TXT\r')
keys+='A6-MP\rPLACEBO\r N'
for program in vertal vertal87; do
  installed=$prefix/bin/$program
  [ "$("$installed" --version | head -n 1)" = "$program (VERTAL) $version" ] ||
    fail "$program --version: $("$installed" --version)"

  run=$work/run-$program
  mkdir "$run" && cp "$prefix/share/doc/vertal/examples/"* "$run"
  (cd "$run" && printf "$keys" | "$installed" >transcript.txt 2>errors.txt) || fail "$program: exit code $?"
  [ ! -s "$run/errors.txt" ] || fail "$program: $(cat "$run/errors.txt")"
  for section in 'PRODUCT-LIMIT' 'SUMMARY TABLE' 'TEST STATISTICS'; do
    grep -q "$section" "$run/REPORT.TXT" || fail "$program: no $section in the report"
  done
  # The example analysis file, with no key at all.
  (cd "$run" && "$installed" --analysis leukemia.toml </dev/null >analysis.txt 2>errors.txt) ||
    fail "$program --analysis leukemia.toml: exit code $?: $(cat "$run/errors.txt")"
  grep -q 'TEST STATISTICS' "$run/REPORT1.TXT" && grep -q 'TEST STATISTICS' "$run/REPORT2.TXT" ||
    fail "$program: the example analysis file gave no reports"

  # The page rendered, with groff's warnings on when groff is there.
  page=$prefix/share/man/man1/$program.1.gz
  if command -v groff >/dev/null; then
    zcat "$page" | groff -man -Tutf8 -ww 2>"$work/warnings" >"$work/$program.txt"
    [ ! -s "$work/warnings" ] || fail "$program.1: $(cat "$work/warnings")"
  else
    MANWIDTH=80 man -l "$page" >"$work/$program.txt" 2>/dev/null || fail "man -l $program.1"
  fi
  rendered=$(sed -e 's/.\x08//g' "$work/$program.txt")
  grep -q "^NAME" <<<"$rendered" && grep -q "^EXIT STATUS" <<<"$rendered" || fail "$program.1 did not render"
  grep -qE "^ +$program +- +Kaplan-Meier" <<<"$rendered" || fail "$program.1 is not this program's page"
  for option in $("$installed" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$rendered" || fail "$program.1 does not describe $option"
  done
  for code in $("$installed" --help | sed -n '/^Exit status:/,/^$/p' | awk '$1 ~ /^[0-9]+$/ { print $1 }'); do
    grep -qE "^       $code( |$)" <<<"$rendered" || fail "$program.1 does not describe exit status $code"
  done
done

# The Debian package holds what the install put under the prefix.
command -v dpkg-deb >/dev/null || fail "dpkg-deb is missing (.ci/run installs dpkg-dev)"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work/package"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no package"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/|./|' | sort >"$work/packaged.txt"
cmp -s "$work/installed.txt" "$work/packaged.txt" ||
  fail "the package differs from the install: $(diff "$work/installed.txt" "$work/packaged.txt")"
dpkg-deb -f "$deb" Package Version Depends | grep -q "^Version: $version$" || fail "the package's version"
exit 0
