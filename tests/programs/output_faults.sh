# Every kind of output file against the faults a careful user or another
# user of a shared machine brings: a size limit, a full device, a signal
# after the overwrite question, links planted before and between the
# questions, device nodes, FIFOs, a closed descriptor, a broken standard
# output, two runs writing one name, and text from the data that would
# act on the terminal. In every case a file the run did not finish is as
# it was, nothing the run did not create is removed, no unfinished file is
# left beside it, and the exit code and standard error say what happened.
source "$2/tests/programs/example_lib.bash" "$1" "$2"

fail() {
  echo "FAILED: $*"
  [ ! -f err.txt ] || { echo "--- standard error:"; cat err.txt; }
  [ ! -f transcript.txt ] || { echo "--- transcript:"; tail -n 12 transcript.txt; }
  exit 1
}

# The example analysis: the report to the name in $1, the group labels,
# the plot's key and N. $2 is typed after the name (Y at the overwrite
# question, a name asked for again with its $'\r'); $3 after the labels.
head_keys='LEUKEMIA.DAT\rLEUKEMIA.DIC\rWEEKS\rRELAPSE\r1\rDRUG\rPATIENT\rNTITLE\r20\rWEEKS\rF'
analysis() { printf "${head_keys}%s\\r%s\\r\\r\\r\\rA6-MP\\rPLACEBO\\r%s N" "$1" "${2:-}" "${3:-}"; }

# Nothing but the named files (and the data, transcript and standard
# error) is in the directory: no unfinished file.
only() {
  local want listed
  want=$(printf '%s\n' "$@" LEUKEMIA.DIC leukemia.dat transcript.txt err.txt | sort -u | tr '\n' ' ')
  listed=$( (ls -A && echo transcript.txt && echo err.txt) | sort -u | tr '\n' ' ')
  [ "$listed" = "$want" ] || fail "$case: the directory holds $listed, not $want"
}

expect_code() { [ "$code" = "$1" ] || fail "$case: exit code $code, not $1"; }
expect_error() { grep -qxF "$name: $1" err.txt || fail "$case: no line '$1' on standard error"; }
whole_report() { grep -q 'GENERALIZED WILCOXON (BRESLOW)' "$1" || fail "$case: $1 is not a whole report"; }

# `start LIMIT [OPTION...]` starts the program, its file size limit LIMIT
# (ulimit -f), on keys fed through a FIFO, so that the test can act between
# two questions: `feed KEYS` sends keys, `await TEXT` waits until the
# transcript shows TEXT, `finish` closes the keys and waits for the end.
# The transcript passes through a pipe, so the limit does not cut it.
start() {
  local limit=$1
  shift
  rm -f keys.fifo && mkfifo keys.fifo
  (ulimit -f "$limit" && exec "$program" "$@") <keys.fifo > >(exec cat >transcript.txt) 2>err.txt &
  pid=$!
  exec 3>keys.fifo
}
feed() { printf "$1" >&3; }
await() {
  for _ in $(seq 200); do
    grep -qF "$1" transcript.txt && return 0
    sleep 0.05
  done
  fail "$case: '$1' never came"
}
finish() {
  exec 3>&-
  wait "$pid"
  code=$?
  rm -f keys.fifo
  sleep 0.1  # the transcript's last bytes through cat
}

fresh() {
  case=$1
  find . -mindepth 1 -maxdepth 1 ! -name leukemia.dat ! -name LEUKEMIA.DIC -exec rm -rf {} +
}

# ---- A size limit (SIGXFSZ) --------------------------------------------------
# Past the limit a write fails like a full disk: the exports and the report
# keep their old content, and the run is not killed by the signal.
fresh "size limit"
printf 'old report\n' >REPORT.TXT
printf '{"old":1}\n' >J.JSON
(ulimit -f 4 && analysis REPORT.TXT | "$program" --overwrite --json J.JSON 2>err.txt; echo $? >code.txt) |
  cat >transcript.txt
