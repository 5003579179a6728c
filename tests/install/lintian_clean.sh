# The Debian package that cpack -G DEB builds is lintian clean: no error or
# warning without an override, and none of the tags of a binary built or
# installed without Debian's habits (hardening, stripping), whatever their
# level. Every tag lintian shows is printed. Skipped (77) where lintian is
# not installed; .ci/run installs it.
# Arguments: the build directory, and ON when its programs are built as the
# package ships them (not so a sanitizer build, a debug build, or one with
# -DVERTAL_HARDENING=OFF: skipped there).
set -u
build=$(cd "$1" && pwd)
[ "${2:-ON}" = ON ] || { echo "a build without the hardening flags does not make the shipped package"; exit 77; }
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work/package"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no package"

# lintian's own exit status is not the verdict: its tags are.
lintian --display-level ">=pedantic" --show-overrides "$deb" >"$work/tags.txt" 2>"$work/errors.txt"
grep -vE '^running with root privileges' "$work/errors.txt" >"$work/problems.txt"
[ ! -s "$work/problems.txt" ] || fail "lintian: $(cat "$work/problems.txt")"
cat "$work/tags.txt"
grep -qE '^O: vertal: spelling-error-in-binary shoud should' "$work/tags.txt" ||
  fail "the override of the dialog's own spelling is not used"
faults=$(grep -E '^[EW]: |^[IP]: [^ ]+ (hardening-|binary-has-unneeded-section|unstripped-binary)' "$work/tags.txt")
[ -z "$faults" ] || fail "lintian: $faults"
exit 0
