# A report file that fills its device: the user is told, the whole report is
# written under the next name given, and the cut-off file the program had
# created on the full device is gone. The device is a small tmpfs, which
# needs the right to mount one (root); elsewhere the test is skipped.
source "$2/tests/programs/example_lib.bash" "$1" "$2"

mkdir FULL
if ! mount -t tmpfs -o size=4k vertal-test FULL 2>/dev/null; then
  echo "cannot mount a small tmpfs here (not root, or no mount rights): skipped"
  exit 77
fi
trap 'umount FULL 2>/dev/null || umount -l FULL; cd /; rm -rf "$work"' EXIT

keys='LEUKEMIA.DAT\rLEUKEMIA.DIC\r'
keys+=$(example_option_keys title='TITLE\r' destination='FFULL/REPORT.TXT\r')
keys+='A6-MP\rPLACEBO\r'
keys+='REPORT.TXT\r'  # the name asked for after the failure
keys+=' N'
printf "$keys" | "$program" >transcript.txt 2>errors.txt
code=$?
[ $code = 0 ] || fail "exit code $code: $(cat errors.txt)"
grep -q "No space left on device" transcript.txt || fail "the full device was not reported"
[ ! -e FULL/REPORT.TXT ] || fail "the cut-off report ($(wc -c <FULL/REPORT.TXT) bytes) was left on the full device"
[ -z "$(ls -A FULL)" ] || fail "files left on the full device: $(ls -A FULL)"
grep -q "GENERALIZED WILCOXON (BRESLOW)" REPORT.TXT || fail "the report under the new name is not whole"
[ "$(tail -c 1 REPORT.TXT | od -An -c | tr -d ' ')" = '\f' ] || fail "the report under the new name has no final form feed"
exit 0