code=$(cat code.txt) && rm code.txt
[ "$code" -lt 128 ] || fail "$case: killed by signal $((code - 128))"
[ "$(cat REPORT.TXT)" = "old report" ] || fail "$case: the old report was damaged"
[ "$(cat J.JSON)" = '{"old":1}' ] || fail "$case: the old JSON was damaged"
grep -q "the JSON file J.JSON could not be written (pass 1): File too large" err.txt || fail "$case: JSON not told"
grep -q "The report could not be written: File too large" transcript.txt || fail "$case: report not told"
only REPORT.TXT J.JSON

# ---- A full device -------------------------------------------------------------
mkdir FULL
if mount -t tmpfs -o size=8k vertal-test FULL 2>/dev/null; then
  trap 'umount FULL 2>/dev/null || umount -l FULL; cd /; rm -rf "$work"' EXIT
  # 4 KB free: the JSON (10 KB) finds the end of the device, the CSV (2 KB)
  # a device filled beforehand.
  for kind in json csv; do
    case="full device, --$kind"
    printf 'old\n' >"FULL/OUT.$kind"
    [ "$kind" = json ] || dd if=/dev/zero of=FULL/FILLER bs=4k count=1 2>/dev/null
    analysis REPORT.TXT | "$program" --overwrite "--$kind" "FULL/OUT.$kind" >transcript.txt 2>err.txt
    code=$?
    expect_code 7
    grep -q "FULL/OUT.$kind could not be written (pass 1): No space left on device" err.txt || fail "$case: not told"
    [ "$(cat "FULL/OUT.$kind")" = old ] || fail "$case: the old file was cut: $(wc -c <"FULL/OUT.$kind") bytes"
    rm -f FULL/FILLER
    [ "$(ls -A FULL)" = "OUT.$kind" ] || fail "$case: left on the device: $(ls -A FULL)"
    rm "FULL/OUT.$kind"
  done
  # A dictionary saved onto the full device: told, no file, exit code 7.
  case="full device, dictionary"
  dd if=/dev/zero of=FULL/FILLER bs=1k count=8 2>/dev/null
  printf 'LEUKEMIA.DAT\r\r4\rPATIENT\rWEEKS\rRELAPSE\rDRUG\rYYFULL/D.DIC\r\r' |
    "$program" >transcript.txt 2>err.txt
  code=$?
  expect_code 1  # the keys ran out at the next question: the run went on
  expect_error "the dictionary file FULL/D.DIC could not be written: No space left on device"
  grep -q "Can't write the file." transcript.txt || fail "$case: not told on the screen"
  [ "$(ls -A FULL)" = FILLER ] || fail "$case: left on the device: $(ls -A FULL)"
  umount FULL 2>/dev/null || umount -l FULL
  trap 'cd /; rm -rf "$work"' EXIT
else
  echo "cannot mount a small tmpfs here (not root): the full-device cases are skipped"
fi
rmdir FULL

# A dictionary that cannot be made ends the run with code 7, no file left.
fresh "dictionary, no such directory"
printf 'LEUKEMIA.DAT\r\r4\rPATIENT\rWEEKS\rRELAPSE\rDRUG\rYYNODIR/D.DIC\r\r' | "$program" >transcript.txt 2>err.txt
code=$?
expect_error "the dictionary file NODIR/D.DIC could not be written: No such file or directory"
only

# ---- A signal after "Overwrite? Y" ------------------------------------------
# Y marks the old report for replacement; a hang-up before the new one is
# finished leaves the old one.
fresh "SIGHUP after the overwrite question"
printf 'old report\n' >REPORT.TXT
start unlimited
feed "${head_keys}REPORT.TXT\\rY"
await "Warning: Graph will not be saved"
kill -HUP "$pid"
finish
[ "$code" = 129 ] || fail "$case: exit code $code, not SIGHUP's 129"
[ "$(cat REPORT.TXT)" = "old report" ] || fail "$case: the old report is gone"
only REPORT.TXT

