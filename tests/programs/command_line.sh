# The command line: --help and --version on standard output with exit
# code 0; an unknown option or a missing argument gives one line and the
# usage on standard error, exit code 2, and never touches the screen.
source "$2/tests/programs/scratch_lib.bash"

"$program" --help </dev/null >help.txt 2>err.txt || fail "--help: exit code $?"
[ ! -s err.txt ] || fail "--help wrote to standard error"
head -n 1 help.txt | grep -qx "Usage: $name \[OPTION\]\.\.\." || fail "--help: no usage line"
for option in --help --version --overwrite --private --record --plot --json --csv; do
  grep -q -- "$option" help.txt || fail "--help does not list $option"
done
"$program" -h </dev/null >short.txt 2>&1 || fail "-h: exit code $?"
cmp -s help.txt short.txt || fail "-h differs from --help"

version=$(sed -nE 's/^project\(vertal VERSION ([0-9.]+) .*/\1/p' "$source_dir/CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"
"$program" --version </dev/null >version.txt 2>err.txt || fail "--version: exit code $?"
[ ! -s err.txt ] || fail "--version wrote to standard error"
head -n 1 version.txt | grep -qx "$name (VERTAL) $version" || fail "--version: $(head -n 1 version.txt)"
case $name in
  vertal87) grep -q '32-bit IEEE singles' version.txt || fail "--version: no real type" ;;
  *) grep -q '48-bit' version.txt || fail "--version: no real type" ;;
esac

# Each refused command line: exit code 2, nothing on standard output (the
# screen is not set up), the message and then the usage on standard error.
while IFS='|' read -r words message; do
  # shellcheck disable=SC2086
  printf 'X\r' | "$program" $words >out.txt 2>err.txt
  code=$?
  [ "$code" = 2 ] || fail "$words: exit code $code"
  [ ! -s out.txt ] || fail "$words: the screen was written"
  head -n 1 err.txt | grep -qxF "$name: $message" || fail "$words: $(head -n 1 err.txt)"
  tail -n +2 err.txt | cmp -s - help.txt || fail "$words: the usage does not follow the message"
done <<'CASES'
--frob|unrecognized option '--frob'
-x|invalid option -- 'x'
--record|option '--record' requires an argument
--version=2|option '--version' doesn't allow an argument
DATA.DAT|unexpected argument 'DATA.DAT'
CASES

# A key record that cannot be created is lost, and told; the run goes on.
printf '\r' | "$program" --record missing/KEYS.TXT >out.txt 2>err.txt
code=$?
[ "$code" = 7 ] || fail "--record into a missing directory: exit code $code"
grep -q 'Name of Data File?' out.txt || fail "--record into a missing directory: the run did not start"
grep -qxF "$name: the key record missing/KEYS.TXT could not be written: No such file or directory" err.txt ||
  fail "--record into a missing directory: $(cat err.txt)"
exit 0