# ---- Links planted before the question ----------------------------------------
# A link at a report, export, plot or record name is refused, never
# followed: its target is untouched, a dangling link's target not made.
for kind in report json csv plot record; do
  for link in victim nowhere; do
    fresh "a link to $link as the $kind file"
    printf 'precious\n' >victim
    file=LINK.TXT
    [ "$kind" = plot ] && file=LINK.PNG
    ln -s "$link" "$file"
    if [ "$kind" = report ]; then
      analysis "$file" $'R2.TXT\r' | "$program" >transcript.txt 2>err.txt
    else
      analysis R2.TXT | "$program" "--$kind" "$file" >transcript.txt 2>err.txt
    fi
    code=$?
    [ "$(cat victim)" = precious ] || fail "$case: the link's target was written"
    [ ! -e nowhere ] || fail "$case: the dangling link's target was made"
    [ -L "$file" ] || fail "$case: the link was removed"
    if [ "$kind" = report ]; then
      expect_code 0
      grep -q "The file cannot be written: it is a symbolic link" transcript.txt || fail "$case: not told"
      expect_error "the report file $file was refused: it is a symbolic link"
    else
      expect_code 7
      grep -q "$file could not be written.*: it is a symbolic link" err.txt || fail "$case: not told"
    fi
    whole_report R2.TXT
    only victim "$file" R2.TXT
  done
done

# ---- A link or a file planted between the questions ---------------------------
# The name was free at its question; what stands there when the report is
# opened is met then: a link is refused and another name asked for; a file
# is appended to, by a copy that replaces it only when whole, so that a
# failure (here the size limit) leaves it as it was.
fresh "a link planted between the questions"
printf 'precious\n' >victim
start unlimited --overwrite
feed "${head_keys}REPORT.TXT\\r"
await "Warning: Graph will not be saved"
ln -s victim REPORT.TXT
feed '\r\r\r\rA6-MP\rPLACEBO\rR2.TXT\r N'
finish
expect_code 0
[ "$(cat victim)" = precious ] || fail "$case: the report went into the link's target"
grep -q "The report file cannot be opened: it is a symbolic link" transcript.txt || fail "$case: not told"
expect_error "the report file REPORT.TXT could not be opened: it is a symbolic link"
whole_report R2.TXT
only victim REPORT.TXT R2.TXT

for limit in unlimited 4; do
  fresh "a file planted between the questions, size limit $limit"
  start "$limit"
  feed "${head_keys}REPORT.TXT\\r"
  await "Warning: Graph will not be saved"
  printf 'an earlier report\n' >REPORT.TXT
  feed '\r\r\r\rA6-MP\rPLACEBO\r N'
  finish
  if [ "$limit" = unlimited ]; then
    expect_code 0
    [ "$(head -n 1 REPORT.TXT)" = "an earlier report" ] || fail "$case: the earlier report is gone"
    whole_report REPORT.TXT
  else
    [ "$(cat REPORT.TXT)" = "an earlier report" ] || fail "$case: the earlier report was damaged"
    grep -q "File too large" transcript.txt || fail "$case: the failure was not told"
  fi
  only REPORT.TXT
done

# ---- Device nodes and FIFOs ---------------------------------------------------
# Never opened, so nothing blocks; never removed, as the program did not
# create them. A plot name that links to a device is refused as a link.
fresh "device nodes and FIFOs"
mkfifo FIFO.TXT FIFO.JSON
mknod NODE.TXT c 1 7 2>/dev/null || mkfifo NODE.TXT  # /dev/full's numbers
ln -s /dev/full DEV.PNG
analysis NODE.TXT $'FIFO.TXT\rR2.TXT\r' | timeout 60 "$program" --json FIFO.JSON --plot DEV.PNG --record NODE.TXT \
  >transcript.txt 2>err.txt
code=$?
[ "$code" != 124 ] || fail "$case: the run hung"
expect_code 7
for refused in NODE.TXT FIFO.TXT; do
  grep -q "the report file $refused was refused: it is a" err.txt || fail "$case: $refused not refused"
done
grep -q "the JSON file FIFO.JSON could not be written (pass 1): it is a FIFO" err.txt || fail "$case: FIFO.JSON"
grep -q "the plot file DEV.PNG could not be written: it is a symbolic link" err.txt || fail "$case: DEV.PNG"
grep -q "the key record NODE.TXT could not be written: it is a" err.txt || fail "$case: the record"
[ -p FIFO.TXT ] && [ -p FIFO.JSON ] && [ -L DEV.PNG ] && [ -e NODE.TXT ] && [ ! -f NODE.TXT ] ||
  fail "$case: a node, FIFO or link was removed or replaced"
[ -c /dev/full ] || fail "$case: /dev/full is gone"
whole_report R2.TXT
only FIFO.TXT FIFO.JSON NODE.TXT DEV.PNG R2.TXT

# ---- A closed descriptor --------------------------------------------------------
# Started with standard output closed, the run does not take the record
# (or any file) for it: the record holds keys only.
fresh "standard output closed"
analysis REPORT.TXT | "$program" --record KEYS.REC >&- 2>err.txt
code=$?
expect_code 0
! grep -q "Name of Data File" KEYS.REC || fail "$case: the transcript went into the record"
[ "$(head -n 1 KEYS.REC)" = LEUKEMIA.DAT ] || fail "$case: the record does not start with the keys"
whole_report REPORT.TXT
only KEYS.REC REPORT.TXT err.txt

# ---- A broken standard output ---------------------------------------------------
# A full device: the run goes on and keeps its files, the lost transcript
# is told and has a code of its own.
fresh "standard output on a full device"
analysis REPORT.TXT | "$program" >/dev/full 2>err.txt
code=$?
expect_code 8
expect_error "standard output could not be written (No space left on device): the transcript is incomplete"
whole_report REPORT.TXT
# A closed pipe, with SIGPIPE at its default action or ignored, from the
# start or once the first pass is done: the run ends at the next question
# with the same code; the files committed before are kept.
for when in start pass; do
  for action in default ignored; do
    fresh "standard output a pipe closed at the $when, SIGPIPE $action"
    keys=$(analysis REPORT.TXT)
    timeout 120 python3 - "$program" "$action" "$when" "${keys%N}" <<'EOF'
import os, signal, subprocess, sys
program, action, when, keys = sys.argv[1:]
ignore = (lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if action == "ignored" else None
with open("err.txt", "wb") as err:
    if when == "start":
        read_end, write_end = os.pipe()
        os.close(read_end)
        run = subprocess.Popen([program, "--json", "J.JSON"], stdin=subprocess.PIPE, stdout=write_end,
                               stderr=err, preexec_fn=ignore)
        os.close(write_end)
    else:
        run = subprocess.Popen([program, "--json", "J.JSON"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=err, preexec_fn=ignore)
    try:
        run.stdin.write(keys.encode())
        run.stdin.flush()
    except BrokenPipeError:  # the run ended before it read them all
        pass
    if when == "pass":
        seen = b""
        while b"additional analyses" not in seen:
            chunk = run.stdout.read1(4096)
            if not chunk:
                break
            seen += chunk
        run.stdout.close()  # no one reads any more; then Y starts a second pass
    try:
        run.stdin.write(b"Y")
        run.stdin.close()
    except BrokenPipeError:
        pass
    open("code.txt", "w").write(str(run.wait(timeout=60)))
EOF
    code=$(cat code.txt)
    expect_code 8
    expect_error "standard output could not be written (Broken pipe): the run was ended"
    rm code.txt
    if [ "$when" = pass ]; then
      whole_report REPORT.TXT
      [ "$(wc -l <J.JSON)" = 1 ] || fail "$case: the first pass's JSON was not kept"
      only REPORT.TXT J.JSON
    else
      only
    fi
  done
done

# ---- Two runs writing one name --------------------------------------------------
# Each trial leaves one whole report and one whole JSON line, of one run or
# the other, never a mixture.
fresh "two runs writing the same report and JSON"
for trial in $(seq 10); do
  printf 'old\n' >REPORT.TXT
  for title in FIRST SECOND; do
    printf "${head_keys/TITLE/$title}REPORT.TXT\\r\\r\\r\\r\\rA6-MP\\rPLACEBO\\r N" |
      "$program" --overwrite --json SAME.JSON >"$title.out" 2>"$title.err" &
  done
  wait
  titles=$(grep -oE '^(FIRST|SECOND)$' REPORT.TXT | sort -u | tr '\n' ' ')
  [[ "$titles" =~ ^(FIRST|SECOND)\ $ ]] && [ "$(grep -c 'GENERALIZED WILCOXON (BRESLOW)' REPORT.TXT)" = 1 ] ||
    fail "$case, trial $trial: the report is not one whole run's (titles: $titles)"
  [ "$(wc -l <SAME.JSON)" = 1 ] && jq -e '.settings.title | test("^(FIRST|SECOND)$")' SAME.JSON >/dev/null ||
    fail "$case, trial $trial: the JSON is not one whole run's"
done
only REPORT.TXT SAME.JSON FIRST.out SECOND.out FIRST.err SECOND.err

# ---- Permissions ----------------------------------------------------------------
# New files are 0644 less the umask; with --private every one is 0600.
for option in "" --private; do
  fresh "the permissions of new files${option:+ with $option}"
  (umask 022 && analysis REPORT.TXT | "$program" $option --json J.JSON --csv C.CSV --plot P.PNG --record K.REC \
    >transcript.txt 2>err.txt)
  code=$?
  expect_code 0
  want=644
  [ -z "$option" ] || want=600
  for file in REPORT.TXT J.JSON C.CSV P.PNG K.REC; do
    [ "$(stat -c %a "$file")" = "$want" ] || fail "$case: $file has mode $(stat -c %a "$file"), not $want"
  done
done

# ---- Text from the data on standard error ----------------------------------------
# A field holding terminal controls, or a NUL, is written escaped on the stop
# line, which ends with its line end.
fresh "control bytes in a stopping field"
printf '1 6 1 1\n2 7 1 \033[2J\033]0;OWNED\a\n' >ESC.DAT
printf '1 6 1 1\n2 7 1 A\0B\n' >NUL.DAT
four() {
  printf '%s\r\r4\rA\rB\rC\rD\rYN' "$1"
  printf "$(run_option_keys time='B\r' response='C\r' code='1\r' group='D\r' id='A\r' select=N title='T\r' cutpoint='10\r' \
                           period='W\r' destination='FR.TXT\r')"
  printf 'AX\rY\r N'
}
for data in ESC NUL; do
  four "$data.DAT" | "$program" >transcript.txt 2>err.txt
  code=$?
  expect_code 3
  [ "$(wc -l <err.txt)" = 1 ] || fail "$case, $data: not one whole line on standard error"
  ! LC_ALL=C grep -q "$(printf '[\001-\010\016-\037]')" err.txt || fail "$case, $data: a control byte was written"
done
four ESC.DAT | "$program" 2>&1 >/dev/null |
  grep -qxF "$name: record 2, variable 4 (D) of ESC.DAT: the field \"\\x1b[2J\\x1b]0;OWNED\\x07\" is not a number" ||
  fail "$case: the escaped line"
four NUL.DAT | "$program" 2>&1 >/dev/null |
  grep -qxF "$name: record 2, variable 4 (D) of NUL.DAT: the field \"A\\0B\" is not a number" ||
  fail "$case: the NUL"
exit 0
